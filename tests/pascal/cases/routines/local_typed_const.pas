function NextId: Integer;
const Counter: Integer = 0;
begin
  Counter := Counter + 1;
  Result := Counter;
end;
begin
  NextId; NextId;
  WriteLn(NextId);
end.
// expect: 3
