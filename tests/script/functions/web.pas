// The web functions against the test servers: plain HTTP, HTTPS with a trusted certificate,
// and HTTPS whose certificate no trusted CA signed.
var
  fields: TStringList;
  ok: Boolean;
begin
  // Space, "=" and "&", the ten kept characters, letters and digits, then other bytes.
  ShowMessage(HTTPEncode('a b=c&d') + ' ' + HTTPEncode('!$''()*-.@_') + ' ' + HTTPEncode('AZaz09') + ' ' +
              HTTPEncode('~/?#%+,;:"<>'));
  // expect: a+b%3Dc%26d !$'()*-.@_ AZaz09 %7E%2F%3F%23%25%2B%2C%3B%3A%22%3C%3E
  // The ANSI code page first (Windows-1252 here): a character outside it is a question mark.
  ShowMessage(HTTPEncode('é€Ж'));
  // expect: %E9%80%3F

  ShowMessage(HTTPGet('{HTTP}/text') + ' / ' + HTTPGet('{HTTPS}/text') + ' / ' + HTTPGet('{HTTP}/redirect'));
  // expect: Hello, web: Привет / Hello, web: Привет / Hello, web: Привет
  ShowMessage(HTTPGet('{HTTP}/cp1251'));
  // expect: Текст
  ShowMessage(HTTPGet('{HTTPS}/headers'));
  // expect: UA=Mozilla/5.0 (compatible; MSIE 9.0; Windows NT 6.1; WOW64; Trident/5.0; MAAU) AC=UTF-8
  ShowMessage(HTTPGet('{HTTP}/echo?q=' + HTTPEncode('a b=c&d é')));
  // expect: q=a+b%3Dc%26d+%E9 -> a b=c&d é
  // The client keeps cookies between requests.
  HTTPGet('{HTTP}/set-cookie');
  ShowMessage(HTTPGet('{HTTP}/cookie'));
  // expect: cookie=qx=42

  // Failures: a box, and an empty result.
  ShowMessage('[' + HTTPGet('{HTTP}/missing') + ']');
  // expect box: Error | HTTP/1.1 404 Not Found
  // expect: []
  ShowMessage('[' + HTTPGet('{UNTRUSTED}/text') + ']');
  // expect box: Error | ~certificate
  // expect: []
  // With EnableExeption the script gets the error and no box is shown.
  try
    HTTPGet('{HTTP}/missing', True);
    ShowMessage('not raised');
  except
    ShowMessage('raised: ' + ExceptionMessage);
  end;
  // expect: raised: HTTP/1.1 404 Not Found
  try
    HTTPGet('{UNTRUSTED}/text', True);
    ShowMessage('not raised');
  except
    if Pos('certificate', ExceptionMessage) > 0 then
      ShowMessage('raised: certificate refused');
  end;
  // expect: raised: certificate refused

  ShowMessage(BoolToStr(HTTPGetFile('{HTTPS}/text', '{TMP}page.txt'), True));
  // expect: True
  // expect file: page.txt | Hello, web: Привет
  // A download that breaks off leaves the existing file as it was, and no temporary file.
  ShowMessage(BoolToStr(HTTPGetFile('{HTTP}/text', '{TMP}keep.txt'), True) + ' ' +
              BoolToStr(HTTPGetFile('{HTTP}/truncated', '{TMP}keep.txt'), True));
  // expect box: Error | ~transfer closed
  // expect: True False
  // expect file: keep.txt | Hello, web: Привет
  ShowMessage(BoolToStr(HTTPGetFile('{HTTP}/missing', '{TMP}keep.txt'), True) + ' ' +
              BoolToStr(HTTPGetFile('{UNTRUSTED}/text', '{TMP}other.txt'), True));
  // expect box: Error | HTTP/1.1 404 Not Found
  // expect box: Error | ~certificate
  // expect: False False
  try
    HTTPGetFile('{HTTP}/missing', '{TMP}other.txt', True);
  except
    ShowMessage('raised: ' + ExceptionMessage);
  end;
  // expect: raised: HTTP/1.1 404 Not Found
  // expect files: page.txt, keep.txt

  // Form fields from the lines: name=value, encoded by the client.
  fields := TStringList.Create;
  fields.Add('name=Иван Петров');
  fields.Add('sum=1+2=3&4');
  fields.Add('flag');
  ShowMessage(HTTPPost('{HTTP}/form', fields));
  // expect: name=Иван Петров|sum=1+2=3&4|flag= (application/x-www-form-urlencoded)
  ShowMessage(HTTPPost('{HTTPS}/form', fields));
  // expect: name=Иван Петров|sum=1+2=3&4|flag= (application/x-www-form-urlencoded)
  // HTTPPost shows no box for its failures.
  ShowMessage('[' + HTTPPost('{HTTP}/missing', fields) + '][' + HTTPPost('{UNTRUSTED}/form', fields) + ']');
  // expect: [][]
  fields.Free;

  OpenURL('https://example.org/page?x=1');
  // expect opened: https://example.org/page?x=1
end.
