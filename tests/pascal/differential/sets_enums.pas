program sets_enums;
type
  TSuit = (Hearts, Diamonds, Clubs, Spades);
  TSuits = set of TSuit;
var s: TSuits; x: TSuit; n: Integer; cs: set of Char; c: Char;
begin
  s := [Hearts, Spades];
  Include(s, Clubs);
  Exclude(s, Hearts);
  n := 0;
  for x := Low(TSuit) to High(TSuit) do
    if x in s then n := n * 10 + Ord(x);
  WriteLn(n);
  WriteLn(Ord(High(TSuit)), ' ', Ord(Succ(Hearts)), ' ', Diamonds < Clubs);
  cs := ['a'..'e', 'z'];
  n := 0;
  for c := 'a' to 'z' do if c in cs then Inc(n);
  WriteLn(n, ' ', [1, 2, 3] * [2, 3, 4] = [2, 3], ' ', [1] <= [1, 2]);
end.
