const N = 5;
begin
  N := 6;
end.
// expect error line 3
// expect error: Left side cannot be assigned to
