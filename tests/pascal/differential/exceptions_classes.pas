program exceptions_classes;
uses SysUtils;
procedure Raiser(k: Integer);
begin
  case k of
    0: raise EConvertError.Create('conv');
    1: raise EDivByZero.Create('div');
  else
    raise Exception.Create('plain');
  end;
end;
var k: Integer;
begin
  for k := 0 to 2 do
    try
      Raiser(k);
    except
      on E: EConvertError do WriteLn('EConvertError ', E.Message);
      on E: EDivByZero do WriteLn('EDivByZero ', E.Message);
      on E: Exception do WriteLn('Exception ', E.Message, ' ', E.ClassName);
    end;
end.
