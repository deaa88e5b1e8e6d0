// The system functions: names, the volume id, ticks, sounds, the clipboard and message boxes.
var
  t1, t2, span: Int64;
begin
  ShowMessage(GetUserName + ' ' + GetComputerName);
  // expect: {USER} {HOST}
  ShowMessage(GetHardDiskSerial('C'));
  // expect: {FSID}
  // Without an X11 desktop no layout can be switched.
  ShowMessage(BoolToStr(ChangeKeyboardLayout(25), True));
  // expect: False

  t1 := GetTickCount;
  Sleep(60);
  t2 := GetTickCount;
  span := t2 - t1;
  if span < 0 then
    span := span + 4294967296;
  if (span >= 60) and (span < 60000) then
    ShowMessage('ticks advance');
  // expect: ticks advance

  // 0 to 3 are the four system sounds; any other kind plays nothing.
  MessageBeep(5);
  MessageBeep(-1);
  MessageBeep(0);
  MessageBeep(3);
  Beep(440, 200);
  ShowMessage(BoolToStr(PlaySound('{TMP}ring.wav'), True) + ' ' + BoolToStr(PlaySound(''), True));
  // expect: True False
  // expect sound: system:0
  // expect sound: system:3
  // expect sound: tone:440:200
  // expect sound: {TMP}ring.wav

  ClipboardSet('Привет, clipboard');
  ShowMessage(ClipboardGet);
  // expect: Привет, clipboard
  // expect clipboard: Привет, clipboard

  // MB_YESNO or MB_ICONQUESTION: answered Yes (IDYES = 6).
  // answer: 4
  ShowMessage(IntToStr(MessageBox('Continue?', 'Ask', 4 or $20)));
  // expect box: Ask | Continue? | buttons=12 icon=4 timeout=0
  // expect: 6
  // MB_OKCANCEL or MB_ICONHAND, Cancel pressed (IDCANCEL = 2).
  // answer: 2
  ShowMessage(IntToStr(MessageBox('Stop?', 'Err', 1 or $10)));
  // expect box: Err | Stop? | buttons=3 icon=3 timeout=0
  // expect: 2
  // Nobody answers: the box closes itself and the answer is IDTIMEOUT.
  ShowMessage(IntToStr(MessageDlgTimeOut('Closing soon', 'Auto', 0, 1500)));
  // expect box: Auto | Closing soon | buttons=1 icon=0 timeout=1500
  // expect: 32000

  try
    ChartPreview(nil, nil);
  except
    ShowMessage(ExceptionMessage);
  end;
  // expect: ChartPreview is not available: this engine has no chart print preview
end.
