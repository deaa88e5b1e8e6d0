procedure Swap(var a, b: Integer);
var t: Integer;
begin
  t := a; a := b; b := t;
end;
function Add(a: Integer; b: Integer = 10; const c: Integer = 100): Integer;
begin
  Result := a + b + c;
end;
procedure Twice(var s: String);
begin
  s := s + s;
end;
procedure NoChange(s: String);
begin
  s := 'changed';
end;
var x, y: Integer; s: String;
begin
  x := 1; y := 2;
  Swap(x, y);
  WriteLn(x, ' ', y);
  WriteLn(Add(1), ' ', Add(1, 2), ' ', Add(1, 2, 3));
  s := 'ab';
  Twice(s);
  NoChange(s);
  WriteLn(s);
end.
// expect: 2 1
// expect: 111 103 6
// expect: abab
