var a: Integer;
var a: String;
begin
end.
// expect error line 2
// expect error: redeclared
