program queue_records;
type
  TJob = record Id: Integer; Name: string; Cost: Double; end;
  TQueue = record Items: array of TJob; Head, Count: Integer; end;
procedure Push(var q: TQueue; id: Integer; const name: string; cost: Double);
begin
  if q.Count = Length(q.Items) then SetLength(q.Items, q.Count * 2 + 1);
  q.Items[q.Count].Id := id;
  q.Items[q.Count].Name := name;
  q.Items[q.Count].Cost := cost;
  Inc(q.Count);
end;
function Pop(var q: TQueue): TJob;
begin
  Result := q.Items[q.Head];
  Inc(q.Head);
end;
var q: TQueue; j: TJob; total: Double; i: Integer;
begin
  q.Head := 0; q.Count := 0;
  for i := 1 to 5 do Push(q, i, 'job' + Chr(Ord('A') + i), i * 1.5);
  total := 0;
  while q.Head < q.Count do
  begin
    j := Pop(q);
    total := total + j.Cost;
    Write(j.Id, ':', j.Name, ' ');
  end;
  WriteLn;
  WriteLn(total:0:2, ' ', Length(q.Items));
end.
