program WriteEnums;
// WriteLn of an enumeration value writes its name, also with a width and from arrays and records.
type
  TColor = (Red, Green, Blue);
  TDay = (Mon, Tue, Wed, Thu, Fri, Sat, Sun);
  TWork = Mon..Fri;
  TPen = record Color: TColor; Width: Integer; end;
var c: TColor; d: TDay; w: TWork; p: TPen; all: array[TColor] of TColor; b: Boolean;
begin
  c := Green;
  WriteLn(c, ' ', Blue, ' ', Low(TColor), ' ', High(TDay));
  for c := Low(TColor) to High(TColor) do Write(c, ';');
  WriteLn;
  w := Wed; WriteLn(w, ' ', Succ(w), ' ', Pred(w));
  p.Color := Blue; p.Width := 3;
  WriteLn(p.Color, '/', p.Width);
  for c := Red to Blue do all[c] := TColor(2 - Ord(c));
  WriteLn(all[Red], ' ', all[Blue]);
  WriteLn('[', Sat:6, '][', Red:-5, ']');
  for d in [Tue, Sun] do Write(d, ' ');
  WriteLn;
  b := True; WriteLn(b, ' ', Ord(Sun));
end.
// expect: Green Blue Red Sun
// expect: Red;Green;Blue;
// expect: Wed Thu Tue
// expect: Blue/3
// expect: Blue Red
// expect: [Sat   ][Red]
// expect: Tue Sun 
// expect: TRUE 6
