program arrays_static;
type TMatrix = array[1..3, 1..3] of Integer;
var a: array[0..9] of Integer; m: TMatrix; i, j, s: Integer;
    names: array[1..3] of string;
begin
  for i := 0 to 9 do a[i] := i * i;
  s := 0;
  for i := Low(a) to High(a) do s := s + a[i];
  WriteLn(s, ' ', Length(a));
  for i := 1 to 3 do for j := 1 to 3 do m[i, j] := i * 10 + j;
  WriteLn(m[2, 3], ' ', m[3][1]);
  names[1] := 'x'; names[2] := 'y'; names[3] := names[1] + names[2];
  WriteLn(names[3]);
end.
