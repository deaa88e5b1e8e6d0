program Hello;
begin
  WriteLn('Hello, world');
  Write('a', 1, ' ');
  WriteLn(True);
end.
// expect: Hello, world
// expect: a1 TRUE
