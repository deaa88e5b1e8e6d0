function Total(const a: array of Integer): Integer;
var i: Integer;
begin
  Result := 0;
  for i := Low(a) to High(a) do Result := Result + a[i];
end;
function Count(a: array of const): Integer;
begin
  Result := Length(a);
end;
var d: array of Integer;
begin
  WriteLn(Total([1, 2, 3, 4]), ' ', Count([1, 'a', 2.5]), ' ', Sum([1.5, 2.5]):0:1);
  SetLength(d, 3);
  d[0] := 5; d[1] := 6; d[2] := 7;
  WriteLn(Total(d));
end.
// expect: 10 3 4.0
// expect: 18
