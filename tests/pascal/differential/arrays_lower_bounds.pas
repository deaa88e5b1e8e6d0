program ArraysLowerBounds;
// Static arrays whose lower bound is not 0 meet open arrays, High/Low/Length,
// for-in and var passing: an open array always sees its elements from index 0.
type
  TArr = array[-7..6] of Integer;
  TRow = array[1..3] of Integer;
  TPoint = record X, Y: Integer; end;
var
  A: TArr; i: Integer; B: array[3..5] of String; s: String;
  C: array['a'..'e'] of Integer; ch: Char;
  M: array[-1..1] of TRow;
  P: array[10..12] of TPoint;
  D: array of Integer;

procedure Sort(var X: array of Integer);
var i, j, t: Integer;
begin
  WriteLn('open: ', Low(X), ' ', High(X), ' ', Length(X));
  for i := 0 to High(X) do
    for j := i + 1 to High(X) do
      if X[j] < X[i] then begin t := X[i]; X[i] := X[j]; X[j] := t; end;
end;

function Sum(const X: array of Integer): Integer;
var v: Integer;
begin
  Result := 0;
  for v in X do Result := Result + v;
end;

function SumIdx(X: array of Integer): Integer;
var i: Integer;
begin
  Result := 0;
  for i := Low(X) to High(X) do Result := Result + X[i] * (i + 1);
  X[0] := 999;   // a value parameter: the caller's array keeps its element
end;

function Inner(const X: array of Integer): Integer;
begin
  Result := Sum(X) + High(X);
end;

procedure ShowS(X: array of String);
var i: Integer;
begin
  for i := Low(X) to High(X) do Write(X[i], ' ');
  WriteLn;
end;

procedure Bump(var V: Integer); begin V := V + 100; end;

procedure Fill(var T: TArr);
var i: Integer;
begin
  for i := Low(T) to High(T) do T[i] := i * 2;
end;

function RowSums(const R: array of TRow): Integer;
var i, j: Integer;
begin
  Result := 0;
  for i := 0 to High(R) do
    for j := Low(R[i]) to High(R[i]) do Result := Result + R[i][j] * j;
end;

procedure Shift(var Pts: array of TPoint);
var i: Integer;
begin
  for i := 0 to High(Pts) do begin Pts[i].X := Pts[i].X + i; Pts[i].Y := -i; end;
end;

procedure Dyn(var X: array of Integer);
begin
  WriteLn('dyn: ', Low(X), ' ', High(X));
  X[High(X)] := 42;
end;

begin
  for i := Low(A) to High(A) do A[i] := (i * 37) mod 11;
  WriteLn(Low(A), ' ', High(A), ' ', Length(A));
  Sort(A);
  for i := Low(A) to High(A) do Write(A[i], ' ');
  WriteLn;
  WriteLn(Sum(A), ' ', SumIdx(A), ' ', A[-7], ' ', Inner(A));
  for i in A do Write(i, ' ');
  WriteLn;
  Bump(A[-7]); Bump(A[6]);
  WriteLn(A[-7], ' ', A[6]);
  B[3] := 'x'; B[4] := 'y'; B[5] := 'z';
  ShowS(B);
  for s in B do Write(s);
  WriteLn;
  Fill(A);
  WriteLn(A[-7], ' ', A[0], ' ', A[6]);
  for ch := 'a' to 'e' do C[ch] := Ord(ch) - 96;
  WriteLn(Low(C), ' ', High(C), ' ', Length(C), ' ', Sum(C));
  for i := -1 to 1 do begin M[i][1] := i; M[i][2] := i * 10; M[i][3] := 5; end;
  WriteLn(Low(M), ' ', High(M), ' ', Length(M), ' ', RowSums(M));
  for i := 10 to 12 do begin P[i].X := i; P[i].Y := 0; end;
  Shift(P);
  for i := 10 to 12 do Write(P[i].X, ',', P[i].Y, ' ');
  WriteLn;
  SetLength(D, 4);
  Dyn(D);
  WriteLn(D[3], ' ', Sum(D), ' ', Sum([1, 2, 3]));
end.
