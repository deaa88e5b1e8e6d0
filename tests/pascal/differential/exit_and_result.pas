program exit_and_result;
function FirstNeg(const a: array of Integer): Integer;
var i: Integer;
begin
  for i := 0 to High(a) do
    if a[i] < 0 then begin Result := i; Exit; end;
  Result := -1;
end;
function Classify(x: Integer): string;
begin
  if x > 0 then Exit('pos');
  if x < 0 then Exit('neg');
  Result := 'zero';
end;
begin
  WriteLn(FirstNeg([3, 4, -1, 5]), ' ', FirstNeg([1, 2]));
  WriteLn(Classify(5), ' ', Classify(-5), ' ', Classify(0));
end.
