program RuntimeRoutines;
// Routines of System, SysUtils, Math, StrUtils and DateUtils beyond the core set.
{$ASSERTIONS ON}
uses SysUtils, Math, StrUtils, DateUtils;
var
  s, c: Extended; a: array[1..4] of Integer; b: array[0..3] of Byte; w: array[-2..1] of Word;
  d: array of Integer; i, q, r: Integer; i64: Int64; f: Double; dt: TDateTime;
  y, mo, dd, h, mi, se, ms: Word; t: String; ch: array[1..3] of Char; flags: array[0..2] of Boolean;
begin
  SinCos(0.5, s, c); WriteLn(s:0:6, ' ', c:0:6);
  FillChar(a, SizeOf(a), 0); WriteLn(a[1], a[4]);
  FillChar(a, SizeOf(a), 1); WriteLn(a[1], ' ', a[4]);
  FillChar(a, SizeOf(a), $FF); WriteLn(a[2]);
  FillChar(b, 4, 7); WriteLn(b[0], b[3]);
  FillChar(w, SizeOf(w), 2); WriteLn(w[-2], ' ', w[1]);
  FillChar(b, 2, 0); WriteLn(b[0], b[1], b[2], b[3]);
  FillChar(ch, SizeOf(ch), 65); WriteLn(Ord(ch[1]), ' ', Ord(ch[3]));
  FillChar(flags, SizeOf(flags), 1); WriteLn(flags[0], ' ', flags[2]);
  for i := 1 to 4 do a[i] := i;
  Move(a[1], a[2], 2 * SizeOf(Integer)); WriteLn(a[1], a[2], a[3], a[4]);
  for i := 1 to 4 do a[i] := i * 10;
  Move(a[2], a[1], 3 * SizeOf(Integer)); WriteLn(a[1], ' ', a[2], ' ', a[3], ' ', a[4]);
  SetLength(d, 4);
  Move(a, d[0], SizeOf(a)); WriteLn(d[0], ' ', d[3]);
  Move(d[2], w[-1], 0); WriteLn(w[-1]);
  Write('line', LineEnding);
  WriteLn(StrLen('hello'), ' ', Length(sLineBreak));
  try
    Assert(1 > 2, 'one is not more');
  except
    on E: EAssertionFailed do WriteLn(E.ClassName, ': ', E.Message);
  end;
  try
    Assert(False);
  except
    on E: Exception do WriteLn(E.ClassName, ': ', E.Message);
  end;
  Assert(True, 'never');
  WriteLn(Sign(-3.5), ' ', Sign(0.0), ' ', Sign(2.0));
  WriteLn(Hypot(3, 4):0:3, ' ', Log2(1024):0:3, ' ', LogN(3, 81):0:3);
  WriteLn(Sinh(1):0:6, ' ', Cosh(1):0:6, ' ', Tanh(0.5):0:6, ' ', ArcSinh(1):0:6, ' ', ArcCosh(2):0:6, ' ', ArcTanh(0.5):0:6);
  WriteLn(Cot(1):0:6, ' ', Cotan(1):0:6, ' ', LnXP1(0.5):0:6);
  f := NaN; WriteLn(IsNan(f), ' ', IsInfinite(Infinity), ' ', IsInfinite(NegInfinity), ' ', IsZero(0.0), ' ', IsZero(0.1));
  WriteLn(SameValue(0.1 + 0.2, 0.3), ' ', SameValue(1.0, 1.1), ' ', SameValue(1.0, 1.05, 0.1));
  WriteLn(InRange(5, 1, 10), ' ', InRange(11, 1, 10), ' ', EnsureRange(15, 1, 10), ' ', EnsureRange(-5, 1, 10));
  f := 2.5; WriteLn(CompareValue(1, 2), ' ', CompareValue(f, f), ' ', CompareValue(3, 2));
  DivMod(17, 5, q, r); WriteLn(q, ' ', r);
  WriteLn(RoundTo(1.2345, -2):0:4, ' ', RoundTo(1234.5, 2):0:1, ' ', SimpleRoundTo(2.675):0:2);
  WriteLn(Mean([1.0, 2.0, 4.5]):0:4, ' ', SumInt(a), ' ', MaxIntValue([4, 9, 2]), ' ', MinIntValue([4, 9, 2]));
  WriteLn(MaxValue([1.5, -2.0, 0.25]):0:2, ' ', MinValue([1.5, -2.0, 0.25]):0:2);
  i64 := Floor64(-2.5); WriteLn(i64, ' ', Ceil64(2.1));
  WriteLn(IfThen(True, 'yes', 'no'), ' ', IfThen(False, 'yes', 'no'), ' [', IfThen(False, 'yes'), ']');
  WriteLn(AddChar('0', '42', 5), ' ', AddCharR('.', 'ab', 4), ' [', PadLeft('x', 3), '] [', PadRight('x', 3), ']');
  WriteLn(IndexStr('b', ['a', 'b', 'c']), ' ', IndexStr('B', ['a', 'b']), ' ', IndexText('B', ['a', 'b']), ' ', AnsiIndexText('z', ['a']));
  WriteLn(MatchStr('a', ['a']), ' ', MatchText('A', ['a']), ' ', AnsiMatchStr('A', ['a']), ' ', AnsiMatchText('c', ['a', 'b']));
  WriteLn(NPos('a', 'banana', 2), ' ', NPos('a', 'banana', 4), ' ', RPos('an', 'banana'), ' ', RPos('x', 'banana'));
  WriteLn(UIntToStr(High(QWord)), ' ', IntToBin(10, 8));
  WriteLn(TryStrToInt('12', i), ' ', i, ' ', TryStrToInt('x', i), ' ', i, ' ', TryStrToInt64('9000000000', i64), ' ', i64);
  WriteLn(TryStrToFloat('2.5', f), ' ', f:0:2, ' ', TryStrToFloat('z', f));
  WriteLn(MaxInt, ' ', MaxLongint, ' ', MaxSmallint, ' ', SecsPerDay, ' ', MSecsPerDay, ' ', MinsPerHour, ' ', HoursPerDay);
  dt := EncodeDateTime(2024, 2, 29, 13, 45, 30, 250);
  WriteLn(HourOf(dt), ' ', MinuteOf(dt), ' ', SecondOf(dt), ' ', MilliSecondOf(dt), ' ', DayOfTheWeek(dt), ' ', DayOfTheYear(dt));
  DecodeDateTime(dt, y, mo, dd, h, mi, se, ms); WriteLn(y, '-', mo, '-', dd, ' ', h, ':', mi, ':', se, '.', ms);
  WriteLn(DaysInAYear(2024), ' ', DaysInAYear(2023), ' ', IsValidDate(2023, 2, 29), ' ', IsValidDate(2024, 2, 29));
  WriteLn(FormatDateTime('yyyy-mm-dd hh:nn', IncHour(dt, 12)), ' ', FormatDateTime('hh:nn:ss', IncMinute(dt, -50)), ' ', FormatDateTime('hh:nn:ss', IncSecond(dt, 45)));
  WriteLn(FormatDateTime('yyyy-mm-dd', IncWeek(dt, 1)), ' ', FormatDateTime('yyyy-mm-dd', IncYear(dt, 1)), ' ', FormatDateTime('yyyy-mm-dd', IncYear(dt, 4)));
  WriteLn(FormatDateTime('yyyy-mm-dd hh:nn', DateOf(dt)), ' ', FormatDateTime('hh:nn:ss', TimeOf(dt)));
  WriteLn(IsSameDay(dt, EncodeDate(2024, 2, 29)), ' ', IsSameDay(dt, EncodeDate(2024, 3, 1)));
  WriteLn(FormatDateTime('yyyy-mm-dd hh:nn:ss', StartOfTheDay(dt)), ' ', FormatDateTime('yyyy-mm-dd hh:nn:ss', EndOfTheDay(dt)));
  WriteLn(FormatDateTime('yyyy-mm-dd', StartOfTheMonth(dt)), ' ', FormatDateTime('yyyy-mm-dd hh:nn:ss', EndOfTheMonth(dt)), ' ', FormatDateTime('yyyy-mm-dd', StartOfTheYear(dt)));
end.
