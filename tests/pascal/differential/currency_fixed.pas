program CurrencyFixed;
// Currency is a 64-bit fixed-point value with four decimals: sums of decimal
// fractions are exact, results round to four places, ties to even.
uses SysUtils, Variants;
var c, d, e: Currency; x: Double; i: Integer; v: Variant; i64: Int64;
  prices: array[1..3] of Currency;
begin
  c := 0.1; d := 0.2; e := c + d;
  WriteLn(e);
  WriteLn(e:0:4, ' ', e:10:2, ' ', e:0:1);
  WriteLn(FloatToStr(e), ' ', CurrToStr(e));
  WriteLn(e = 0.3, ' ', e - 0.3 = 0);
  c := 1/3; WriteLn(c:0:4, ' ', CurrToStr(c));
  c := 2/3; WriteLn(CurrToStr(c));
  c := 0.00005; WriteLn(CurrToStr(c));
  c := 0.00015; WriteLn(CurrToStr(c));
  c := 90000000000.1234; WriteLn(CurrToStr(c)); c := -c; WriteLn(CurrToStr(c));
  c := 12.5; d := 3; WriteLn(CurrToStr(c * d), ' ', CurrToStr(c / d), ' ', CurrToStr(c - d));
  x := c; WriteLn(x:0:4);
  i := Round(c); WriteLn(i, ' ', Trunc(c), ' ', Round(Currency(2.5)), ' ', Round(Currency(3.5)));
  c := -7.77; WriteLn(CurrToStr(c), ' ', CurrToStr(Abs(c)), ' ', CurrToStr(-c));
  v := c; WriteLn(VarToStr(v));
  c := 0; for i := 1 to 10 do c := c + 0.1; WriteLn(CurrToStr(c), ' ', c = 1);
  x := 0; for i := 1 to 10 do x := x + 0.1; WriteLn(x = 1);
  WriteLn(Format('%.2f|%n|%.1f', [c, c, c]));
  i64 := 123456789; c := i64; WriteLn(CurrToStr(c * 1000));
  WriteLn(StrToCurr('12.3456'):0:4, ' ', CurrToStr(StrToCurr('12.34567')));
  WriteLn(c > 5, ' ', c < d);
  c := 1.0001; d := 1.0001; WriteLn(CurrToStr(c * d), ' ', CurrToStr(c * c * c));
  c := 19.99; WriteLn(c:8:2, '|', c:1:0, '|', CurrToStr(c * 3 + 0.03));
  prices[1] := 0.7; prices[2] := 0.1; prices[3] := 0.2;
  c := 0; for i := 1 to 3 do c := c + prices[i];
  WriteLn(CurrToStr(c), ' ', c = 1);
  c := 12.5; WriteLn(c); c := -7.77; WriteLn(c); c := 0; WriteLn(c);
  c := 123456789012.3456; WriteLn(c); WriteLn(c:12); WriteLn(c:30);
  c := 1; WriteLn(c:8:2, '|', c:1);
  c := 2.5; c := c * c; WriteLn(CurrToStr(c), ' ', CurrToStr(Sqr(c)));
end.
