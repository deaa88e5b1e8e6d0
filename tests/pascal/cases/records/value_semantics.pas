type
  TInner = record A: Integer; end;
  TRec = record Name: String; Inner: TInner; Tags: array[0..1] of String; end;
var r1, r2: TRec; list: array of TRec; i: Integer;
procedure Change(r: TRec); begin r.Name := 'changed'; end;
procedure ChangeVar(var r: TRec); begin r.Inner.A := 42; end;
begin
  r1.Name := 'one';
  r1.Inner.A := 1;
  r1.Tags[0] := 't0';
  r2 := r1;
  r2.Name := 'two';
  r2.Inner.A := 2;
  r2.Tags[0] := 'x';
  WriteLn(r1.Name, ' ', r1.Inner.A, ' ', r1.Tags[0], ' ', r2.Name, ' ', r2.Inner.A, ' ', r2.Tags[0]);
  Change(r1);
  ChangeVar(r1);
  WriteLn(r1.Name, ' ', r1.Inner.A);
  SetLength(list, 3);
  for i := 0 to 2 do
  begin
    list[i].Name := 'n' + IntToStr(i);
    list[i].Inner.A := i * 10;
  end;
  r2 := list[1];
  list[1].Name := 'mutated';
  WriteLn(list[2].Inner.A, ' ', r2.Name, ' ', list[1].Name);
end.
// expect: one 1 t0 two 2 x
// expect: one 42
// expect: 20 n1 mutated
