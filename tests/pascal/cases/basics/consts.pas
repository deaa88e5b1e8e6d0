const
  N = 10;
  Half = N div 2;
  Name = 'Quorix';
  Pi2 = 3.5 * 2;
  Flag = not False;
begin
  WriteLn(N, ' ', Half, ' ', Name, ' ', Pi2:0:1, ' ', Flag);
end.
// expect: 10 5 Quorix 7.0 TRUE
