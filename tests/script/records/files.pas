// File, folder and archive functions on a temporary tree. {tmp} is a fresh folder holding
//   a.txt ("alpha", modified 2021-06-01 12:30, read 2021-06-02 08:00), b.dat (empty),
//   .hidden, sub/c.txt ("gamma"), sub/deep/d.txt ("delta")
// and nothing else; its parent folder is the test's own. Cases as in database.pas; the
// folder picker answers "{tmp}/sub", then cancels.

function ReadBack(const f: string): string;
var sl: TStringList;
begin
  sl := TStringList.Create;
  try
    sl.LoadFromFile(f);
    Result := sl.Text;
  finally
    sl.Free;
  end;
end;

function Lines(const s: string): string;
begin
  Result := StringReplace(s, #13#10, '|', [rfReplaceAll]);
end;

// expect: modified True 2021-06-01 12:30:00
// expect: accessed True 2021-06-02 08:00:00
// expect: missing False 0
procedure FileTimes(Sender: string; var Cancel: Boolean);
var t: TDateTime; ok: Boolean;
begin
  ok := ModifiedFileTime('{tmp}\a.txt', t);
  ShowMessage('modified ' + BoolToStr(ok, True) + ' ' + FormatDateTime('yyyy-mm-dd hh:nn:ss', t));
  ok := AccessedFileTime('{tmp}\a.txt', t);
  ShowMessage('accessed ' + BoolToStr(ok, True) + ' ' + FormatDateTime('yyyy-mm-dd hh:nn:ss', t));
  t := 5;
  ok := CreatedFileTime('{tmp}\none.txt', t);
  ShowMessage('missing ' + BoolToStr(ok, True) + ' ' + FloatToStr(t));
end;

// expect: {tmp}/.hidden|{tmp}/a.txt|{tmp}/b.dat|{tmp}/sub
// expect: same True
// expect: same with backslashes True
// expect: {tmp}/a.txt
// expect: empty folder ''
// expect: missing folder ''
procedure FilesList(Sender: string; var Cancel: Boolean);
begin
  ShowMessage(Lines(GetFilesList('{tmp}')));
  ShowMessage('same ' + BoolToStr(GetFilesList('{tmp}/') = GetFilesList('{tmp}', '*.*'), True));
  ShowMessage('same with backslashes ' + BoolToStr(GetFilesList(StringReplace('{tmp}\', '/', '\', [rfReplaceAll])) = GetFilesList('{tmp}'), True));
  ShowMessage(GetFilesList('{tmp}\', 'a*.txt'));
  CreateDir('{tmp}\empty');
  ShowMessage('empty folder ''' + GetFilesList('{tmp}\empty') + '''');
  ShowMessage('missing folder ''' + GetFilesList('{tmp}\none') + '''');
  RemoveDir('{tmp}/empty');
end;

// expect: C:/data/
// expect: C:/data
// expect: C:
// expect: file.tar.gz
// expect: .gz
// expect: C:/data/file.tar.zip
// expect: /srv/x/ /srv/x //host/share
// expect: '' ''
procedure FileNameParts(Sender: string; var Cancel: Boolean);
const f = 'C:\data\file.tar.gz';
begin
  ShowMessage(ExtractFilePath(f));
  ShowMessage(ExtractFileDir(f));
  ShowMessage(ExtractFileDrive(f));
  ShowMessage(ExtractFileName(f));
  ShowMessage(ExtractFileExt(f));
  ShowMessage(ChangeFileExt(f, '.zip'));
  ShowMessage(ExtractFilePath('/srv/x/y.txt') + ' ' + ExtractFileDir('/srv/x/') + ' ' + ExtractFileDrive('\\host\share\dir\f.txt'));
  ShowMessage('''' + ExtractFileExt('/srv/x.d/noext') + ''' ''' + ExtractFileDrive('/srv/x') + '''');
end;

// expect: exists True False True False
// expect: copy True, again refused False, overwrite True: alpha
// expect: rename True True False, onto an existing name False
// expect: delete True False, a folder is no file False
// expect: create True False, force True, remove True False
procedure FileOperations(Sender: string; var Cancel: Boolean);
begin
  ShowMessage('exists ' + BoolToStr(FileExists('{tmp}\a.txt'), True) + ' ' + BoolToStr(FileExists('{tmp}\sub'), True) + ' '
    + BoolToStr(DirectoryExists('{tmp}\sub\deep'), True) + ' ' + BoolToStr(DirectoryExists('{tmp}\a.txt'), True));
  ShowMessage('copy ' + BoolToStr(CopyFile('{tmp}\a.txt', '{tmp}\copy.txt'), True)
    + ', again refused ' + BoolToStr(CopyFile('{tmp}\a.txt', '{tmp}\copy.txt', True), True)
    + ', overwrite ' + BoolToStr(CopyFile('{tmp}\a.txt', '{tmp}\copy.txt', False), True) + ': ' + Trim(ReadBack('{tmp}/copy.txt')));
  ShowMessage('rename ' + BoolToStr(RenameFile('{tmp}\copy.txt', '{tmp}\moved.txt'), True) + ' '
    + BoolToStr(FileExists('{tmp}/moved.txt'), True) + ' ' + BoolToStr(FileExists('{tmp}/copy.txt'), True)
    + ', onto an existing name ' + BoolToStr(RenameFile('{tmp}\moved.txt', '{tmp}\a.txt'), True));
  ShowMessage('delete ' + BoolToStr(DeleteFile('{tmp}\moved.txt'), True) + ' ' + BoolToStr(DeleteFile('{tmp}\moved.txt'), True)
    + ', a folder is no file ' + BoolToStr(DeleteFile('{tmp}\sub'), True));
  ShowMessage('create ' + BoolToStr(CreateDir('{tmp}\made'), True) + ' ' + BoolToStr(CreateDir('{tmp}\x\y'), True)
    + ', force ' + BoolToStr(ForceDirectories('{tmp}\x\y\z'), True)
    + ', remove ' + BoolToStr(RemoveDir('{tmp}\made'), True) + ' ' + BoolToStr(RemoveDir('{tmp}\x'), True));
end;

// expect: copied gamma|delta
// expect: into itself: Cannot copy the folder "{tmp}/sub" into itself ("{tmp}/sub/deep/again")
// expect: moved True False delta
procedure FolderTrees(Sender: string; var Cancel: Boolean);
begin
  DirectoryCopy('{tmp}\sub', '{tmp}\copy');
  ShowMessage('copied ' + Trim(ReadBack('{tmp}/copy/c.txt')) + '|' + Trim(ReadBack('{tmp}/copy/deep/d.txt')));
  try
    DirectoryCopy('{tmp}\sub', '{tmp}\sub\deep\again');
  except
    ShowMessage('into itself: ' + ExceptionMessage);
  end;
  DirectoryMove('{tmp}\copy', '{tmp}\moved\here');
  ShowMessage('moved ' + BoolToStr(DirectoryExists('{tmp}\moved\here\deep'), True) + ' ' + BoolToStr(DirectoryExists('{tmp}\copy'), True)
    + ' ' + Trim(ReadBack('{tmp}/moved/here/deep/d.txt')));
end;

// expect: lines 2
procedure WriteTwoLines(Sender: string; var Cancel: Boolean);
var sl: TStringList;
begin
  WriteLnToFile('{tmp}\log.txt', 'first café');
  WriteLnToFile('{tmp}/log.txt', 'second');
  sl := TStringList.Create;
  sl.LoadFromFile('{tmp}/log.txt');
  ShowMessage('lines ' + IntToStr(sl.Count));
  sl.Free;
end;

// expect: round trip alpha|gamma|delta|0
// expect: one file alpha True
procedure Archives(Sender: string; var Cancel: Boolean);
begin
  CompressDirectory('{tmp}', '{tmp}/../tree.dll');
  DecompressFiles('{tmp}\..\tree.dll', '{tmp}\unpacked');
  ShowMessage('round trip ' + Trim(ReadBack('{tmp}/unpacked/a.txt')) + '|' + Trim(ReadBack('{tmp}/unpacked/sub/c.txt'))
    + '|' + Trim(ReadBack('{tmp}/unpacked/sub/deep/d.txt')) + '|' + IntToStr(Length(ReadBack('{tmp}/unpacked/b.dat'))));
  CompressFile('{tmp}\sub\..\a.txt', '{tmp}\..\one.dll');
  DecompressFiles('{tmp}/../one.dll', '{tmp}/single');
  ShowMessage('one file ' + Trim(ReadBack('{tmp}/single/a.txt')) + ' ' + BoolToStr(GetFilesList('{tmp}/single') = '{tmp}/single/a.txt', True));
end;

// expect: result 0 0
procedure OpenThroughTheShell(Sender: string; var Cancel: Boolean);
begin
  ShowMessage('result ' + VarToStr(OpenFile('{tmp}\a.txt')) + ' ' + VarToStr(OpenFile('{tmp}\a.txt', 'gedit')));
end;

// expect: picked True {tmp}/sub
// expect: cancelled False start
procedure PickFolder(Sender: string; var Cancel: Boolean);
var d: string; ok: Boolean;
begin
  d := 'start';
  ok := SelectDirectory('Pick', '', d, True);
  ShowMessage('picked ' + BoolToStr(ok, True) + ' ' + d);
  d := 'start';
  ok := SelectDirectory('Pick', '', d);
  ShowMessage('cancelled ' + BoolToStr(ok, True) + ' ' + d);
end;
