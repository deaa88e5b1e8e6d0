program objects_is_as;
uses SysUtils, Classes;
var o: TObject; sl: TStringList; e: Exception;
begin
  sl := TStringList.Create;
  o := sl;
  WriteLn(o is TStringList, ' ', o is TStrings, ' ', o is Exception);
  (o as TStringList).Add('x');
  WriteLn(sl.Count, ' ', o.ClassName);
  sl.Free;
  e := EConvertError.Create('m');
  o := e;
  WriteLn(o is Exception, ' ', o is EConvertError, ' ', Exception(o).Message);
  e.Free;
  o := nil;
  WriteLn(Assigned(o), ' ', o = nil);
end.
