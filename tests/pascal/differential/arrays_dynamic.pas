program arrays_dynamic;
var a, b: array of Integer; i: Integer; s: array of string;
begin
  SetLength(a, 5);
  for i := 0 to High(a) do a[i] := i + 1;
  b := a;
  b[0] := 100;
  WriteLn(a[0], ' ', Length(b));
  SetLength(a, 7);
  WriteLn(Length(a), ' ', a[6], ' ', a[4]);
  b := Copy(a, 2, 3);
  for i := 0 to High(b) do Write(b[i], ' ');
  WriteLn;
  SetLength(s, 3);
  s[2] := 'last';
  WriteLn(s[0] = '', ' ', s[2]);
  SetLength(a, 0);
  WriteLn(Length(a));
end.
