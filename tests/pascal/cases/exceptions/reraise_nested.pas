procedure Level2;
begin
  raise EConvertError.Create('deep');
end;
procedure Level1;
begin
  try
    Level2;
  except
    on E: Exception do
    begin
      WriteLn('level1 saw ', E.Message);
      raise;
    end;
  end;
end;
begin
  try
    Level1;
  except
    on E: EConvertError do WriteLn('main saw ', E.ClassName);
  end;
  try
    RaiseException('by routine');
  except
    WriteLn(ExceptionMessage);
  end;
end.
// expect: level1 saw deep
// expect: main saw EConvertError
// expect: by routine
