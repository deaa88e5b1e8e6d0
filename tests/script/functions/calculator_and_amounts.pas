// Calculator sees the running script's globals and routines; the amounts in words as the
// script calls them, defaults and errors included.
var
  Base, Rate: Integer;

function Twice(x: Integer): Integer;
begin
  Result := 2 * x;
end;

begin
  Base := 20;
  Rate := 3;
  ShowMessage(VarToStr(Calculator('1 + 2 * 3')) + ' ' + VarToStr(Calculator('Base + Twice(Rate)')) + ' ' +
              VarToStr(Calculator('UpperCase(''ab'') + IntToHex(255, 4)')));
  // expect: 7 26 AB00FF
  // A compile error comes back as its text, not as an error.
  ShowMessage(VarToStr(Calculator('1 +')));
  // expect: Expression expected but ';' found
  ShowMessage(VarToStr(Calculator('NoSuchName * 2')));
  // expect: Undeclared identifier: 'NoSuchName'
  // An error while it runs reaches the script.
  try
    Calculator('Base div (Base - 20)');
  except
    ShowMessage('caught: ' + ExceptionMessage);
  end;
  // expect: caught: Division by zero

  ShowMessage(ToWords(1234.5));
  // expect: One thousand two hundred thirty four dollars and 50 cents
  ShowMessage(ToWords(0.999));
  // expect: Null dollar and 00 cents
  ShowMessage(ToWords(3.07, 'usd', 2, True) + ' / ' + ToWords(1.5, 'rub'));
  // expect: Three dollars and 07/100 cents / One ruble and 50 kopek
  ShowMessage(ToWordsRu(2.01) + ' / ' + ToWordsRu(1000, 'usd', 0));
  // expect: Два рубля и 01 коп. / Одна тысяча долларов
  try
    ToWordsRu(-5);
  except
    ShowMessage(ReplaceStr(ExceptionMessage, #13, '|'));
  end;
  // expect: Ошибка преобразования строки в число:|          -5в позиции 11.
end.
