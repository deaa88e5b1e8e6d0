var a: Int64; c: Cardinal; m: Currency; i: Integer; d: TDateTime;
begin
  a := 9223372036854775807;
  WriteLn(a, ' ', a + 1 < 0);
  c := 4294967295;
  WriteLn(c, ' ', c + 1);
  c := c + 1;
  WriteLn(c);
  m := 10.25;
  m := m * 2;
  WriteLn(m:0:2);
  i := -5;
  WriteLn(Abs(i), ' ', i * i, ' ', Int64(i) * 1000000000000);
  d := EncodeDate(2024, 1, 31) + 1;
  WriteLn(FormatDateTime('yyyy-mm-dd', d), ' ', FormatDateTime('yyyy-mm-dd', d - 31));
end.
// expect: 9223372036854775807 TRUE
// expect: 4294967295 4294967296
// expect: 0
// expect: 20.50
// expect: 5 25 -5000000000000
// expect: 2024-02-01 2024-01-01
