var i, j, n: Integer;
begin
  n := 0;
  for i := 1 to 10 do
  begin
    if i mod 2 = 0 then Continue;
    if i > 7 then Break;
    n := n + i;
  end;
  WriteLn(n);
  i := 0;
  while i < 5 do i := i + 2;
  WriteLn(i);
  j := 10;
  repeat
    j := j - 3;
  until j < 0;
  WriteLn(j);
  n := 0;
  for i := 5 downto 1 do n := n * 10 + i;
  WriteLn(n);
  n := 0;
  for i := 3 to 1 do n := n + 1;
  WriteLn(n);
  for i := 1 to 3 do
    for j := 1 to 3 do
    begin
      if j = 2 then Break;
      Write(i, j, ' ');
    end;
  WriteLn;
end.
// expect: 16
// expect: 6
// expect: -2
// expect: 54321
// expect: 0
// expect: 11 21 31 
