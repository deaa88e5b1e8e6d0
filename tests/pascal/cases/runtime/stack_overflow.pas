function Down(n: Integer): Integer;
begin
  Result := Down(n + 1) + 1;
end;
begin
  WriteLn(Down(0));
end.
// expect runtime error: Stack overflow
