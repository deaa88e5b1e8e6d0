procedure P(a: Integer); begin end;
begin
  P(1, 2);
end.
// expect error line 3
// expect error: Too many actual parameters
