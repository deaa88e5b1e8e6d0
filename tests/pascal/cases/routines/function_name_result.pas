function Sq(x: Integer): Integer;
begin
  Sq := x * x;
end;
function Outer(x: Integer): Integer;
  function Inner: Integer;
  begin
    Outer := x + 1;
    Result := 100;
  end;
begin
  Inner;
end;
begin
  WriteLn(Sq(9), ' ', Outer(4));
end.
// expect: 81 5
