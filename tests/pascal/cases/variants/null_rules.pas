var v, w: Variant; s: String;
begin
  v := Null;
  w := 5;
  WriteLn(VarIsNull(v + w), ' ', VarIsNull(v * 2), ' ', v = Null, ' ', w = Null, ' ', v <> w);
  w := 'abc';
  WriteLn(w = 'abc', ' ', w > 'abb', ' ', w < 'b');
  w := 10;
  WriteLn(w > 5, ' ', w = '10', ' ', w + 0.5);
  v := Unassigned;
  WriteLn(v + 3, ' ', VarType(v + 3) = varInteger);
  v := 1.5;
  s := v;
  WriteLn(s, ' ', VarType(v) = varDouble);
  v := 3;
  WriteLn(v div 2, ' ', v mod 2, ' ', v / 2, ' ', -v, ' ', v and 1, ' ', not (v > 2));
end.
// expect: TRUE TRUE TRUE FALSE TRUE
// expect: TRUE TRUE TRUE
// expect: TRUE TRUE 10.5
// expect: 3 TRUE
// expect: 1.5 TRUE
// expect: 1 1 1.5 -3 1 FALSE
