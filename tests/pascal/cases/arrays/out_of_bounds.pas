var a: array[1..3] of Integer; i: Integer;
begin
  i := 4;
  WriteLn('before');
  a[i] := 1;
end.
// expect: before
// expect runtime error: out of bounds
