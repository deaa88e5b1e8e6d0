// An open array sees a static array from index 0: its own lower bound does not shift the check.
var A: array[-3..2] of Integer;
procedure Touch(var X: array of Integer; I: Integer);
begin
  X[I] := I;
  WriteLn('set ', I);
end;
begin
  Touch(A, 0);
  Touch(A, 5);
  WriteLn(A[-3], ' ', A[2]);
  Touch(A, -3);
end.
// expect: set 0
// expect: set 5
// expect: 0 5
// expect runtime error: Index out of bounds (-3)
