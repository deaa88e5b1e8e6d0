var sl: TStringList;
begin
  sl := TStringList.Create;
  with sl do
  begin
    Add('one');
    Add('two');
    WriteLn(Count, ' ', Strings[1], ' ', CommaText);
    Free;
  end;
end.
// expect: 2 two one,two
