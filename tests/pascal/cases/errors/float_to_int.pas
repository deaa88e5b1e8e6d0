var i: Integer;
begin
  i := 2.5;
end.
// expect error line 3
// expect error: Incompatible types
