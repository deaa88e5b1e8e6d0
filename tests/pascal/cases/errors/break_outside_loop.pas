begin
  Break;
end.
// expect error line 2
// expect error: outside of loop
