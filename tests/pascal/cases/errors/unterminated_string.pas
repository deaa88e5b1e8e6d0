begin
  WriteLn('abc);
end.
// expect error line 2
// expect error: Unterminated string
