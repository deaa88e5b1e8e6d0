program dates_basic;
uses SysUtils, DateUtils;
var d: TDateTime; y, m, dd: Word;
begin
  d := EncodeDate(2023, 12, 31);
  DecodeDate(d + 1, y, m, dd);
  WriteLn(y, '-', m, '-', dd);
  WriteLn(DayOfWeek(d), ' ', IsLeapYear(2000), ' ', IsLeapYear(1900), ' ', DaysInAMonth(2024, 2));
  WriteLn(FormatDateTime('yyyy.mm.dd', EncodeDate(2020, 5, 7)));
  WriteLn(FormatDateTime('hh:nn:ss', EncodeTime(9, 8, 7, 0)));
  WriteLn(Trunc(EncodeDate(2000, 1, 1)));
end.
