begin
  // line comment
  { brace comment WriteLn('no'); }
  (* paren-star comment
     WriteLn('no'); *)
  WriteLn('yes'); {$R+} {$MODE DELPHI}
end.
// expect: yes
