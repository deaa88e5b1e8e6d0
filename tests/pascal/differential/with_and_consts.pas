program with_and_consts;
const
  Size = 4;
  Total = Size * Size + 1;
  Greeting = 'hi' + ' there';
type TCell = record Row, Col: Integer; Text: string; end;
var c: TCell; cells: array[1..Size] of TCell; i: Integer;
begin
  WriteLn(Total, ' ', Greeting);
  with c do begin Row := 2; Col := 3; Text := 'cell'; end;
  WriteLn(c.Row * c.Col, ' ', c.Text);
  for i := 1 to Size do
    with cells[i] do begin Row := i; Col := i * 2; end;
  WriteLn(cells[Size].Col + cells[1].Row);
end.
