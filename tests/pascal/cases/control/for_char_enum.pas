type TColor3 = (Red, Green, Blue);
var c: Char; k: TColor3; n: Integer;
begin
  for c := 'a' to 'e' do Write(c);
  WriteLn;
  n := 0;
  for k := Red to Blue do n := n + Ord(k);
  WriteLn(n, ' ', Ord(High(TColor3)), ' ', Ord(Succ(Red)), ' ', Ord(Pred(Blue)));
end.
// expect: abcde
// expect: 3 2 1 1
