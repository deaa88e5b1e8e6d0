var s: String;
begin
  s := 'Привет';
  WriteLn(Length(s), ' ', s[1], ' ', AnsiUpperCase(s), ' ', UpperCase('abc'));
  WriteLn(Copy(s, 2, 3));
end.
// expect: 6 П ПРИВЕТ ABC
// expect: рив
