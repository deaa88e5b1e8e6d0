program strings_build;
uses SysUtils;
var s: string; i: Integer;
begin
  s := '';
  for i := 1 to 20 do s := s + IntToStr(i mod 10);
  WriteLn(s, ' ', Length(s));
  s := '';
  for i := 1 to 5 do s := s + Chr(Ord('a') + i - 1) + ',';
  WriteLn(s);
  s := StringReplace('one two one', 'one', '1', [rfReplaceAll]);
  WriteLn(s);
  s := StringReplace('one two one', 'one', '1', []);
  WriteLn(s);
  WriteLn(StringReplace('AbAb', 'ab', 'x', [rfReplaceAll, rfIgnoreCase]));
end.
