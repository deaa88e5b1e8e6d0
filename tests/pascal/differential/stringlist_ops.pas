program stringlist_ops;
uses SysUtils, Classes;
var sl: TStringList; i: Integer;
begin
  sl := TStringList.Create;
  try
    sl.Add('pear'); sl.Add('apple'); sl.Add('fig');
    WriteLn(sl.Count, ' ', sl[1], ' ', sl.IndexOf('fig'), ' ', sl.IndexOf('kiwi'));
    sl.Sort;
    for i := 0 to sl.Count - 1 do Write(sl[i], ' ');
    WriteLn;
    sl.Insert(1, 'banana');
    sl.Delete(0);
    WriteLn(sl.CommaText);
    sl.Clear;
    sl.Add('k1=v1');
    sl.Add('k2=v2');
    WriteLn(sl.Values['k2'], ' ', sl.Names[0], ' ', sl.IndexOfName('k2'));
    sl.CommaText := 'a,b,c';
    WriteLn(sl.Count, ' ', sl[2]);
  finally
    sl.Free;
  end;
end.
