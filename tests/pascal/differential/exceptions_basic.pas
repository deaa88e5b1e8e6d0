program exceptions_basic;
uses SysUtils;
var i: Integer;
procedure Check(n: Integer);
begin
  if n < 0 then raise Exception.Create('negative: ' + IntToStr(n));
  WriteLn('ok ', n);
end;
begin
  try
    Check(1);
    Check(-2);
    Check(3);
  except
    on E: Exception do WriteLn('caught: ', E.Message);
  end;
  try
    i := StrToInt('12x');
  except
    on E: EConvertError do WriteLn('convert error');
  end;
  try
    try
      WriteLn('body');
    finally
      WriteLn('finally');
    end;
  except
    WriteLn('never');
  end;
  WriteLn('end');
end.
