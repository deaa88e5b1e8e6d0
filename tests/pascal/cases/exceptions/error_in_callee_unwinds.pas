var depth: Integer;
procedure Recurse(n: Integer);
var s: String;
begin
  s := IntToStr(n);
  depth := n;
  if n = 5 then raise Exception.Create('at ' + s);
  Recurse(n + 1);
end;
begin
  try
    Recurse(1);
  except
    on E: Exception do WriteLn(E.Message, ' depth ', depth);
  end;
  Recurse(3);
end.
// expect: at 5 depth 5
// expect runtime error: at 5
