program control_loops;
var i, j, k, n: Integer;
begin
  n := 0;
  for i := 1 to 100 do
  begin
    if i mod 3 = 0 then Continue;
    if i > 50 then Break;
    n := n + i;
  end;
  WriteLn(n);
  i := 1; k := 0;
  while i <= 1000 do begin i := i * 2; Inc(k); end;
  WriteLn(i, ' ', k);
  i := 100;
  repeat i := i div 3 until i < 5;
  WriteLn(i);
  n := 0;
  for i := 1 to 10 do
    for j := i to 10 do
      if (i + j) mod 7 = 0 then Inc(n);
  WriteLn(n);
  for i := 10 downto 7 do Write(i, ' ');
  WriteLn;
  k := 5;
  for i := 1 to k do k := k + 1;
  WriteLn(k);
end.
