program while_repeat_math;
function Gcd(a, b: Integer): Integer;
begin
  while b <> 0 do begin Result := b; b := a mod b; a := Result; end;
  Result := a;
end;
function IsPrime(n: Integer): Boolean;
var k: Integer;
begin
  Result := n >= 2;
  k := 2;
  while Result and (k * k <= n) do
  begin
    if n mod k = 0 then Result := False;
    Inc(k);
  end;
end;
var n, cnt: Integer;
begin
  WriteLn(Gcd(84, 36), ' ', Gcd(17, 5));
  cnt := 0;
  for n := 1 to 1000 do if IsPrime(n) then Inc(cnt);
  WriteLn(cnt);
  n := 27; cnt := 0;
  repeat
    if Odd(n) then n := 3 * n + 1 else n := n div 2;
    Inc(cnt);
  until n = 1;
  WriteLn(cnt);
end.
