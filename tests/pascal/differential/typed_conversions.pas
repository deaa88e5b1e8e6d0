program typed_conversions;
var i: Integer; l: Int64; d: Double; c: Char; b: Byte; bo: Boolean;
begin
  i := 65;
  c := Chr(i);
  b := Ord(c) + 200;
  l := i;
  l := l * 100000000;
  d := i / 2;
  bo := i > 60;
  WriteLn(c, ' ', b, ' ', l, ' ', d:0:1, ' ', bo, ' ', Integer(c), ' ', Char(i + 1), ' ', Ord(bo));
  i := -1;
  WriteLn(Cardinal(i), ' ', Byte(300), ' ', ShortInt(200), ' ', Word(-2));
end.
