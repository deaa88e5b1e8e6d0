var v: Variant; i: Integer;
begin
  v := 0;
  for i := 1 to 200000 do v := VarArrayOf([v, i]);
  WriteLn(v[1]);
  v := Unassigned;
  WriteLn('freed');
end.
// expect: 200000
// expect: freed
