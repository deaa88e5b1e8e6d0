begin
  WriteLn(7 div 2, ' ', -7 div 2, ' ', 7 mod 3, ' ', -7 mod 3);
  WriteLn(7 / 2:0:2);
  WriteLn(10 shl 2, ' ', 256 shr 4, ' ', 6 and 3, ' ', 6 or 3, ' ', 6 xor 3);
end.
// expect: 3 -3 1 -1
// expect: 3.50
// expect: 40 16 2 7 5
