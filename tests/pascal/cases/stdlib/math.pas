begin
  WriteLn(Abs(-5), ' ', Abs(-2.5):0:1, ' ', Sqr(7), ' ', Sqrt(16):0:1, ' ', Max(3, 9), ' ', Min(2.5, 1.5):0:1);
  WriteLn(Power(2, 10):0:0, ' ', IntPower(3, 3):0:0, ' ', Floor(-1.5), ' ', Ceil(1.2), ' ', Int(3.7):0:1, ' ', Frac(3.75):0:2);
  WriteLn(Pi:0:4, ' ', Sin(0):0:1, ' ', Cos(0):0:1, ' ', Exp(0):0:1, ' ', Ln(1):0:1, ' ', ArcTan2(1, 1) * 4:0:4);
  WriteLn(RadToDeg(Pi):0:1, ' ', DegToRad(180):0:4, ' ', Odd(3), ' ', Odd(4));
end.
// expect: 5 2.5 49 4.0 9 1.5
// expect: 1024 27 -2 2 3.0 0.75
// expect: 3.1416 0.0 1.0 1.0 0.0 3.1416
// expect: 180.0 3.1416 TRUE FALSE
