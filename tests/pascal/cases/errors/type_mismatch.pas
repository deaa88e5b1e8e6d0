var i: Integer; s: String;
begin
  s := 'a';
  i := s;
end.
// expect error line 4
// expect error: Incompatible types
