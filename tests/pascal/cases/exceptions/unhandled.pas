procedure Fail;
begin
  raise Exception.Create('boom');
end;
begin
  WriteLn('start');
  Fail;
end.
// expect: start
// expect runtime error: boom
