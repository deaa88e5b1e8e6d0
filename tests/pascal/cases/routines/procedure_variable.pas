type TIntFunc = function(x: Integer): Integer;
function Double2(x: Integer): Integer; begin Result := x * 2; end;
function Square(x: Integer): Integer; begin Result := x * x; end;
var f: TIntFunc;
begin
  f := Double2;
  WriteLn(f(5));
  f := @Square;
  WriteLn(f(5), ' ', Assigned(f));
end.
// expect: 10
// expect: 25 TRUE
