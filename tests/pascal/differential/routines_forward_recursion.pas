program routines_forward_recursion;
function Ping(n: Integer): Integer; forward;
function Pong(n: Integer): Integer;
begin
  if n <= 0 then Result := 0 else Result := 1 + Ping(n - 1);
end;
function Ping(n: Integer): Integer;
begin
  if n <= 0 then Result := 0 else Result := 10 + Pong(n - 1);
end;
function Ack(m, n: Integer): Integer;
begin
  if m = 0 then Result := n + 1
  else if n = 0 then Result := Ack(m - 1, 1)
  else Result := Ack(m - 1, Ack(m, n - 1));
end;
begin
  WriteLn(Ping(5), ' ', Ack(2, 3));
end.
