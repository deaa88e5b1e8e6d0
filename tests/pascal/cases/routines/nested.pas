function Outer(n: Integer): Integer;
var total: Integer;
  procedure AddUp(k: Integer);
    procedure Deeper;
    begin
      total := total + k;
    end;
  begin
    Deeper;
    if k > 0 then AddUp(k - 1);
  end;
begin
  total := 0;
  AddUp(n);
  Result := total;
end;
begin
  WriteLn(Outer(4));
end.
// expect: 10
