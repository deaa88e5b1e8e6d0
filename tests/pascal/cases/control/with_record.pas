type TPoint = record X, Y: Integer; end;
var p: TPoint;
begin
  with p do
  begin
    X := 3;
    Y := X + 4;
  end;
  WriteLn(p.X, ',', p.Y);
end.
// expect: 3,7
