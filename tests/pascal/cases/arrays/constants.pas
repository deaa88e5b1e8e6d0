const
  Days: array[1..3] of String = ('Mon', 'Tue', 'Wed');
  Grid: array[0..1, 0..1] of Integer = ((1, 2), (3, 4));
var i: Integer;
begin
  for i := 1 to 3 do Write(Days[i], ' ');
  WriteLn;
  WriteLn(Grid[1, 0] + Grid[0, 1]);
end.
// expect: Mon Tue Wed 
// expect: 5
