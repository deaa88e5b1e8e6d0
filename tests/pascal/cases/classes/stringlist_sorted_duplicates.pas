var sl: TStringList; i: Integer;
begin
  sl := TStringList.Create;
  sl.Sorted := True;
  sl.Duplicates := dupIgnore;
  sl.Add('pear'); sl.Add('Apple'); sl.Add('pear'); sl.Add('fig');
  WriteLn(sl.CommaText, ' ', sl.Count);
  WriteLn(sl.Find('fig', i), ' ', i, ' ', sl.Find('grape', i), ' ', i);
  sl.Duplicates := dupAccept;
  sl.Add('fig');
  WriteLn(sl.CommaText);
  sl.Duplicates := dupError;
  try
    sl.Add('pear');
  except
    on E: EStringListError do WriteLn('refused: ', E.Message);
  end;
  sl.Free;
end.
// expect: Apple,fig,pear 3
// expect: TRUE 1 FALSE 2
// expect: Apple,fig,fig,pear
// expect: refused: String list does not allow duplicates
