var v: Variant; s: String;
begin
  v := Null;
  s := v;
end.
// expect runtime error: Could not convert variant of type (Null)
