var i, r, lo, hi: Integer; f: Double; ok: Boolean;
begin
  Randomize;
  lo := 100; hi := -1; ok := True;
  for i := 1 to 1000 do
  begin
    r := Random(10);
    if r < lo then lo := r;
    if r > hi then hi := r;
    f := Random;
    if (f < 0) or (f >= 1) then ok := False;
  end;
  WriteLn(lo, ' ', hi, ' ', ok);
end.
// expect: 0 9 TRUE
