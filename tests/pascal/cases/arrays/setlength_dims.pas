program SetLengthDims;
// SetLength with one, two, three and four dimensions; growing keeps the contents.
var
  a: array of array of array of Integer;
  b: array of array of array of array of String;
  m: array of array of Double;
  i, j, k: Integer; total: Integer;
begin
  SetLength(a, 2, 3, 4);
  for i := 0 to 1 do for j := 0 to 2 do for k := 0 to 3 do a[i][j][k] := i * 100 + j * 10 + k;
  WriteLn(Length(a), ' ', Length(a[1]), ' ', Length(a[1][2]), ' ', a[1][2][3], ' ', a[0, 1, 2]);
  SetLength(a, 3, 3, 5);
  WriteLn(Length(a), ' ', Length(a[2]), ' ', Length(a[0][0]), ' ', a[1][2][3], ' ', a[2][2][4], ' ', a[0][0][4]);
  total := 0;
  for i := 0 to High(a) do for j := 0 to High(a[i]) do for k := 0 to High(a[i][j]) do total := total + a[i][j][k];
  WriteLn(total);
  SetLength(b, 2, 2, 2, 3);
  b[1][1][1][2] := 'deep';
  WriteLn(Length(b[1][1][1]), ' ', b[1][1][1][2], ' [', b[0][0][0][0], ']');
  SetLength(m, 3, 2);
  m[2][1] := 2.5;
  WriteLn(Length(m), ' ', Length(m[2]), ' ', m[2][1]:0:2);
  SetLength(a, 0);
  WriteLn(Length(a));
end.
// expect: 2 3 4 123 12
// expect: 3 3 5 123 0 0
// expect: 1476
// expect: 3 deep []
// expect: 3 2 2.50
// expect: 0
