var sl, back: TStringList; o: TObject;
begin
  sl := TStringList.Create;
  back := TStringList.Create;
  try
    sl.Add('first line');
    sl.Add('второй');
    sl.AddObject('with object', sl);
    sl.SaveToFile('/tmp/quorix_pascal_golden_lines.txt');
    back.LoadFromFile('/tmp/quorix_pascal_golden_lines.txt');
    WriteLn(back.Count, ' ', back[1], ' ', back[2]);
    o := sl.Objects[2];
    WriteLn(o = sl, ' ', Assigned(sl.Objects[0]));
    back.Exchange(0, 2);
    WriteLn(back[0]);
  finally
    sl.Free;
    back.Free;
  end;
end.
// expect: 3 второй with object
// expect: TRUE FALSE
// expect: with object
