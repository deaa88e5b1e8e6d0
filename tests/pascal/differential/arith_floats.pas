program arith_floats;
uses SysUtils, Math;
var d, e: Double; i: Integer;
begin
  d := 10 / 4;
  WriteLn(d:0:3);
  e := 0;
  for i := 1 to 10 do e := e + 0.1;
  WriteLn(e:0:10);
  WriteLn(Round(2.5), ' ', Round(3.5), ' ', Round(-0.5), ' ', Trunc(9.99), ' ', Trunc(-9.99));
  WriteLn(Sqrt(2):0:6, ' ', Power(2, 0.5):0:6, ' ', Floor(-3.2), ' ', Ceil(-3.2));
  WriteLn(Int(5.75):0:2, ' ', Frac(5.75):0:2, ' ', Pi:0:8);
  WriteLn(Max(3, 8), ' ', Min(3, 8), ' ', Max(2.5, 1.5):0:1);
  WriteLn(FloatToStr(0.5), ' ', FloatToStr(123.456), ' ', FloatToStr(-7));
  WriteLn(d:10:2, '|', -d:8:1, '|');
end.
