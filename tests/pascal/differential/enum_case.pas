program enum_case;
type TState = (sIdle, sRunning, sPaused, sStopped);
function Describe(s: TState): string;
begin
  case s of
    sIdle: Result := 'idle';
    sRunning, sPaused: Result := 'active';
  else
    Result := 'done';
  end;
end;
function NextState(s: TState): TState;
begin
  if s = High(TState) then Result := Low(TState) else Result := Succ(s);
end;
var s: TState; i: Integer;
begin
  s := sIdle;
  for i := 1 to 6 do
  begin
    Write(Ord(s), '=', Describe(s), ' ');
    s := NextState(s);
  end;
  WriteLn;
  WriteLn(Ord(Pred(sStopped)), ' ', sRunning < sPaused, ' ', Ord(High(TState)) - Ord(Low(TState)));
end.
