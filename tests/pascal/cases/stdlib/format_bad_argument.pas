begin
  WriteLn(Format('%d', ['text']));
end.
// expect runtime error: Format '%d' invalid
