program string_functions_more;
uses SysUtils, StrUtils;
begin
  WriteLn(LeftStr('abcdef', 3), ' ', RightStr('abcdef', 3), ' ', MidStr('abcdef', 2, 3));
  WriteLn(DupeString('xy', 3), ' ', ReverseString('abc'), ' ', PosEx('a', 'banana', 3));
  WriteLn(AnsiStartsText('ab', 'ABC'), ' ', AnsiEndsText('bc', 'ABC'), ' ', AnsiContainsText('Hello', 'ELL'));
  WriteLn(CompareText('abc', 'ABC'), ' ', LastDelimiter('/', 'a/b/c'));
end.
