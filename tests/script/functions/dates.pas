// ISO weeks, the spans between two moments and IncMonth.
var
  y: Word;
  t: TDateTime;
  count: Variant;
begin
  ShowMessage(IntToStr(WeekOfTheYear(EncodeDate(2021, 1, 3))) + ' ' + IntToStr(WeekOfTheYear(EncodeDate(2021, 1, 4))) + ' ' +
              IntToStr(WeekOfTheYear(EncodeDate(2024, 12, 30) + 0.99)));
  // expect: 53 1 1
  // The week-numbering year differs from the calendar year in the first and last days.
  ShowMessage(IntToStr(WeekOfTheYear2(EncodeDate(2021, 1, 3), y)) + '/' + IntToStr(y) + ' ' +
              IntToStr(WeekOfTheYear2(EncodeDate(2024, 12, 30), y)) + '/' + IntToStr(y) + ' ' +
              IntToStr(WeekOfTheYear2(EncodeDate(2026, 6, 15), y)) + '/' + IntToStr(y));
  // expect: 53/2020 1/2025 25/2026

  // 47 hours are one whole day, in either order.
  t := EncodeDate(2024, 3, 1) + EncodeTime(10, 0, 0, 0);
  ShowMessage(IntToStr(DaysBetween(t, t + 47 / 24)) + ' ' + IntToStr(DaysBetween(t + 47 / 24, t)) + ' ' +
              IntToStr(DaysBetween(t, t + 2)));
  // expect: 1 1 2
  // Years and months are average lengths: 365 days are no year, 366 are one.
  ShowMessage(IntToStr(YearsBetween(EncodeDate(2023, 1, 1), EncodeDate(2024, 1, 1))) + ' ' +
              IntToStr(YearsBetween(EncodeDate(2025, 1, 1), EncodeDate(2024, 1, 1))) + ' ' +
              IntToStr(MonthsBetween(EncodeDate(2023, 2, 1), EncodeDate(2023, 3, 1))) + ' ' +
              IntToStr(MonthsBetween(EncodeDate(2023, 1, 1), EncodeDate(2023, 2, 1))) + ' ' +
              IntToStr(WeeksBetween(t, t + 13.9)) + ' ' + IntToStr(WeeksBetween(t + 14, t)));
  // expect: 0 1 0 1 1 2
  ShowMessage(IntToStr(HoursBetween(t, t + 90 / 1440)) + ' ' + IntToStr(MinutesBetween(t + 90.5 / 1440, t)) + ' ' +
              IntToStr(SecondsBetween(t, t + 1.999 / 86400)) + ' ' + IntToStr(MilliSecondsBetween(t, t + 1 / 86400)) + ' ' +
              IntToStr(MilliSecondsBetween(EncodeDate(2000, 1, 1), EncodeDate(2100, 1, 1))));
  // expect: 1 90 1 1000 3155760000000
  // Before 1899-12-30 the time of day still counts forward: -1.25 is 1899-12-29 06:00.
  ShowMessage(IntToStr(HoursBetween(-1.25, 0)) + ' ' + IntToStr(HoursBetween(-1.25, -2.75)));
  // expect: 18 12

  // The day is clamped to the target month, the time of day is kept.
  ShowMessage(FormatDateTime('yyyy-mm-dd hh:nn', IncMonth(EncodeDate(2024, 1, 31) + 0.5, 1)) + ' ' +
              FormatDateTime('yyyy-mm-dd', IncMonth(EncodeDate(2024, 3, 31), -13)) + ' ' +
              FormatDateTime('yyyy-mm-dd', IncMonth(EncodeDate(2023, 12, 15), 2)));
  // expect: 2024-02-29 12:00 2023-02-28 2024-02-15
  // The month count may be a real number (rounded) or numeric text; the default is one month.
  count := '-2';
  ShowMessage(FormatDateTime('yyyy-mm-dd', IncMonth(EncodeDate(2024, 1, 31), 1.6)) + ' ' +
              FormatDateTime('yyyy-mm-dd', IncMonth(EncodeDate(2024, 5, 10), count)) + ' ' +
              FormatDateTime('yyyy-mm-dd', IncMonth(EncodeDate(2024, 5, 10))) + ' ' +
              FormatDateTime('yyyy-mm-dd hh:nn', IncMonth(-1.25, 1)));
  // expect: 2024-03-31 2024-03-10 2024-06-10 1900-01-29 06:00
  count := 'many';
  try
    IncMonth(Date, count);
  except
    ShowMessage(ExceptionMessage);
  end;
  // expect: Could not convert variant of type (String) into type (Double)
end.
