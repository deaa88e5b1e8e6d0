var calls: Integer;
function Side(v: Boolean): Boolean;
begin
  calls := calls + 1;
  Result := v;
end;
begin
  calls := 0;
  if False and Side(True) then WriteLn('no');
  if True or Side(True) then WriteLn('yes');
  WriteLn(calls);
  if Side(False) or Side(True) then WriteLn('both');
  WriteLn(calls);
end.
// expect: yes
// expect: 0
// expect: both
// expect: 2
