var v: Variant; i: Integer;
begin
  v := 'not a number';
  i := v;
end.
// expect runtime error: Could not convert variant
