begin
  WriteLn(FormatMaskText('000-000;0;_', '123456'));
  WriteLn(FormatMaskText('(000) 000-0000;0;_', '5551234567'));
  WriteLn(FormatMaskText('>LL-000;0;_', 'ab123'));
end.
// expect: 123-456
// expect: (555) 123-4567
// expect: AB-123
