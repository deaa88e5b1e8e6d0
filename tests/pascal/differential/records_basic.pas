program records_basic;
type
  TPoint = record X, Y: Integer; end;
  TRect = record TopLeft, BottomRight: TPoint; Name: string; end;
var r, q: TRect; pts: array[1..3] of TPoint; i: Integer;
function Area(const r: TRect): Integer;
begin
  Result := (r.BottomRight.X - r.TopLeft.X) * (r.BottomRight.Y - r.TopLeft.Y);
end;
procedure Grow(var r: TRect);
begin
  r.BottomRight.X := r.BottomRight.X + 1;
end;
begin
  r.TopLeft.X := 1; r.TopLeft.Y := 2;
  r.BottomRight.X := 4; r.BottomRight.Y := 6;
  r.Name := 'box';
  q := r;
  q.Name := 'copy';
  Grow(q);
  WriteLn(Area(r), ' ', Area(q), ' ', r.Name, ' ', q.Name);
  for i := 1 to 3 do begin pts[i].X := i; pts[i].Y := i * i; end;
  WriteLn(pts[3].X + pts[3].Y);
  with r do WriteLn(TopLeft.X + BottomRight.Y);
end.
