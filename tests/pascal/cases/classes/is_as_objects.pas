var sl: TStringList; o: TObject; e: Exception;
begin
  sl := TStringList.Create;
  o := sl;
  WriteLn(o is TStringList, ' ', o is TStrings, ' ', o is Exception, ' ', o.ClassName);
  TStringList(o).Add('via cast');
  WriteLn(sl[0], ' ', Assigned(o));
  o := nil;
  WriteLn(Assigned(o));
  sl.Free;
  e := EConvertError.Create('m');
  WriteLn(e is Exception, ' ', e.Message);
  e.Free;
end.
// expect: TRUE TRUE FALSE TStringList
// expect: via cast TRUE
// expect: FALSE
// expect: TRUE m
