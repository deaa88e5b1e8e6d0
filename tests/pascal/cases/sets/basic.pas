type TDay = (Mon, Tue, Wed, Thu, Fri, Sat, Sun);
     TDays = set of TDay;
var w: TDays; c: set of Char; n: set of Byte; d: TDay; k: Integer;
begin
  w := [Mon..Fri];
  Include(w, Sun);
  Exclude(w, Wed);
  WriteLn(Mon in w, ' ', Wed in w, ' ', Sun in w, ' ', Sat in w);
  w := w - [Mon, Tue] + [Sat];
  for d in w do Write(Ord(d), ' ');
  WriteLn;
  c := ['a'..'c', 'x'];
  WriteLn('b' in c, ' ', 'd' in c, ' ', 'x' in c);
  n := [1, 3, 5] * [3, 5, 7];
  k := 0;
  for d := Mon to Sun do if d in [Sat, Sun] then k := k + 1;
  WriteLn(3 in n, ' ', 1 in n, ' ', k, ' ', [1, 2] <= [1, 2, 3], ' ', [1, 2] = [2, 1]);
end.
// expect: TRUE FALSE TRUE FALSE
// expect: 3 4 5 6 
// expect: TRUE FALSE TRUE
// expect: TRUE FALSE 2 TRUE TRUE
