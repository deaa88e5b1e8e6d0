// The four benchmark workloads; the harness calls each procedure by name and times it.
var Check: Int64;

function Fib(n: Integer): Integer;
begin
  if n < 2 then Result := n else Result := Fib(n - 1) + Fib(n - 2);
end;

procedure WorkFib;
begin
  Check := Fib(27);
end;

procedure WorkLoop;
var i: Integer; s: Int64;
begin
  s := 0;
  for i := 1 to 10000000 do s := s + i mod 7;
  Check := s;
end;

procedure WorkAppend;
var i: Integer; s: String;
begin
  s := '';
  for i := 1 to 200000 do s := s + IntToStr(i);
  Check := Length(s);
end;

procedure WorkCut;
var i, p: Integer; line, rest, f: String; total: Double; n: Int64;
begin
  total := 0;
  n := 0;
  for i := 1 to 200000 do
  begin
    line := 'abc,' + IntToStr(i) + ',xyz,2.5,end';
    rest := line;
    p := Pos(',', rest); rest := Copy(rest, p + 1, Length(rest));
    p := Pos(',', rest); f := Copy(rest, 1, p - 1); n := n + StrToInt(f); rest := Copy(rest, p + 1, Length(rest));
    p := Pos(',', rest); rest := Copy(rest, p + 1, Length(rest));
    p := Pos(',', rest); f := Copy(rest, 1, p - 1); total := total + StrToFloat(f);
  end;
  Check := n + Round(total);
end;

begin
end.
