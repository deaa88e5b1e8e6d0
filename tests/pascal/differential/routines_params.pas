program routines_params;
procedure Inc2(var x: Integer; by: Integer = 2);
begin
  x := x + by;
end;
function Concat3(const a, b, c: string): string;
begin
  Result := a + b + c;
end;
procedure SwapS(var a, b: string);
var t: string;
begin
  t := a; a := b; b := t;
end;
function Fib(n: Integer): Integer;
begin
  if n < 2 then Result := n else Result := Fib(n - 1) + Fib(n - 2);
end;
var x: Integer; p, q: string;
begin
  x := 1;
  Inc2(x); Inc2(x, 10);
  WriteLn(x);
  WriteLn(Concat3('a', 'b', 'c'));
  p := 'left'; q := 'right';
  SwapS(p, q);
  WriteLn(p, ' ', q);
  WriteLn(Fib(20));
end.
