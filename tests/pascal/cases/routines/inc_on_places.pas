type TR = record N: Integer; S: String; end;
var a: array[0..2] of Integer; r: TR; c: Char; i: Int64; k: (kA, kB, kC);
begin
  a[1] := 5;
  Inc(a[1]); Inc(a[1], 10);
  r.N := 1;
  Inc(r.N, 4); Dec(r.N);
  c := 'a'; Inc(c, 2);
  i := 10; Dec(i, 20);
  k := kA; Inc(k);
  WriteLn(a[1], ' ', r.N, ' ', c, ' ', i, ' ', Ord(k));
end.
// expect: 16 4 c -10 1
