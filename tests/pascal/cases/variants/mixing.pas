var v, w: Variant; s: String; i: Integer;
begin
  v := 5;
  w := '10';
  WriteLn(v + w);
  v := 'abc';
  w := 'def';
  WriteLn(v + w);
  v := 2.5;
  WriteLn(v * 2);
  v := Null;
  WriteLn(VarIsNull(v), ' ', VarIsNull(v + 1), ' ', VarToStr(v) = '');
  v := Unassigned;
  WriteLn(VarIsEmpty(v), ' ', VarType(v));
  v := 42;
  i := v;
  s := v;
  WriteLn(i + 1, ' ', s + '!', ' ', VarType(v) = varInteger);
  v := '7';
  i := v;
  WriteLn(i * 2);
  v := True;
  WriteLn(v);
end.
// expect: 15
// expect: abcdef
// expect: 5
// expect: TRUE TRUE TRUE
// expect: TRUE 0
// expect: 43 42! TRUE
// expect: 14
// expect: TRUE
