var x: TNoSuchType;
begin
end.
// expect error line 1
// expect error: Undeclared identifier: 'TNoSuchType'
