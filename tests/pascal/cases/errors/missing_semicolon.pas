var x: Integer;
begin
  x := 1
  x := 2;
end.
// expect error line 4
// expect error: ';' expected
