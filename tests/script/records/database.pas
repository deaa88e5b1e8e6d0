// Database and record functions. Each procedure is one case, run by a click on btnGo with
// the procedure as its dbOnClick handler. Above it:
//   // expect: TEXT           one ShowMessage text, in order (sqlite:/mysql: for one dialect)
//   // answer: yes|no         the answer to the next Yes/No box
//   // box: TEXT              an "Error" box with that text ("\r" stands for a carriage return,
//                             {error:SQL} for the database's own message about SQL)
// The tables (tables.ini of the runner): cities(id, name), people(id, name, id_cities,
// amount, born, doc, doc_filename) holding Ann (1), Bob (2) and Cid (3).

// expect: empty 0
procedure UpdateGivesEmpty(Sender: string; var Cancel: Boolean);
var v: Variant;
begin
  v := SQLExecute('UPDATE people SET amount = amount WHERE id = 1');
  ShowMessage('empty ' + IntToStr(VarType(v)));
end;

// expect: empty 0
procedure EmptySelectGivesEmpty(Sender: string; var Cancel: Boolean);
var v: Variant;
begin
  v := SQLExecute('SELECT name FROM people WHERE id = -5');
  ShowMessage('empty ' + IntToStr(VarType(v)));
end;

// expect: 3
// expect: Bob
// expect: null True
procedure SelectGivesFirstValue(Sender: string; var Cancel: Boolean);
begin
  ShowMessage(VarToStr(SQLExecute('SELECT count(*) FROM people')));
  ShowMessage(SQLExecute('SELECT name FROM people WHERE id > 1 ORDER BY id'));
  ShowMessage('null ' + BoolToStr(VarIsNull(SQLExecute('SELECT born FROM people WHERE id = 3')), True));
end;

// answer: yes
// box: Error message: \r{error:SELEC name FRM people}\r\rScript: \rSQLExecute\r\rDisplay the SQL query for debugging?
// expect: SELEC name FRM people
// expect: went on 0
procedure SyntaxErrorAnsweredYes(Sender: string; var Cancel: Boolean);
var v: Variant;
begin
  v := SQLExecute('SELEC name FRM people');
  ShowMessage('went on ' + IntToStr(VarType(v)));
end;

// answer: no
// box: Error message: \r{error:SELEC name FRM people}\r\rScript: \rSQLExecute\r\rDisplay the SQL query for debugging?
// expect: went on 0
procedure SyntaxErrorAnsweredNo(Sender: string; var Cancel: Boolean);
var v: Variant;
begin
  v := SQLExecute('SELEC name FRM people');
  ShowMessage('went on ' + IntToStr(VarType(v)));
end;

// expect: Ann 10.5;Bob 20.25;Cid 0; sum 30.75 fields 3
procedure QueryWalksTheRows(Sender: string; var Cancel: Boolean);
var ds: TDataSet; s: string; sum: Double; r: Integer;
begin
  r := SQLQuery('SELECT name, amount, id FROM people ORDER BY id', ds);
  while not ds.Eof do
  begin
    s := s + ds.FieldByName('NAME').AsString + ' ' + FloatToStr(ds.FieldByName('amount').AsFloat) + ';';
    sum := sum + ds.Fields[1].AsFloat;
    ds.Next;
  end;
  ShowMessage(s + ' sum ' + FloatToStr(sum) + ' fields ' + IntToStr(ds.FieldCount + r));
  ds.Free;
end;

// expect: kept True
// expect: Zed
procedure QueryOfAnUpdateKeepsResults(Sender: string; var Cancel: Boolean);
var ds: TDataSet;
begin
  ds := nil;
  SQLQuery('UPDATE people SET name = ''Zed'' WHERE id = 3', ds);
  ShowMessage('kept ' + BoolToStr(ds = nil, True));
  ShowMessage(SQLExecute('SELECT name FROM people WHERE id = 3'));
  SQLExecute('UPDATE people SET name = ''Cid'' WHERE id = 3');
end;

// answer: no
// box: Error message: \r{error:SELECT * FROM no_such_table}\r\rScript: \rSQLQuery\r\rDisplay the SQL query for debugging?
// expect: still nil True
procedure QueryErrorKeepsResults(Sender: string; var Cancel: Boolean);
var ds: TDataSet;
begin
  ds := nil;
  SQLQuery('SELECT * FROM no_such_table', ds);
  ShowMessage('still nil ' + BoolToStr(ds = nil, True));
end;

// expect: empty result True
// expect: missing field: Field 'nope' not found
// expect: freed: The data set has been freed or is not a result set
procedure QueryEdges(Sender: string; var Cancel: Boolean);
var ds: TDataSet;
begin
  SQLQuery('SELECT name FROM people WHERE id < 0', ds);
  ShowMessage('empty result ' + BoolToStr(ds.Eof, True));
  try
    ds.FieldByName('nope');
  except
    ShowMessage('missing field: ' + ExceptionMessage);
  end;
  ds.Free;
  try
    if ds.Eof then ShowMessage('not reached');
  except
    ShowMessage('freed: ' + ExceptionMessage);
  end;
end;

// expect: inserted True
// expect sqlite: changes 2
// expect mysql: changes 0
procedure InsertIdAndChanges(Sender: string; var Cancel: Boolean);
var before, id: Integer;
begin
  before := Total_changes;
  SQLExecute('INSERT INTO cities (name) VALUES (''Odesa'')');
  id := Last_Insert_id;
  ShowMessage('inserted ' + BoolToStr(SQLExecute('SELECT name FROM cities WHERE id = ' + IntToStr(id)) = 'Odesa', True));
  SQLExecute('DELETE FROM cities WHERE id = ' + IntToStr(id));
  // A MySQL project's statements go to the server: the SQLite connection sees none of them.
  ShowMessage('changes ' + IntToStr(Total_changes - before));
end;

// expect sqlite: O''Brien \ "q"
// expect mysql: O''Brien \\ \"q\"
procedure EscapePerDialect(Sender: string; var Cancel: Boolean);
begin
  ShowMessage(escape_special_characters('O''Brien \ "q"'));
end;

// expect: 2024-02-29 13:45:10.250
// expect: 2024-03-01 00:00:00.000
// expect: 1999-12-31 23:59:00.000
// expect: EConvertError: '2024-13-01' is not a valid date and time
// expect: EConvertError: '31.12.2024' is not a valid date and time
procedure SqlDates(Sender: string; var Cancel: Boolean);
procedure Show1(const s: string);
begin
  try
    ShowMessage(FormatDateTime('yyyy-mm-dd hh:nn:ss.zzz', SQLDateTimeToDateTime(s)));
  except
    on E: Exception do ShowMessage(E.ClassName + ': ' + E.Message);
  end;
end;
begin
  Show1('2024-02-29 13:45:10.250');
  Show1('2024-03-01');
  Show1('1999-12-31 23:59');
  Show1('2024-13-01');
  Show1('31.12.2024');
end;

function ReadBack(const f: string): string;
var sl: TStringList;
begin
  sl := TStringList.Create;
  try
    sl.LoadFromFile(f);
    Result := Trim(sl.Text);
  finally
    sl.Free;
  end;
end;

// expect: written ann.txt PDF1
// expect: only the name escape.txt x
// expect: missing id ''
// expect: empty name ''
procedure SavedFiles(Sender: string; var Cancel: Boolean);
var f: string;
begin
  f := SaveFileFromDataBase('people', 'doc', 1);
  ShowMessage('written ' + ExtractFileName(f) + ' ' + ReadBack(f));
  f := SaveFileFromDataBase('people', 'doc', 2);
  ShowMessage('only the name ' + ExtractFileName(f) + ' ' + ReadBack(f));
  ShowMessage('missing id ''' + SaveFileFromDataBase('people', 'doc', 99) + '''');
  ShowMessage('empty name ''' + SaveFileFromDataBase('people', 'doc', 3) + '''');
end;
