program arrays_const;
const
  Primes: array[0..4] of Integer = (2, 3, 5, 7, 11);
  Names: array[1..2] of string = ('alpha', 'beta');
var i, s: Integer;
begin
  s := 0;
  for i := 0 to 4 do s := s + Primes[i];
  WriteLn(s, ' ', Names[2]);
end.
