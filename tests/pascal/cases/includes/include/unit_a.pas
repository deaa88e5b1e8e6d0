const UnitGreeting = 'from unit';
function Triple(x: Integer): Integer;
begin
  Result := x * 3;
end;
