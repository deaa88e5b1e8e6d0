program arith_integers;
uses SysUtils;
var i, j: Integer; l: Int64; b: Byte; w: Word;
begin
  i := 2147483600;
  for j := 1 to 100 do i := i + 1;
  WriteLn(i);
  l := 1;
  for j := 1 to 62 do l := l * 2;
  WriteLn(l);
  WriteLn(17 div 5, ' ', 17 mod 5, ' ', -17 div 5, ' ', -17 mod 5);
  b := 250; b := b + 10; WriteLn(b);
  w := 1; w := w - 2; WriteLn(w);
  WriteLn($FF, ' ', $10 shl 4, ' ', 1000 shr 3, ' ', 12 and 10, ' ', 12 or 3, ' ', 12 xor 5, ' ', not 0);
  WriteLn(Abs(-7), ' ', Sqr(12), ' ', Odd(5), ' ', Succ(9), ' ', Pred(9));
end.
