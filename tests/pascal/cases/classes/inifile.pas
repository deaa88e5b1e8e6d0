var ini: TIniFile; sl: TStringList;
begin
  ini := TIniFile.Create('/tmp/quorix_pascal_golden_inifile.ini');
  try
    ini.EraseSection('Main');
    ini.EraseSection('Other');
    ini.WriteString('Main', 'Name', 'Quorix');
    ini.WriteInteger('Main', 'Count', 42);
    ini.WriteBool('Other', 'On', True);
    WriteLn(ini.ReadString('Main', 'Name', '?'), ' ', ini.ReadInteger('Main', 'Count', 0) + 1, ' ', ini.ReadBool('Other', 'On', False));
    WriteLn(ini.ReadString('Main', 'Missing', 'default'), ' ', ini.SectionExists('Other'), ' ', ini.ValueExists('Main', 'Nope'));
    sl := TStringList.Create;
    ini.ReadSection('Main', sl);
    WriteLn(sl.CommaText);
    sl.Free;
    ini.DeleteKey('Main', 'Count');
    WriteLn(ini.ReadInteger('Main', 'Count', -1));
  finally
    ini.Free;
  end;
end.
// expect: Quorix 43 TRUE
// expect: default TRUE FALSE
// expect: Name,Count
// expect: -1
