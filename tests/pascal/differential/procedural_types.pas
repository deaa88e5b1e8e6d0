program procedural_types;
type TOp = function(a, b: Integer): Integer;
function AddOp(a, b: Integer): Integer; begin Result := a + b; end;
function MulOp(a, b: Integer): Integer; begin Result := a * b; end;
function Apply(f: TOp; a, b: Integer): Integer; begin Result := f(a, b); end;
var op: TOp;
begin
  op := @AddOp;
  WriteLn(op(2, 3), ' ', Apply(@MulOp, 4, 5), ' ', Assigned(op));
end.
