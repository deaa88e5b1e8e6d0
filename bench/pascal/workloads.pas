// The four benchmark workloads; the harness calls each procedure by name and times it.
// Each comes twice: with its variables local to the routine, and (the ...G form) with
// them as global variables of the program, as main-block code and event handlers use them.
var Check: Int64;
  GI, GP: Integer; GS: Int64; GStr, GLine, GRest, GF: String; GTotal: Double; GN: Int64;

function Fib(n: Integer): Integer;
begin
  if n < 2 then Result := n else Result := Fib(n - 1) + Fib(n - 2);
end;

procedure WorkFib;
begin
  Check := Fib(30);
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

procedure WorkFibG;
begin
  GI := 30;
  Check := Fib(GI);
end;

procedure WorkLoopG;
begin
  GS := 0;
  for GI := 1 to 10000000 do GS := GS + GI mod 7;
  Check := GS;
end;

procedure WorkAppendG;
begin
  GStr := '';
  for GI := 1 to 200000 do GStr := GStr + IntToStr(GI);
  Check := Length(GStr);
end;

procedure WorkCutG;
begin
  GTotal := 0;
  GN := 0;
  for GI := 1 to 200000 do
  begin
    GLine := 'abc,' + IntToStr(GI) + ',xyz,2.5,end';
    GRest := GLine;
    GP := Pos(',', GRest); GRest := Copy(GRest, GP + 1, Length(GRest));
    GP := Pos(',', GRest); GF := Copy(GRest, 1, GP - 1); GN := GN + StrToInt(GF); GRest := Copy(GRest, GP + 1, Length(GRest));
    GP := Pos(',', GRest); GRest := Copy(GRest, GP + 1, Length(GRest));
    GP := Pos(',', GRest); GF := Copy(GRest, 1, GP - 1); GTotal := GTotal + StrToFloat(GF);
  end;
  Check := GN + Round(GTotal);
end;

begin
end.
