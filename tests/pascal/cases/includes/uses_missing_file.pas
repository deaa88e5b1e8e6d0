uses 'no_such_unit.pas';
begin
end.
// expect error line 1
// expect error: File not found
