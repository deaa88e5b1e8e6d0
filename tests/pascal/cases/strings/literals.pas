var s: String;
begin
  s := 'It''s';
  WriteLn(s, ' ', Length(s));
  s := 'a'#9'b';
  WriteLn(Length(s), ' ', Ord(s[2]));
  s := #72#105;
  WriteLn(s);
  WriteLn(Length(#13#10));
  WriteLn('');
end.
// expect: It's 4
// expect: 3 9
// expect: Hi
// expect: 2
// expect: 
