program exceptions_flow;
uses SysUtils;
function Guarded(n: Integer): string;
begin
  Result := 'start';
  try
    if n = 1 then Exit;
    if n = 2 then raise Exception.Create('two');
    Result := 'normal';
  finally
    Result := Result + '+fin';
  end;
end;
var i: Integer;
begin
  for i := 0 to 1 do WriteLn(Guarded(i));
  try
    WriteLn(Guarded(2));
  except
    on E: Exception do WriteLn('raised ', E.Message);
  end;
  for i := 1 to 3 do
    try
      if i = 2 then Continue;
      WriteLn('iter ', i);
    finally
      WriteLn('cleanup ', i);
    end;
end.
