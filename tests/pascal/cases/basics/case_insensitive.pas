VAR Counter: INTEGER;
Procedure Bump; BEGIN counter := COUNTER + 1 END;
begin
  counter := 1;
  bump; BUMP;
  writeln(CoUnTeR);
end.
// expect: 3
