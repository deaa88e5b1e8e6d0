var v: Variant; i: Integer;
begin
  v := VarArrayCreate([0, 2], varVariant);
  v[0] := 'a';
  v[1] := 2;
  v[2] := 3.5;
  WriteLn(VarArrayLowBound(v, 1), ' ', VarArrayHighBound(v, 1), ' ', v[0], v[1]);
  v := VarArrayOf([1, 2, 3]);
  i := v[2];
  WriteLn(i);
end.
// expect: 0 2 a2
// expect: 3
