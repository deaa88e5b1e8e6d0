program strings_basic;
uses SysUtils;
var s, t: string; i: Integer; c: Char;
begin
  s := 'Hello, World';
  WriteLn(Length(s), ' ', s[1], s[Length(s)]);
  WriteLn(Copy(s, 1, 5), '|', Copy(s, 8, 100), '|', Pos('World', s), '|', Pos('x', s));
  t := s;
  t[1] := 'J';
  WriteLn(s, ' ', t);
  Delete(t, 1, 7);
  WriteLn(t);
  Insert('Big ', t, 1);
  WriteLn(t);
  WriteLn(UpperCase(s), ' ', LowerCase(s));
  WriteLn('[', Trim('  x  '), ']', '[', TrimLeft('  x  '), ']', '[', TrimRight('  x  '), ']');
  WriteLn(IntToStr(123) + '!' + 'It''s');
  c := 'A';
  for i := 1 to 5 do begin Write(c); c := Succ(c); end;
  WriteLn;
  WriteLn(Ord('a'), ' ', Chr(66), ' ', #65#66, ' ', Length(#13#10));
  WriteLn(StringOfChar('-', 10));
  WriteLn(QuotedStr('a''b'), ' ', CompareStr('abc', 'abd') < 0, ' ', SameText('AbC', 'aBc'));
end.
