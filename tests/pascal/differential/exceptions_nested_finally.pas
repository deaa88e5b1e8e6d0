program exceptions_nested_finally;
uses SysUtils;
var log: string;
procedure Step(n: Integer);
begin
  try
    try
      log := log + 'a' + IntToStr(n);
      if n mod 2 = 0 then raise Exception.Create('even ' + IntToStr(n));
      log := log + 'b';
    finally
      log := log + 'f';
    end;
  except
    on E: Exception do log := log + '[' + E.Message + ']';
  end;
end;
var i: Integer;
begin
  log := '';
  for i := 1 to 4 do Step(i);
  WriteLn(log);
  try
    try
      raise EConvertError.Create('inner');
    except
      on E: EConvertError do raise Exception.Create('wrapped ' + E.Message);
    end;
  except
    on E: Exception do WriteLn(E.Message);
  end;
end.
