// Text and number functions: the registered ones and the run-time library's own.
var
  parts: array of string;
  i: Integer;
  line: string;
begin
  // Two adjacent delimiters between two words give an empty middle element.
  parts := SplitString('alpha;;beta', ';');
  line := IntToStr(Length(parts)) + ':';
  for i := 0 to High(parts) do
    line := line + '[' + parts[i] + ']';
  ShowMessage(line);
  // expect: 3:[alpha][][beta]
  // Every character of Delimiters cuts; n delimiters give n + 1 texts, also at the ends.
  parts := SplitString(',a b,', ', ');
  line := IntToStr(Length(parts)) + ':';
  for i := 0 to High(parts) do
    line := line + '[' + parts[i] + ']';
  ShowMessage(line);
  // expect: 4:[][a][b][]
  parts := SplitString('', ';');
  ShowMessage(IntToStr(Length(parts)) + ':[' + parts[0] + ']');
  // expect: 1:[]

  ShowMessage(IntToHex(255, 4) + ' ' + IntToHex(-1, 2) + ' ' + IntToHex(-2, 20) + ' ' + IntToHex(4660, 1));
  // expect: 00FF FFFFFFFFFFFFFFFF 0000FFFFFFFFFFFFFFFE 1234
  ShowMessage(IntToStr(RGB(255, 0, 0)) + ' ' + IntToStr(RGB(0, 0, 255)) + ' ' + IntToStr(RGB(1, 2, 3)) + ' ' +
              IntToStr(RGB(256 + 7, 0, 0)));
  // expect: 255 16711680 197121 7

  // Left to right, replaced text is not scanned again.
  ShowMessage(ReplaceStr('aaa', 'a', 'aa') + ' ' + ReplaceStr('Abc abc', 'abc', 'x'));
  // expect: aaaaaa Abc x
  ShowMessage(IntToStr(PosEx('b', 'abcabc')) + ' ' + IntToStr(PosEx('b', 'abcabc', 3)) + ' ' +
              IntToStr(PosEx('b', 'abcabc', 6)) + ' ' + IntToStr(PosEx('z', 'abc')));
  // expect: 2 5 0 0
  ShowMessage(FloatToStr(Power(2, 0.5) * Power(2, 0.5)) + ' ' + FloatToStr(IntPower(2, -2)) + ' ' + FloatToStr(Power(9, 0.5)));
  // expect: 2 0.25 3

  ShowMessage(FloatToStr(StrToCurrency('1,234.5678')) + ' ' + FloatToStr(StrToCurrency('-12.34567')) + ' ' +
              FloatToStr(StrToCurrency('1.234,5', ',', '.')) + ' ' + FloatToStr(StrToCurrency(' 7 ')));
  // expect: 1234.5678 -12.3457 1234.5 7
  // Read exactly: a large value, and ties of the fifth decimal to the even neighbour.
  ShowMessage(CurrToStr(StrToCurrency('1,234,567,890.1234')) + ' ' + CurrToStr(StrToCurrency('0.00005')) + ' ' +
              CurrToStr(StrToCurrency('0.00015')) + ' ' + CurrToStr(StrToCurrency('0.000050001')) + ' ' +
              CurrToStr(StrToCurrency('.5')));
  // expect: 1234567890.1234 0 0.0002 0.0001 0.5
  try
    StrToCurrency('12abc');
  except
    ShowMessage(ExceptionMessage);
  end;
  // expect: '12abc' is not a valid floating point value
  try
    StrToCurrency('1,23.5');
  except
    ShowMessage(ExceptionMessage);
  end;
  // expect: '1,23.5' is not a valid floating point value
  try
    StrToCurrency('922337203685478');
  except
    ShowMessage(ExceptionMessage);
  end;
  // expect: '922337203685478' is not a valid floating point value
  ShowMessage(DecimalSeparator);
  // expect: .

  ShowMessage(StrToMD5('') + ' ' + StrToMD5('abc'));
  // expect: D41D8CD98F00B204E9800998ECF8427E 900150983CD24FB0D6963F7D28E17F72
  ShowMessage(StrToMD5('Привет'));
  // expect: 8A669E9418750C81AB90AE159A8EC410
end.
