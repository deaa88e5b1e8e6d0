var x: Integer;
begin
  x := 1;
  y := 2;
end.
// expect error line 4
// expect error: Undeclared identifier: 'y'
