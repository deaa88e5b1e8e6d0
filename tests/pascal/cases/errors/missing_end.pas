begin
  if True then
  begin
    WriteLn(1);
end.
// expect error line 5
