program variants_basic;
uses SysUtils, Variants;
var v, w: Variant; i: Integer; s: string;
begin
  v := 10;
  w := 32;
  i := v + w;
  WriteLn(i);
  v := 'abc';
  s := v + 'def';
  WriteLn(s);
  v := Null;
  WriteLn(VarIsNull(v), ' ', VarIsEmpty(v));
  v := Unassigned;
  WriteLn(VarIsEmpty(v));
  v := '25';
  i := v;
  WriteLn(i + 1);
  v := 7;
  s := v;
  WriteLn(s + '!');
end.
