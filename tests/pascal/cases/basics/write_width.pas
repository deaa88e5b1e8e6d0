var d: Double;
begin
  d := 3.14159;
  WriteLn('[', 42:5, ']');
  WriteLn('[', 'ab':4, ']');
  WriteLn('[', d:8:3, ']');
  WriteLn('[', d:0:2, ']');
  WriteLn('[', -2.5:6:1, ']');
end.
// expect: [   42]
// expect: [  ab]
// expect: [   3.142]
// expect: [3.14]
// expect: [  -2.5]
