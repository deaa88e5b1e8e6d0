type TPair = record A, B: Integer; end;
function MakePair(a, b: Integer): TPair;
begin
  Result.A := a;
  Result.B := b;
end;
var p: TPair;
begin
  p := MakePair(3, 4);
  WriteLn(p.A + p.B, ' ', MakePair(5, 6).B);
end.
// expect: 7 6
