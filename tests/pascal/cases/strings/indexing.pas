var s: String; i: Integer; c: Char;
begin
  s := 'Hello';
  WriteLn(s[1], s[5], Length(s));
  s[1] := 'J';
  WriteLn(s);
  for i := Length(s) downto 1 do Write(s[i]);
  WriteLn;
  for c in 'abc' do Write(Ord(c), ' ');
  WriteLn;
end.
// expect: Ho5
// expect: Jello
// expect: olleJ
// expect: 97 98 99 
