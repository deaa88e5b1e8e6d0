var i: Integer;
begin
  try
    i := 0;
    WriteLn(10 div i);
  except
    on E: EDivByZero do WriteLn('div: ', E.Message);
  end;
  try
    raise Exception.Create('custom');
  except
    on E: EConvertError do WriteLn('wrong');
    on E: Exception do WriteLn('caught ', E.Message, ' ', E.ClassName);
  end;
  try
    StrToInt('abc');
  except
    WriteLn('bare: ', ExceptionMessage);
  end;
  WriteLn('after');
end.
// expect: div: Division by zero
// expect: caught custom Exception
// expect: bare: 'abc' is not a valid integer value
// expect: after
