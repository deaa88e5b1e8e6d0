var o: TObject; msg: String;
begin
  try
    raise EConvertError.Create('kept');
  except
    on E: Exception do
    begin
      o := E;
      msg := E.Message;
      WriteLn(msg, ' ', E.Message, ' ', E.ClassName, ' ', o is EConvertError);
    end;
  end;
end.
// expect: kept kept EConvertError TRUE
