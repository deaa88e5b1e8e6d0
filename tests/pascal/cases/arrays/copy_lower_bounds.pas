program CopyLowerBounds;
// Copy of static arrays with a non-zero or negative lower bound, directly and through
// an open-array parameter: positions count from 0 whatever the declared bounds.
type TDyn = array of Integer;
  TArr = array[-3..3] of Integer;
var A: TArr; D, E: TDyn; i, v: Integer; S: array[5..7] of String;
  N: array[-2..-1] of Double;
  S2: array[-1..0] of Integer;
procedure ShowDyn(const X: array of Integer);
var v: Integer;
begin
  Write(Length(X), ':');
  for v in X do Write(' ', v);
  WriteLn;
end;
procedure Twice(var X: array of Integer);
var i: Integer;
begin
  for i := Low(X) to High(X) do X[i] := X[i] * 2;
end;
function Total(X: array of Double): Double;
var d: Double;
begin
  Result := 0;
  for d in X do Result := Result + d;
end;
function Part(const X: array of Integer; From, Count: Integer): TDyn;
begin
  Result := Copy(X, From, Count);
end;
begin
  for i := Low(A) to High(A) do A[i] := i * 10;
  D := Part(A, 2, 3);
  ShowDyn(D);
  D := Part(A, 0, 7);
  ShowDyn(D);
  E := Copy(D, 5, 100);
  ShowDyn(E);
  ShowDyn(Part(A, 0, 2));
  ShowDyn(Part(A, 6, 5));
  ShowDyn(Copy(A, 1, 2));
  ShowDyn(Copy(A));
  D := Copy(S2, 0, 1);
  WriteLn(Length(D));
  Twice(A);
  ShowDyn(A);
  WriteLn(Length(A), ' ', Low(A), ' ', High(A), ' ', A[-3], ' ', A[3]);
  for v in A do Write(v, ' ');
  WriteLn;
  S[5] := 'p'; S[6] := 'q'; S[7] := 'r';
  for i := Low(S) to High(S) do Write(S[i]);
  WriteLn(' ', Length(S));
  N[-2] := 1.25; N[-1] := 2.5;
  WriteLn(Total(N):0:2, ' ', Length(N), ' ', Low(N), ' ', High(N));
  D := nil;
  SetLength(D, 3);
  D[0] := 7; D[2] := 9;
  Twice(D);
  ShowDyn(D);
  ShowDyn(Copy(D, 1, 1));
end.
// expect: 3: -10 0 10
// expect: 7: -30 -20 -10 0 10 20 30
// expect: 2: 20 30
// expect: 2: -30 -20
// expect: 1: 30
// expect: 2: -20 -10
// expect: 7: -30 -20 -10 0 10 20 30
// expect: 1
// expect: 7: -60 -40 -20 0 20 40 60
// expect: 7 -3 3 -60 60
// expect: -60 -40 -20 0 20 40 60 
// expect: pqr 3
// expect: 3.75 2 -2 -1
// expect: 3: 14 0 18
// expect: 1: 0
