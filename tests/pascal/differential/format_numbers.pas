program format_numbers;
uses SysUtils;
begin
  WriteLn(Format('[%d] [%5d] [%-5d] [%.4d]', [42, 42, 42, 42]));
  WriteLn(Format('[%s] [%6s] [%-6s]', ['ab', 'ab', 'ab']));
  WriteLn(Format('[%.2f] [%8.3f] [%.0f]', [3.14159, 2.71828, 2.5]));
  WriteLn(Format('[%x] [%.4X]', [255, 4095]));
  WriteLn(FormatFloat('0.000', 2.5), ' ', FormatFloat('00.0', 3.14159), ' ', FormatFloat('0', 7.6));
  WriteLn(IntToStr(-15), ' ', IntToHex(48879, 4), ' ', StrToIntDef('zz', -1));
end.
