var a, b: Integer;
begin
  a := 1;
  b := 0;
  WriteLn(a div b);
end.
// expect runtime error: Division by zero
