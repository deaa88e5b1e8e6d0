uses 'unit_a.pas';
begin
  WriteLn(Triple(5), ' ', UnitGreeting);
end.
// expect: 15 from unit
