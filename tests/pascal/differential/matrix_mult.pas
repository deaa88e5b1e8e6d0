program matrix_mult;
type TMat = array of array of Integer;
function Mul(const a, b: TMat; n: Integer): TMat;
var i, j, k, s: Integer;
begin
  SetLength(Result, n, n);
  for i := 0 to n - 1 do
    for j := 0 to n - 1 do
    begin
      s := 0;
      for k := 0 to n - 1 do s := s + a[i][k] * b[k][j];
      Result[i][j] := s;
    end;
end;
var a, b, c: TMat; i, j, n: Integer;
begin
  n := 4;
  SetLength(a, n, n);
  SetLength(b, n, n);
  for i := 0 to n - 1 do
    for j := 0 to n - 1 do
    begin
      a[i][j] := i + j;
      b[i][j] := i - j;
    end;
  c := Mul(a, b, n);
  for i := 0 to n - 1 do
  begin
    for j := 0 to n - 1 do Write(c[i][j]:5);
    WriteLn;
  end;
end.
