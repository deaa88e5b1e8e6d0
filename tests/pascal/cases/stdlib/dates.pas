var d: TDateTime; y, m, dd, h, n, s, ms: Word;
begin
  d := EncodeDate(2024, 2, 29);
  WriteLn(DateToStr(d), ' ', DayOfWeek(d), ' ', IsLeapYear(2024), ' ', DaysInMonth(d));
  DecodeDate(d + 1, y, m, dd);
  WriteLn(y, '-', m, '-', dd);
  d := d + EncodeTime(13, 5, 9, 0);
  WriteLn(DateTimeToStr(d), ' ', TimeToStr(d));
  WriteLn(FormatDateTime('yyyy-mm-dd hh:nn:ss', d), ' ', FormatDateTime('d/m/yy', d), ' ', FormatDateTime('dddd mmmm', d));
  DecodeTime(d, h, n, s, ms);
  WriteLn(h, ':', n, ':', s);
  d := StrToDate('15.03.2023');
  WriteLn(FormatDateTime('yyyymmdd', d), ' ', ValidDate('31.02.2023'), ' ', ValidDate('28.02.2023'));
  d := StrToDateTime('01.01.2000 10:30:00');
  WriteLn(FormatDateTime('hh:nn', d), ' ', Trunc(d));
  WriteLn(FormatDateTime('yyyy', EncodeDate(1899, 12, 30)), ' ', Trunc(EncodeDate(1900, 1, 1)));
end.
// expect: 29.02.2024 5 TRUE 29
// expect: 2024-3-1
// expect: 29.02.2024 13:05:09 13:05:09
// expect: 2024-02-29 13:05:09 29.2.24 Thursday February
// expect: 13:5:9
// expect: 20230315 FALSE TRUE
// expect: 10:30 36526
// expect: 1899 2
