function Find(x: Integer): String;
var i: Integer;
begin
  Result := 'none';
  for i := 1 to 10 do
    if i = x then
    begin
      Result := 'found ' + IntToStr(i);
      Exit;
    end;
end;
function Early(x: Integer): Integer;
begin
  if x < 0 then Exit(-1);
  Result := x * 2;
end;
procedure P;
begin
  WriteLn('in P');
  Exit;
  WriteLn('not reached');
end;
begin
  WriteLn(Find(3), ' ', Find(20), ' ', Early(-5), ' ', Early(4));
  P;
  Exit;
  WriteLn('not reached');
end.
// expect: found 3 none -1 8
// expect: in P
