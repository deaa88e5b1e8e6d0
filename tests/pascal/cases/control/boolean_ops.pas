var a, b: Boolean; i: Integer;
begin
  a := True; b := False;
  WriteLn(a xor b, ' ', not a or b, ' ', not (a and b), ' ', a and not b);
  i := 5;
  WriteLn((i > 3) and (i < 10), ' ', (i < 3) or (i = 5), ' ', not (i = 5));
  if not b then WriteLn('not b');
  while not a do a := True;
  repeat i := i - 1 until (i = 0) or (i = 2);
  WriteLn(i);
end.
// expect: TRUE FALSE TRUE TRUE
// expect: TRUE TRUE FALSE
// expect: not b
// expect: 2
