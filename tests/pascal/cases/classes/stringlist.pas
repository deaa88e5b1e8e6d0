var sl: TStringList; i: Integer;
begin
  sl := TStringList.Create;
  try
    sl.Add('banana');
    sl.Add('apple');
    sl.Add('cherry');
    WriteLn(sl.Count, ' ', sl[0], ' ', sl.Strings[2], ' ', sl.IndexOf('apple'));
    sl.Sorted := True;
    WriteLn(sl[0], ',', sl[1], ',', sl[2]);
    sl.Sorted := False;
    sl.Insert(0, 'first');
    sl.Delete(1);
    WriteLn(sl.CommaText);
    sl.Clear;
    sl.Add('name=Bob');
    sl.Add('age=30');
    WriteLn(sl.Values['age'], ' ', sl.Names[0], ' ', sl.IndexOfName('age'));
    sl.Values['age'] := '31';
    sl.Values['city'] := 'Oslo';
    WriteLn(StringReplace(sl.Text, #13#10, '|', [rfReplaceAll]));
    sl.Delimiter := ';';
    sl.DelimitedText := 'a;b;"c d"';
    WriteLn(sl.Count, ' ', sl[2]);
    sl.CommaText := 'x,"y,z",w';
    for i := 0 to sl.Count - 1 do Write('[', sl[i], ']');
    WriteLn;
  finally
    sl.Free;
  end;
end.
// expect: 3 banana cherry 1
// expect: apple,banana,cherry
// expect: first,banana,cherry
// expect: 30 name 1
// expect: name=Bob|age=31|city=Oslo|
// expect: 3 c d
// expect: [x][y,z][w]
