type TArr = array[0..2] of Integer;
var a, b: TArr;
procedure Modify(x: TArr); begin x[0] := 100; end;
procedure ModifyVar(var x: TArr); begin x[0] := 200; end;
begin
  a[0] := 1;
  b := a;
  b[0] := 2;
  Modify(a);
  WriteLn(a[0], ' ', b[0]);
  ModifyVar(a);
  WriteLn(a[0]);
end.
// expect: 1 2
// expect: 200
