program write_reals;
var d, e: Double; i: Integer;
begin
  d := 3.14;
  e := -2.5;
  WriteLn(d);
  WriteLn(e);
  WriteLn(d:12, '|', e:10, '|');
  for i := 1 to 3 do WriteLn(d * i:8:3, e * i:10:1);
  WriteLn(d:0:0, ' ', e:0:4, ' ', 1234.5678:6:2);
end.
