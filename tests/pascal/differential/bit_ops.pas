program bit_ops;
var a, b: Int64; c: Cardinal; i: Integer; mask: Integer;
begin
  a := 1;
  for i := 1 to 40 do a := a shl 1;
  WriteLn(a, ' ', a shr 38, ' ', a and $FFFF, ' ', a or 7);
  b := -1;
  WriteLn(b and $FF, ' ', b xor -1);
  c := $F0F0F0F0;
  WriteLn(c shr 4, ' ', c and $FF, ' ', c or 1);
  mask := 0;
  for i := 0 to 7 do if Odd(i) then mask := mask or (1 shl i);
  WriteLn(mask, ' ', not mask, ' ', mask xor $FF);
  WriteLn(-8 div 3, ' ', -8 mod 3, ' ', 8 mod -3, ' ', 1 shl 30);
end.
