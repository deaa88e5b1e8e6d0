program OperatorsObjFpc;
// Free Pascal's compound assignments and the symmetric difference of sets.
{$mode objfpc}
type TDigits = set of 0..9;
var a, b: Integer; d: Double; s: String; x, y, z: TDigits; i: Integer; arr: array[1..3] of Integer;
begin
  a := 10; a += 5; a -= 3; a *= 4; WriteLn(a);
  d := 1.5; d *= 4; d /= 3; d += 0.5; d -= 1; WriteLn(d:0:3);
  s := 'ab'; s += 'cd'; s += 'e'; WriteLn(s);
  arr[2] := 7; arr[2] += 3; arr[2] *= arr[2]; WriteLn(arr[2]);
  x := [1, 2, 3, 4]; y := [3, 4, 5, 6];
  z := x >< y;
  for i := 0 to 9 do if i in z then Write(i, ' ');
  WriteLn;
  z := x >< y >< [1, 9];
  for i := 0 to 9 do if i in z then Write(i, ' ');
  WriteLn;
  WriteLn((x >< x) = [], ' ', (x >< []) = x);
  x += [7]; x -= [1]; x *= [2, 3, 7];
  for i := 0 to 9 do if i in x then Write(i, ' ');
  WriteLn;
  b := 3; b += a * 2 - 1; WriteLn(b);
end.
