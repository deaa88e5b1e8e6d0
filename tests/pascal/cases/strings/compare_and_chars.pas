var a, b: String; c: Char;
begin
  a := 'abc'; b := 'abd';
  WriteLn(a < b, ' ', a = 'abc', ' ', a <> b, ' ', 'B' < 'a', ' ', a + b = 'abcabd');
  c := 'x';
  WriteLn(c = 'x', ' ', c < 'y', ' ', Chr(Ord(c) + 1), ' ', c + 'y', ' ', UpCase(c));
  WriteLn(Copy('abc', 0, 2), '|', Copy('abc', 3, 5), '|', Copy('abc', 4, 1), '|', Copy('abc', 2, -1), '|');
end.
// expect: TRUE TRUE TRUE TRUE TRUE
// expect: TRUE TRUE y xy X
// expect: ab|c|||
