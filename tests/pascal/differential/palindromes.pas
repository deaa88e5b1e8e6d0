program palindromes;
uses SysUtils;
function Reverse(const s: string): string;
var i: Integer;
begin
  Result := '';
  for i := Length(s) downto 1 do Result := Result + s[i];
end;
function IsPal(const s: string): Boolean;
var t: string; i: Integer;
begin
  t := '';
  for i := 1 to Length(s) do
    if s[i] <> ' ' then t := t + LowerCase(s[i]);
  Result := t = Reverse(t);
end;
const Words: array[0..3] of string = ('Level', 'Never odd or even', 'Pascal', 'a');
var i: Integer;
begin
  for i := 0 to 3 do WriteLn(Words[i], ': ', IsPal(Words[i]), ' ', Reverse(Words[i]));
end.
