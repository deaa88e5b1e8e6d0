type TPoint = record X, Y: Integer; Name: String; end;
const Origin: TPoint = (X: 0; Y: 5; Name: 'origin');
      Pts: array[0..1] of TPoint = ((X: 1; Y: 2; Name: 'a'), (X: 3; Y: 4; Name: 'b'));
var p: TPoint;
begin
  p := Origin;
  p.X := 9;
  WriteLn(Origin.X, ' ', Origin.Y, ' ', Origin.Name, ' ', p.X);
  WriteLn(Pts[1].Name, Pts[1].X + Pts[0].Y);
end.
// expect: 0 5 origin 9
// expect: b5
