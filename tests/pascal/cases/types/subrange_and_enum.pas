type
  TDigit = 0..9;
  TLetter = 'a'..'z';
  TLevel = (Low1, Mid1, High1);
  TUpper = Mid1..High1;
var d: TDigit; l: TLetter; u: TUpper; lv: TLevel;
begin
  d := 7; l := 'q'; u := High1;
  WriteLn(d, ' ', l, ' ', Ord(u), ' ', Low(TDigit), ' ', High(TDigit), ' ', Ord(Low(TUpper)));
  lv := TLevel(1);
  WriteLn(Ord(lv), ' ', lv = Mid1, ' ', lv < High1, ' ', Integer(High1));
end.
// expect: 7 q 2 0 9 1
// expect: 1 TRUE TRUE 2
