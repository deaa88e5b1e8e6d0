type TItem = record Name: String; Qty: Integer; end;
var items: array of TItem; names: array of String; i, total: Integer;
begin
  SetLength(items, 3);
  for i := 0 to High(items) do
  begin
    items[i].Name := 'item' + IntToStr(i);
    items[i].Qty := (i + 1) * 10;
  end;
  total := 0;
  for i := 0 to High(items) do total := total + items[i].Qty;
  WriteLn(total, ' ', items[2].Name);
  SetLength(names, 2);
  names[0] := 'x';
  names[1] := names[0] + 'y';
  SetLength(names, 3);
  WriteLn(names[1], ' ', Length(names[2]), ' ', Length(names));
end.
// expect: 60 item2
// expect: xy 0 3
