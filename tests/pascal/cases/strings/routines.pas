var s: String;
begin
  s := '  hello world  ';
  WriteLn('[', Trim(s), '][', TrimLeft(s), '][', TrimRight(s), ']');
  s := 'hello world';
  WriteLn(Pos('o', s), ' ', Pos('xyz', s), ' ', PosEx('o', s, 6));
  WriteLn(Copy(s, 7, 5), '|', Copy(s, 7, 100), '|', Copy(s, 20, 2), '|');
  Delete(s, 1, 6);
  WriteLn(s);
  Insert('big ', s, 1);
  WriteLn(s);
  WriteLn(StringReplace('a-b-c', '-', '+', [rfReplaceAll]), ' ', StringReplace('a-b-c', '-', '+', []));
  WriteLn(StringReplace('aXbxc', 'x', '_', [rfReplaceAll, rfIgnoreCase]));
  WriteLn(QuotedStr('it''s'), ' ', StringOfChar('*', 3), ' ', DupeString('ab', 3));
  WriteLn(LowerCase('ABC'), ' ', UpperCase('abc'), ' ', LeftStr('abcdef', 2), ' ', RightStr('abcdef', 2));
  WriteLn(SameText('ABC', 'abc'), ' ', CompareText('a', 'B') < 0, ' ', CompareStr('a', 'B') > 0);
  WriteLn(ContainsText('Hello', 'ELL'), ' ', StartsText('he', 'Hello'), ' ', EndsText('LO', 'Hello'));
  WriteLn(ReplaceStr('aaa', 'a', 'b'), ' ', AnsiLowerCase('ÄB'));
end.
// expect: [hello world][hello world  ][  hello world]
// expect: 5 0 8
// expect: world|world||
// expect: world
// expect: big world
// expect: a+b+c a+b-c
// expect: a_b_c
// expect: 'it''s' *** ababab
// expect: abc ABC ab ef
// expect: TRUE TRUE TRUE
// expect: TRUE TRUE TRUE
// expect: bbb äb
