var i: Integer; c: Char; s: String;
begin
  for i := 0 to 12 do
  begin
    case i of
      0: Write('zero ');
      1, 2, 3: Write('small ');
      4..9: Write('mid ');
    else
      Write('big ');
    end;
  end;
  WriteLn;
  c := 'k';
  case c of
    'a'..'f': WriteLn('low');
    'g'..'z': WriteLn('high');
  end;
  s := 'two';
  case s of
    'one': WriteLn(1);
    'two': WriteLn(2);
  end;
  if i > 5 then if i > 100 then WriteLn('huge') else WriteLn('dangling else binds inner');
end.
// expect: zero small small small mid mid mid mid mid mid big big big 
// expect: high
// expect: 2
// expect: dangling else binds inner
