procedure P;
begin
  try
    WriteLn('body');
    Exit;
  finally
    WriteLn('finally');
  end;
  WriteLn('not reached');
end;
var i: Integer;
begin
  P;
  for i := 1 to 3 do
  begin
    try
      if i = 2 then Continue;
      if i = 3 then Break;
      WriteLn('loop ', i);
    finally
      WriteLn('fin ', i);
    end;
  end;
  try
    try
      raise Exception.Create('inner');
    finally
      WriteLn('cleanup');
    end;
  except
    on E: Exception do WriteLn('outer got ', E.Message);
  end;
end.
// expect: body
// expect: finally
// expect: loop 1
// expect: fin 1
// expect: fin 2
// expect: fin 3
// expect: cleanup
// expect: outer got inner
