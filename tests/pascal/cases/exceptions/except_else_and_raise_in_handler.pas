var n: Integer;
begin
  try
    try
      raise EConvertError.Create('first');
    except
      on E: EDivByZero do WriteLn('wrong');
    else
      WriteLn('else branch');
      raise Exception.Create('second');
    end;
  except
    on E: Exception do WriteLn('outer: ', E.Message);
  end;
  n := 0;
  try
    WriteLn(1.0 / n);
  except
    on E: EZeroDivide do WriteLn('float zero');
  end;
  try
    WriteLn(5 mod n);
  except
    on E: EDivByZero do WriteLn('mod zero');
  end;
end.
// expect: else branch
// expect: outer: second
// expect: float zero
// expect: mod zero
