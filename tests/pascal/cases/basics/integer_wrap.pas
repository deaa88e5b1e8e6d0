var i: Integer; b: Byte; w: Word; c: Cardinal; l: Int64; s: ShortInt;
begin
  i := 2147483647;
  i := i + 1;
  WriteLn(i);
  b := 255; b := b + 1; WriteLn(b);
  w := 65535; Inc(w); WriteLn(w);
  s := 127; Inc(s); WriteLn(s);
  c := 0; Dec(c); WriteLn(c);
  l := 2147483647; l := l + 1; WriteLn(l);
  i := -2147483647 - 1; WriteLn(i div -1);
end.
// expect: -2147483648
// expect: 0
// expect: 0
// expect: -128
// expect: 4294967295
// expect: 2147483648
// expect: -2147483648
