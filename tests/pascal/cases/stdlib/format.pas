begin
  WriteLn(Format('%d|%5d|%-5d|%.3d', [42, 42, 42, 7]));
  WriteLn(Format('%s and %s', ['a', 'b']));
  WriteLn(Format('%.2f|%8.3f|%n', [3.14159, 2.5, 1234567.891]));
  WriteLn(Format('%x|%.4x|%%|%e', [255, 255, 1234.5]));
  WriteLn(Format('%1:s %0:s', ['world', 'hello']));
  WriteLn(FormatFloat('0.00', 3.14159), ' ', FormatFloat('#,##0.00', 1234567.891), ' ', FormatFloat('000', 7));
  WriteLn(FormatFloat('#.##', 0.5), ' ', FormatFloat('0.0;(0.0)', -2.25), ' ', FormatFloat('0.00E+00', 12345));
end.
// expect: 42|   42|42   |007
// expect: a and b
// expect: 3.14|   2.500|1,234,567.89
// expect: FF|00FF|%|1.23450000000000E+003
// expect: hello world
// expect: 3.14 1,234,567.89 007
// expect: .5 (2.3) 1.23E+04
