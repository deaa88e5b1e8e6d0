program control_case;
var i: Integer; c: Char;
function Classify(n: Integer): string;
begin
  case n of
    0: Result := 'zero';
    1..9: Result := 'digit';
    10, 20, 30: Result := 'round';
  else
    Result := 'other';
  end;
end;
begin
  for i := 0 to 12 do Write(Classify(i), ' ');
  WriteLn(Classify(20), ' ', Classify(-1));
  for c := 'a' to 'f' do
    case c of
      'a', 'e': Write('V');
      'b'..'d': Write('c');
    else
      Write('?');
    end;
  WriteLn;
end.
