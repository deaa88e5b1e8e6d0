type
  T0 = record a: Integer; end;
  T1 = record a: T0; end; T2 = record a: T1; end; T3 = record a: T2; end; T4 = record a: T3; end;
  T5 = record a: T4; end; T6 = record a: T5; end; T7 = record a: T6; end; T8 = record a: T7; end;
  T9 = record a: T8; end; T10 = record a: T9; end; T11 = record a: T10; end; T12 = record a: T11; end;
  T13 = record a: T12; end; T14 = record a: T13; end; T15 = record a: T14; end; T16 = record a: T15; end;
  T17 = record a: T16; end; T18 = record a: T17; end; T19 = record a: T18; end; T20 = record a: T19; end;
  T21 = record a: T20; end; T22 = record a: T21; end; T23 = record a: T22; end; T24 = record a: T23; end;
  T25 = record a: T24; end; T26 = record a: T25; end; T27 = record a: T26; end; T28 = record a: T27; end;
  T29 = record a: T28; end; T30 = record a: T29; end; T31 = record a: T30; end; T32 = record a: T31; end;
  U1 = array[0..1] of T32; U2 = array[0..1] of U1; U3 = array[0..1] of U2; U4 = array[0..1] of U3;
  U5 = array[0..1] of U4; U6 = array[0..1] of U5; U7 = array[0..1] of U6; U8 = array[0..1] of U7;
  V1 = record a: U8; end; V2 = record a: V1; end; V3 = record a: V2; end; V4 = record a: V3; end;
  V5 = record a: V4; end; V6 = record a: V5; end; V7 = record a: V6; end; V8 = record a: V7; end;
  V9 = record a: V8; end; V10 = record a: V9; end; V11 = record a: V10; end; V12 = record a: V11; end;
  V13 = record a: V12; end; V14 = record a: V13; end; V15 = record a: V14; end; V16 = record a: V15; end;
  V17 = record a: V16; end; V18 = record a: V17; end; V19 = record a: V18; end; V20 = record a: V19; end;
  V21 = record a: V20; end; V22 = record a: V21; end; V23 = record a: V22; end; V24 = record a: V23; end;
  V25 = record a: V24; end;
begin
end.
// expect error line 18
// expect error: nested too deeply
