{$I helper.inc}
var UnitReady: Boolean;
begin
  UnitReady := True;
  WriteLn('unit starts');
end.
