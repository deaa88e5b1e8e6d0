program routines_nested;
function Sum(n: Integer): Integer;
var acc: Integer;
  procedure Add(k: Integer);
  begin
    acc := acc + k;
  end;
  procedure Loop;
  var i: Integer;
  begin
    for i := 1 to n do Add(i);
  end;
begin
  acc := 0;
  Loop;
  Result := acc;
end;
function Counter(start: Integer): Integer;
var c: Integer;
  function Next: Integer;
  begin
    c := c + 1;
    Result := c;
  end;
begin
  c := start;
  Next; Next;
  Result := Next;
end;
begin
  WriteLn(Sum(10), ' ', Counter(5));
end.
