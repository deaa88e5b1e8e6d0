{$I no_such_file.inc}
begin
end.
// expect error line 1
// expect error: File not found
