program records_const;
type TItem = record Code: Integer; Title: string; end;
const Items: array[0..1] of TItem = ((Code: 10; Title: 'ten'), (Code: 20; Title: 'twenty'));
      Single: TItem = (Code: 1; Title: 'one');
var i: Integer;
begin
  for i := 0 to 1 do WriteLn(Items[i].Code, ' ', Items[i].Title);
  WriteLn(Single.Title);
end.
