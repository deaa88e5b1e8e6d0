program sorting;
var a: array[0..19] of Integer; i, j, t, seed: Integer;
begin
  seed := 7;
  for i := 0 to 19 do
  begin
    seed := (seed * 1103 + 12345) mod 10007;
    a[i] := seed mod 100;
  end;
  for i := 0 to 18 do
    for j := 0 to 18 - i do
      if a[j] > a[j + 1] then begin t := a[j]; a[j] := a[j + 1]; a[j + 1] := t; end;
  for i := 0 to 19 do Write(a[i], ' ');
  WriteLn;
end.
