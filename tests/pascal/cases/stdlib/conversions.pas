begin
  WriteLn(IntToStr(-42), ' ', StrToInt('123') + 1, ' ', StrToIntDef('x', 7), ' ', StrToInt64('9000000000'));
  WriteLn(FloatToStr(1.5), ' ', FloatToStr(0.1), ' ', FloatToStr(100), ' ', FloatToStr(1e20), ' ', FloatToStr(1.5e-7));
  WriteLn(StrToFloat('2.25') * 2:0:2, ' ', BoolToStr(True), ' ', BoolToStr(False, True));
  WriteLn(ValidInt('12'), ' ', ValidInt('1x'), ' ', ValidFloat('1.5'), ' ', ValidFloat('a'));
  WriteLn(IntToHex(255, 4), ' ', Round(2.5), ' ', Round(3.5), ' ', Trunc(-2.7), ' ', Round(-2.5));
end.
// expect: -42 124 7 9000000000
// expect: 1.5 0.1 100 1E20 1.5E-7
// expect: 4.50 -1 False
// expect: TRUE FALSE TRUE FALSE
// expect: 00FF 2 4 -2 -2
