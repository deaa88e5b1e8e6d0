var sl: TStringList;
begin
  sl := TStringList.Create;
  sl.LoadFromFile('/nonexistent/quorix/none.txt');
end.
// expect runtime error: Cannot open file
