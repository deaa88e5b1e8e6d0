var s, t: String; i: Integer;
begin
  s := '';
  for i := 1 to 5 do s := s + IntToStr(i) + ',';
  t := s;
  s := s + 'x';
  WriteLn(s);
  WriteLn(t);
  s := s + s;
  WriteLn(Length(s));
end.
// expect: 1,2,3,4,5,x
// expect: 1,2,3,4,5,
// expect: 22
