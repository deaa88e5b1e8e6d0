var a: array[1..5] of Integer; b: array[0..2, 0..1] of String; i, j: Integer;
    c: array['a'..'c'] of Integer;
begin
  for i := 1 to 5 do a[i] := i * i;
  WriteLn(a[1], ' ', a[5], ' ', Low(a), ' ', High(a), ' ', Length(a));
  for i := 0 to 2 do for j := 0 to 1 do b[i, j] := IntToStr(i) + IntToStr(j);
  WriteLn(b[2, 1], ' ', b[1][0]);
  c['b'] := 7;
  WriteLn(c['b'] + c['a']);
end.
// expect: 1 25 1 5 5
// expect: 21 10
// expect: 7
