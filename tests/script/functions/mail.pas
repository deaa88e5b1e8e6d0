// SendMail through the test SMTP server: STARTTLS, AUTH, UTF-8 subject and body, attachments.
var
  note: TStringList;
  ok: Boolean;
begin
  note := TStringList.Create;
  note.Add('attached text');
  note.SaveToFile('{TMP}note.txt');
  note.Free;
  // Two lines in FileName, one naming a missing file: one attachment. Addresses and subject
  // are trimmed, the body is kept as it is.
  ok := SendMail(' 127.0.0.1 ', 'mailer', 's3cret pass', {SMTP_PORT}, ' sender@example.test ', ' rcpt@example.test ',
                 ' Отчёт за март — 2026 ', 'Строка 1' + #13#10 + '  Line 2', '{TMP}note.txt' + #13#10 + '{TMP}missing.txt');
  ShowMessage(BoolToStr(ok, True));
  // expect: True
  // expect mail: from=sender@example.test to=rcpt@example.test user=mailer tls=True
  // expect mail: header from=sender@example.test to=rcpt@example.test
  // expect mail: subject=Отчёт за март — 2026
  // expect mail: body=Строка 1|  Line 2
  // expect mail: attachment=note.txt 15 attached text\r\n
  // No file at all: a single text part.
  ShowMessage(BoolToStr(SendMail('127.0.0.1', 'mailer', 's3cret pass', {SMTP_PORT}, 'a@example.test', 'b@example.test',
                                 'Plain subject', 'Short body'), True));
  // expect: True
  // expect mail: from=a@example.test to=b@example.test user=mailer tls=True
  // expect mail: header from=a@example.test to=b@example.test
  // expect mail: subject=Plain subject
  // expect mail: body=Short body

  // A refused login and an unreachable server: the box, and False.
  ShowMessage(BoolToStr(SendMail('127.0.0.1', 'mailer', 'wrong', {SMTP_PORT}, 'a@example.test', 'b@example.test',
                                 'x', 'y'), True));
  // expect box: Error | ~Login denied
  // expect: False
  ShowMessage(BoolToStr(SendMail('127.0.0.1', 'mailer', 's3cret pass', 1, 'a@example.test', 'b@example.test',
                                 'x', 'y'), True));
  // expect box: Error | ~127.0.0.1:1
  // expect: False
end.
