program SizedIntegers;
// QWord arithmetic beyond Int64 and the sized integer aliases with Delphi's
// wrapping conversions.
uses SysUtils;
var
  a, b, t, q: QWord; u: UInt64; i: Integer; digits: String;
  i8: Int8; i16: Int16; i32: Int32; i64: Int64; u8: UInt8; u16: UInt16; u32: UInt32;
  ni: NativeInt; nu: NativeUInt; si: SizeInt; lw: LongWord; d: Double;
begin
  a := 0; b := 1;
  for i := 1 to 92 do begin t := a + b; a := b; b := t; end;
  WriteLn('fib(93) = ', b, ' ', b > a, ' ', IntToStr(b));
  q := High(QWord);
  WriteLn(q, ' ', Low(QWord), ' ', q mod 10, ' ', q div 10);
  digits := '';
  while q > 0 do begin digits := Chr(Ord('0') + q mod 10) + digits; q := q div 10; end;
  WriteLn(digits, ' ', Length(digits));
  u := High(UInt64); u := u + 1; WriteLn(u);
  u := 0; u := u - 1; WriteLn(u, ' ', u shr 60, ' ', u shr 1);
  q := QWord(1) shl 63; WriteLn(q, ' ', q > 1, ' ', Int64(q));
  d := q; WriteLn(d / 1e18:0:6);
  q := QWord(-1); WriteLn(q);
  i64 := -5; q := QWord(i64); WriteLn(q);
  WriteLn(SizeOf(Int8), SizeOf(Int16), SizeOf(Int32), SizeOf(Int64), SizeOf(UInt8), SizeOf(UInt16), SizeOf(UInt32), SizeOf(UInt64), SizeOf(QWord), SizeOf(NativeInt), SizeOf(NativeUInt), SizeOf(SizeInt));
  WriteLn(High(Int8), ' ', Low(Int8), ' ', High(Int16), ' ', Low(Int16), ' ', High(Int32), ' ', Low(Int32));
  WriteLn(High(UInt8), ' ', High(UInt16), ' ', High(UInt32), ' ', High(Int64), ' ', Low(Int64));
  WriteLn(High(NativeInt), ' ', High(NativeUInt), ' ', High(SizeInt));
  i := 200; i8 := Int8(i); u8 := UInt8(i + 100); i16 := Int16(40000); u16 := UInt16(-1);
  WriteLn(i8, ' ', u8, ' ', i16, ' ', u16);
  i32 := Int32(3000000000); u32 := UInt32(-1); lw := UInt32(-2);
  WriteLn(i32, ' ', u32, ' ', lw);
  u8 := 250; u8 := u8 + 10; WriteLn(u8);
  i8 := 127; i8 := i8 + 1; WriteLn(i8);
  u16 := 65535; Inc(u16); WriteLn(u16);
  i := u8 + i8; WriteLn(i);
  ni := High(Integer); ni := ni + 1; WriteLn(ni);
  nu := 0; Dec(nu); WriteLn(nu);
  si := -1; WriteLn(si, ' ', si * 3);
  i64 := High(Int64); i64 := i64 + 1; WriteLn(i64);
  u32 := 4000000000; i64 := u32 * 2; WriteLn(i64);
  q := 10000000000; q := q * q; WriteLn(q);
  q := b; WriteLn(q mod 1000000007, ' ', q div 3 > q div 5, ' ', q - 1 >= q);
end.
