program char_ops;
uses SysUtils;
var s: string; i, upper, digits: Integer;
begin
  s := 'Hello World 2024!';
  upper := 0; digits := 0;
  for i := 1 to Length(s) do
  begin
    if (s[i] >= 'A') and (s[i] <= 'Z') then Inc(upper);
    if s[i] in ['0'..'9'] then Inc(digits);
  end;
  WriteLn(upper, ' ', digits);
  for i := 1 to Length(s) do
    if s[i] = ' ' then s[i] := '_';
  WriteLn(s);
  WriteLn(UpCase('q'), ' ', Ord(UpCase('z')) - Ord('A'));
end.
