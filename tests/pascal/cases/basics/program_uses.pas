program WithUses;
uses SysUtils, Classes, Math, StrUtils, DateUtils, Variants;
begin
  WriteLn(SysUtils.IntToStr(5));
end.
// expect: 5
