var a, b: array of Integer; m: array of array of Integer; i: Integer;
begin
  SetLength(a, 3);
  WriteLn(Length(a), ' ', High(a), ' ', a[2]);
  a[0] := 1; a[1] := 2; a[2] := 3;
  b := a;
  b[0] := 99;
  WriteLn(a[0]);
  SetLength(a, 5);
  WriteLn(Length(a), ' ', a[4], ' ', a[2]);
  SetLength(m, 2, 3);
  m[1][2] := 5;
  WriteLn(Length(m), ' ', Length(m[0]), ' ', m[1, 2]);
  b := Copy(a, 1, 2);
  WriteLn(Length(b), ' ', b[0]);
  for i in a do Write(i, ' ');
  WriteLn;
end.
// expect: 3 2 0
// expect: 99
// expect: 5 0 3
// expect: 2 3 5
// expect: 2 2
// expect: 99 2 3 0 0 
