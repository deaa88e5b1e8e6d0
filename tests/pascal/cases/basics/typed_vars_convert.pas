var i: Integer; d: Double; c: Char; s: String; l: Int64;
begin
  i := 7;
  d := i;
  l := i * 3;
  c := 'x';
  s := c;
  s := s + c;
  WriteLn(d:0:1, ' ', l, ' ', s, ' ', Ord(c), ' ', Chr(65));
end.
// expect: 7.0 21 xx 120 A
