{$I helper.inc}
begin
  WriteLn(Helper(20));
end.
// expect: 22
