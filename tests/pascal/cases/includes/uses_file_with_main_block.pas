uses SysUtils, 'unit_init.pas';
begin
  WriteLn(UnitReady, ' ', Helper(1));
end.
// expect: unit starts
// expect: TRUE 3
