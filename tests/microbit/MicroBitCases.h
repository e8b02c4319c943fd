// The converter's cases, program and JavaScript line by line, shared by the conversion tests and
// the check of the JavaScript against the block editor's API declarations. A case is "whole" when
// its output is a complete program that the block editor accepts; the others are fragments (an
// open FOR header, a note name the table does not know) or kept as the board program wrote them.
#pragma once

namespace kwtest {

struct ConvertCase {
  const char* program;  // lines separated by " / "
  const char* output;   // lines separated by " / "; "" for no output
  bool whole = true;
};

inline constexpr ConvertCase kProgramCases[] = {
      {"10 A=1", "let A=0 / A=1"},
      {"10 FOR I=1 TO 5 / 20 LED 1:WAIT 30 / 30 NEXT", "for(let I=1; I<=5; I++) { / led.plot(0,0) / basic.pause(500) / }"},
      {"10 FOR I=0 TO 10 STEP 2 / 20 NEXT", "for(let I=0; I<=10; I+=2) { / }"},
      {"10 IF A=1 THEN LED 1 ELSE LED 0", "let A=0 / if(A==1 / ) { / led.plot(0,0) / } else { / led.unplot(0,0)}"},
      {"10 IF A=1 LED 1", "let A=0 / if(A==1 / ) { / led.plot(0,0)}"},
      {"10 IF A<B THEN LED 1", "let A=0 / let B=0 / if(A<B / ) { / led.plot(0,0)}"},
      {"10 IF A=1 THEN LED 1:WAIT 60", "let A=0 / if(A==1 / ) { / led.plot(0,0) / basic.pause(1000)}"},
      {"10 OUT 1,1", "pins.digitalWritePin(DigitalPin.P1,1)"},
      {"10 A=ANA(2)", "let A=0 / A=pins.analogReadPin(AnalogPin.P2)"},
      {"10 A=#FF", "let A=0 / A=255"},
      {"10 A=`101", "let A=0 / A=5"},
      {"10 PRINT A + 1", "let A=0 / basic.showNumber(A+1<<16>>16)"},
      {"10 PRINT \"HI\"", "basic.showString(\"HI\")"},
      {"10 GOTO 10", "", false},
      {"10 GOSUB @SUB / 20 @SUB / 30 LED 1 / 40 RETURN", "SUB() / function SUB() { / led.plot(0,0) / }"},
      {"10 OUT 1,Map(A,0,1023,0,1)", "let A=0 / pins.digitalWritePin(DigitalPin.P1,pins.map(A,0,1023,0,1))"},
      {"10 'note / 20", "", false},
      {"", "", false},
};

inline constexpr ConvertCase kStatementCases[] = {
      {"10 WAIT 60", "basic.pause(1000)"},
      {"10 WAIT 1", "basic.pause(16)"},
      {"10 WAIT 3", "basic.pause(50)"},
      {"10 WAIT N", "let N=0 / basic.pause(1000*(N)/60)"},
      {"10 LED 1", "led.plot(0,0)"},
      {"10 LOCATE 2,3", "", false},
      {"10 LOCATE 2,3 / 20 LED 0", "led.unplot(2,3)"},
      {"10 LED A", "let A=0 / led.unplot(0,0)"},
      {"10 PWM 2,90", "pins.servoWritePin(AnalogPin.P2,90)"},
      {"10 TEMPO 120", "music.setTempo(120)"},
      {"10 CLS", "basic.clearScreen()"},
      {"10 BEEP", "music.ringTone(523)"},
      {"10 A=ABS(B)", "let A=0 / let B=0 / A=Math.abs(B)<<16>>16"},
      {"10 POKE 1,2", ""},
      {"10 PRINT LEN(\"AB\")", ""},
      {"10 LED PEEK(1)", "led.unplot(0,0)"},
      {"10 pinsSetPullup 0", "pins.setPull(DigitalPin.P0, PinPullMode.PullUp)"},
      {"10 pinsSetPullup P", "let P=0 / pins.setPull(P, PinPullMode.PullUp)", false},
      {"10 led 1", "led.plot(0,0)"},
};

inline constexpr ConvertCase kWordCases[] = {
      {"10 A=ACCEL_x", "let A=0 / A=input.acceleration(Dimension.X)"},
      {"10 A=mag_x+rot_pitch", "let A=0 / A=input.magneticForce(Dimension.X)+input.rotation(Rotation.Pitch)"},
      {"10 A=IsBtnAB", "let A=0 / A=(input.buttonIsPressed(Button.AB)?1:0)"},
      {"10 A=runningTimeMicros", "let A=0 / A=input.runningTimeMicros()"},
      // The device's readings are its own values: only the board's values in them wrap round.
      {"10 T=runningTime-S", "let S=0 / let T=0 / T=input.runningTime()-S"},
      {"10 T=runningTime-S*1000", "let S=0 / let T=0 / T=input.runningTime()-(S*1000<<16>>16)"},
      {"10 A=Brightness", "let A=0 / A=led.brightness()"},
      {"10 showIcon 40", "basic.showIcon(IconNames.Pitchfork)"},
      {"10 showIcon 41", "basic.showIcon(41)"},
      {"10 showIcon 29", "basic.showIcon(IconNames.EighthNote)"},
      {"10 showIcon \"EightNote\"", "basic.showIcon(IconNames.EighthNote)"},
      {"10 showArrow 2", "basic.showArrow(ArrowNames.East)"},
      {"10 RingTone \"c\"", "music.ringTone(262)"},
      {"10 RingTone \">A#\"", "music.ringTone(932)"},
      {"10 RingTone \"H\"", "music.ringTone(H)", false},
      {"10 RingTone \"<C#\"", "music.ringTone(139)"},
      {"10 PlayTone \"C\"", "music.playTone(262,C)", false},
      {"10 PlayTone \"C\",4", "music.playTone(262,music.beat(BeatFraction.Quarter))"},
      {"10 BeginMelody 1,2", "music.beginMelody(music.builtInMelody(Melodies.Entertainer),MelodyOptions.Forever)"},
      {"10 showLeds \"11111\"", "basic.showLeds('# # # # #')"},
      {"10 ledEnable", "led.enable(true)"},
      {"10 ledPlot 1,2", "led.plot(1,2)"},
      {"10 @btna / 20 LED 1 / 30 RETURN", "input.onButtonPressed(Button.A, () => { / led.plot(0,0) / })"},
      {"10 @Main / 20 @Shake", "function Main() { / } / input.onGesture(Gesture.Shake, () => { / })"},
      {"10 @Forever2", "function Forever2() { / }"},
};

inline constexpr ConvertCase kMendCases[] = {
      {"10 LET A,5", "let A=0 / A=5"},
      {"10 LET A=1", "let A=0 / A=1"},
      {"10 IF A=1 THEN GOTO 100", "let A=0 / if(A==1 / ) { / }"},
      {"10 @forever / 20 LED 1 / 30 GOTO @forever", "basic.forever(() => { / led.plot(0,0) / })"},
      {"10 GOSUB 100 / 20 @ButtonA / 30 LED 1 / 40 RETURN", "input.onButtonPressed(Button.A, () => { / led.plot(0,0) / })"},
      {"10 @ButtonA / 20 LED 1", "input.onButtonPressed(Button.A, () => { / led.plot(0,0) / })"},
      {"10 FOR I=1 TO 2 / 30 NEXT I", "for(let I=1; I<=2; I++) { / }"},
      {"10 FOR I=1 TO 2 / 30 NEXT I,J", "let J=0 / for(let I=1; I<=2; I++) { / }"},
      {"10 IF A<>B AND A>0 LED 1", "let A=0 / let B=0 / if(A!==B&&A>0 / ) { / led.plot(0,0)}"},
      {"10 IF A><B OR NOT A THEN LED 1", "let A=0 / let B=0 / if(A!==B||!A / ) { / led.plot(0,0)}"},
      {"10 A=B MOD 3", "let A=0 / let B=0 / A=B%3"},
      // "&" binds as "*" does: A=(1&B)=1.
      {"10 IF A=1 & B=1 THEN LED 1", "let A=0 / let B=0 / if((A==(1&B)?1:0)==1 / ) { / led.plot(0,0)}"},
      {"10 A=[1]+1", "let A=0"},
      {"10 BEEP 10", "music.ringTone(523)"},
      // Every block a line opens is closed at its end, one-line IFs inside one another too.
      {"20 IF A=1 THEN LED 1 ELSE IF A=2 THEN LED 0",
       "let A=0 / if(A==1 / ) { / led.plot(0,0) / } else { / if(A==2 / ) { / led.unplot(0,0)}}"},
      {"20 IF B>1 THEN IF C>5 THEN LED 1", "let B=0 / let C=0 / if(B>1 / ) { / if(C>5 / ) { / led.plot(0,0)}}"},
      {"20 IF A=1 THEN IF B=1 THEN LED 1 ELSE LED 0",
       "let A=0 / let B=0 / if(A==1 / ) { / if(B==1 / ) { / led.plot(0,0) / } else { / led.unplot(0,0)}}"},
      {"20 IF A=1 THEN IF B=1 THEN LED 1 / 30 LED 0", "let A=0 / let B=0 / if(A==1 / ) { / if(B==1 / ) { / led.plot(0,0)}} / led.unplot(0,0)"},
      {"10 IF A=1", "let A=0 / if(A==1 / ) { / }"},
      // The board divides whole numbers.
      {"10 C=A/2", "let A=0 / let C=0 / C=Math.idiv(A,2)"},
      {"10 PRINT A*B/2-C/(D+1)",
       "let A=0 / let B=0 / let C=0 / let D=0 / basic.showNumber(Math.idiv(A*B<<16>>16,2)-Math.idiv(C,(D+1)<<16>>16)<<16>>16)"},
      {"10 C=A/2/3", "let A=0 / let C=0 / C=Math.idiv(Math.idiv(A,2),3)"},
      {"10 C=-A/ABS(B)%3", "let A=0 / let B=0 / let C=0 / C=(Math.idiv(-A<<16>>16,Math.abs(B)<<16>>16)<<16>>16)%3"},
      {"10 C=(A+1)/B", "let A=0 / let B=0 / let C=0 / C=Math.idiv((A+1)<<16>>16,B)<<16>>16"},
      {"10 PRINT \"A/B\"", "basic.showString(\"A/B\")"},
      {"10 IF A/2=3 THEN LED 1", "let A=0 / if(Math.idiv(A,2)==3 / ) { / led.plot(0,0)}"},
      {"10 FOR I=A/2 TO B/2 STEP C/2 / 20 NEXT",
       "let A=0 / let B=0 / let C=0 / for(let I=Math.idiv(A,2); ; I=I+Math.idiv(C,2)<<16>>16) { / "
       "if(I==Math.idiv(B,2)||(Math.idiv(A,2)<=Math.idiv(B,2)?(I+Math.idiv(C,2)<<16>>16)>Math.idiv(B,2):(I+Math.idiv(C,2)<<16>>16)<Math.idiv(B,2))) break / }"},
      {"10 WAIT A/2", "let A=0 / basic.pause(1000*(Math.idiv(A,2))/60)"},
      {"10 PlayTone A/2,4", "let A=0 / music.playTone(Math.idiv(A,2),music.beat(BeatFraction.Quarter))"},
      // Characters the colouring leaves unmarked are no line ends: a last letter, a tab, ENTER.
      {"10 C=A-B", "let A=0 / let B=0 / let C=0 / C=A-B<<16>>16"},
      {"10 PRINT A\t+1", "let A=0 / basic.showNumber(A+1<<16>>16)"},
      {"10 A=BTN(ENTER) / 20 LED 1", "let A=0 / led.plot(0,0)"},
      // A parenthesis in a condition waits for its closing one before a statement can begin.
      {"10 IF (A+1)>5 THEN LED 1", "let A=0 / if(((A+1)<<16>>16)>5 / ) { / led.plot(0,0)}"},
      {"10 IF (A+1)>5 LED 1", "let A=0 / if(((A+1)<<16>>16)>5 / ) { / led.plot(0,0)}"},
      {"10 IF A=(B) THEN LED 1", "let A=0 / let B=0 / if(A==(B) / ) { / led.plot(0,0)}"},
      {"10 IF A>-(B) THEN LED 1", "let A=0 / let B=0 / if(A>(-(B)<<16>>16) / ) { / led.plot(0,0)}"},
      {"10 IF ABS(A-B)>1 LED 1", "let A=0 / let B=0 / if((Math.abs(A-B<<16>>16)<<16>>16)>1 / ) { / led.plot(0,0)}"},
      // Strings are whole, whatever they hold, and written as JavaScript reads them.
      {"10 PRINT \"it's\"", "basic.showString(\"it's\")"},
      {"10 PRINT \"REM\":LED 1", "basic.showString(\"REM\") / led.plot(0,0)"},
      {"10 PRINT \"A:B'C\" ' note", "basic.showString(\"A:B'C\")"},
      {"10 PRINT \"A\\B\"", "basic.showString(\"A\\\\B\")"},
      {"10 PRINT \"OPEN", "basic.showString(\"OPEN\")"},
      // Two signs in a row: an operator and a sign.
      {"10 A=A--3", "let A=0 / A=A- -3<<16>>16"},
      {"10 A=A- -3", "let A=0 / A=A- -3<<16>>16"},
      {"10 A=A+-3", "let A=0 / A=A+-3<<16>>16"},
      {"10 A=--3", "let A=0 / A=- -3"},
      // PRINT's items, its separators, and PRINT alone.
      {"10 PRINT A;B", "let A=0 / let B=0 / basic.showString(\"\"+(A)+(B))"},
      {"10 PRINT A,B", "let A=0 / let B=0 / basic.showString(\"\"+(A)+\" \"+(B))"},
      {"10 PRINT \"A=\";A+1", "let A=0 / basic.showString(\"A=\"+(A+1<<16>>16))"},
      {"10 PRINT A;", "let A=0 / basic.showString(\"\"+(A))"},
      {"10 PRINT", "basic.showString(\"\")"},
      {"10 ?", "basic.showString(\"\")"},
      {"10 PRINT CHR$(65,66)", "basic.showString(String.fromCharCode(65,66))"},
      {"10 IF A=1 THEN PRINT A;B ELSE PRINT", "let A=0 / let B=0 / if(A==1 / ) { / basic.showString(\"\"+(A)+(B)) / } else { / basic.showString(\"\")}"},
      // An ELSE belongs to the innermost IF; a further one is never reached on the board.
      {"20 IF A=1 THEN IF B=1 LED 1 ELSE LED 0 ELSE PRINT 9", "let A=0 / let B=0 / if(A==1 / ) { / if(B==1 / ) { / led.plot(0,0) / } else { / led.unplot(0,0) / }}"},
      {"20 IF A=1 THEN LED 1 ELSE LED 0 ELSE PRINT 9 / 30 CLS", "let A=0 / if(A==1 / ) { / led.plot(0,0) / } else { / led.unplot(0,0) / } / basic.clearScreen()"},
      {"20 LED 1 ELSE LED 0", "led.plot(0,0)"},
      // A loop inside a one-line IF that closes on its line.
      {"10 IF A=1 THEN FOR I=1 TO 3:LED 1:NEXT", "let A=0 / if(A==1 / ) { / for(let I=1; I<=3; I++) { / led.plot(0,0) / } / }"},
};

// FOR loops: the test follows the sign of the step, and a variable read outside its loops keeps
// the last value the loop gave it, as on the board. A step that may be 0, or that may carry the
// variable past 32767 or -32768 before its limit, ends the loop where the board's NEXT does: at the
// limit, or when the next value (in 16 bits) passes it in the direction from start to limit.
inline constexpr ConvertCase kLoopCases[] = {
      {"10 FOR I=3 TO 1 STEP -1 / 20 NEXT", "for(let I=3; I>=1; I+=-1) { / }"},
      {"10 FOR I=1 TO 1 STEP -1 / 20 NEXT", "for(let I=1; I>=1; I+=-1) { / }"},
      {"10 FOR I=5 TO N STEP -2 / 20 NEXT",
       "let N=0 / for(let I=5; ; I=I-2<<16>>16) { / if(I==N||(5<=N?(I-2<<16>>16)>N:(I-2<<16>>16)<N)) break / }"},
      {"10 FOR I=1 TO N STEP S / 20 NEXT",
       "let N=0 / let S=0 / for(let I=1; ; I=I+S<<16>>16) { / if(I==N||(1<=N?(I+S<<16>>16)>N:(I+S<<16>>16)<N)) break / }"},
      {"10 FOR I=1 TO 1 STEP 0:PRINT I:NEXT:PRINT \"E\"",
       "for(let I=1; ; ) { / basic.showNumber(I) / if(I>=1) break / } / basic.showString(\"E\")"},
      {"10 FOR I=5 TO 1 STEP 0 / 20 NEXT", "for(let I=5; ; ) { / if(I<=1) break / }"},
      {"10 FOR I=1 TO N STEP 0 / 20 NEXT", "let N=0 / for(let I=1; ; ) { / if(1<=N?I>=N:I<=N) break / }"},
      {"10 FOR I=32760 TO 32767 STEP 10 / 20 NEXT",
       "for(let I=32760; ; I=I+10<<16>>16) { / if(I==32767||(I+10<<16>>16)>32767) break / }"},
      {"10 FOR I=0 TO 32767 / 20 NEXT", "for(let I=0; I<=32767; I++) { / }"},
      {"10 FOR I=1 TO A|B / 20 NEXT", "let A=0 / let B=0 / for(let I=1; I<=(A|B); I++) { / }"},
      {"10 FOR I=1 TO 3 / 20 NEXT / 30 PRINT I", "let I=0 / for(I=1; I<=3; I++) { / } / I-=1 / basic.showNumber(I)"},
      {"10 FOR I=3 TO 1 STEP -2:NEXT:PRINT I", "let I=0 / for(I=3; I>=1; I+=-2) { / } / I+=2 / basic.showNumber(I)"},
      {"10 FOR I=1 TO 5 STEP S:NEXT:PRINT I",
       "let I=0 / let S=0 / for(I=1; ; I=I+S<<16>>16) { / if(I==5||(I+S<<16>>16)>5) break / } / basic.showNumber(I)"},
      {"10 I=7 / 20 FOR I=I TO 9:NEXT", "let I=0 / I=7 / for(I=I; I<=9; I++) { / } / I-=1"},
      {"10 FOR I=1 TO 2:GOSUB @P:NEXT / 20 @P / 30 PRINT I / 40 RETURN",
       "let I=0 / for(I=1; I<=2; I++) { / P() / } / I-=1 / function P() { / basic.showNumber(I) / }"},
      {"10 FOR I=1 TO 2 / 20 J=I / 30 NEXT / 40 PRINT J", "let J=0 / for(let I=1; I<=2; I++) { / J=I / } / basic.showNumber(J)"},
      // The last name of a text without a final line end is read as any other.
      {"10 FOR J=1 TO 2:NEXT / 20 PRINT 5+J",
       "let J=0 / for(J=1; J<=2; J++) { / } / J-=1 / basic.showNumber(5+J<<16>>16)"},
      {"10 FOR J=1 TO 2:NEXT / 20 A=J", "let A=0 / let J=0 / for(J=1; J<=2; J++) { / } / J-=1 / A=J"},
};

// A condition ends where a statement begins, another IF and a ":" included.
inline constexpr ConvertCase kConditionCases[] = {
      {"10 IF A=1 IF B=2 THEN LED 1", "let A=0 / let B=0 / if(A==1 / ) { / if(B==2 / ) { / led.plot(0,0)}}"},
      {"10 IF A IF B LED 1 ELSE LED 0", "let A=0 / let B=0 / if(A / ) { / if(B / ) { / led.plot(0,0) / } else { / led.unplot(0,0)}}"},
      {"10 IF A=1:LED 1", "let A=0 / if(A==1 / ) { / led.plot(0,0)}"},
      {"10 IF A=1 FOR I=1 TO 2:LED 1:NEXT", "let A=0 / if(A==1 / ) { / for(let I=1; I<=2; I++) { / led.plot(0,0) / } / }"},
      // A RETURN inside a one-line IF returns from the block, which goes on after the line.
      {"10 @S / 20 IF A=1 THEN RETURN ELSE LED 0:RETURN / 30 LED 1 / 40 RETURN",
       "let A=0 / function S() { / if(A==1 / ) { / return / } else { / led.unplot(0,0) / return} / led.plot(0,0) / }"},
};

// Values as the board computes them: its precedence, 1 and 0 for truth, RND, shifts.
inline constexpr ConvertCase kValueCases[] = {
      {"10 PRINT 1=1", "basic.showNumber((1==1?1:0))"},
      {"10 A=5 AND 6", "let A=0 / A=(5&&6?1:0)"},
      {"10 A=B OR C=1", "let A=0 / let B=0 / let C=0 / A=(B||C==1?1:0)"},
      {"10 PRINT 1+3&2", "basic.showNumber(1+(3&2))"},
      {"10 PRINT 5|3-1", "basic.showNumber((5|3)-1)"},
      {"10 PRINT A*B&C^A", "let A=0 / let B=0 / let C=0 / basic.showNumber((A*B&C^A)<<16>>16)"},
      {"10 PRINT A^B*C", "let A=0 / let B=0 / let C=0 / basic.showNumber((A^B)*C<<16>>16)"},
      {"10 B=A==2", "let A=0 / let B=0 / B=(A==2?1:0)"},
      {"10 B=A=2", "let A=0 / let B=0 / B=(A==2?1:0)"},
      {"10 PRINT 3>2>1", "basic.showNumber(((3>2?1:0)>1?1:0))"},
      {"10 PRINT !0", "basic.showNumber((!0?1:0))"},
      {"10 A=NOT B+1", "let A=0 / let B=0 / A=(!B?1:0)+1"},
      {"10 A=(B<>1)*2", "let A=0 / let B=0 / A=(B!==1?1:0)*2"},
      {"10 A=RND(10)", "let A=0 / A=randint(0,9)"},
      {"10 A=RND(0)", "let A=0 / A=0"},
      {"10 A=RND(B+1)", "let A=0 / let B=0 / A=((B+1<<16>>16)<1?0:randint(0,(B+1<<16>>16)-1))"},
      {"10 PRINT -1>>1", "basic.showNumber((-1&65535)>>1)"},
      {"10 A=B<<4", "let A=0 / let B=0 / A=B<<4<<16>>16"},
      {"10 A=B>>-2", "let A=0 / let B=0 / A=B<<2<<16>>16"},
      {"10 A=B<<16+C", "let A=0 / let B=0 / let C=0 / A=0+C"},
      {"10 A=B>>32", "let A=0 / let B=0 / A=B"},
      {"10 A=010", "let A=0 / A=10"},
      // An operator token that holds a word as well ("=NOT").
      {"10 A=5 / 20 D=NOT A:PRINT D", "let A=0 / let D=0 / A=5 / D=(!A?1:0) / basic.showNumber(D)"},
      {"10 IF A=1 AND B OR C THEN LED 1", "let A=0 / let B=0 / let C=0 / if(A==1&&B||C / ) { / led.plot(0,0)}"},
      {"10 IF A&1 THEN LED 1", "let A=0 / if(A&1 / ) { / led.plot(0,0)}"},
      {"10 IF IsBtnA THEN LED 1", "if(input.buttonIsPressed(Button.A) / ) { / led.plot(0,0)}"},
      {"10 A=Point(1,2) / 20 showNumber A", "let A=0 / A=(led.point(1,2)?1:0) / basic.showNumber(A)"},
      {"10 A=POINT(1,2)+ledPoint(0,0)", "let A=0 / A=(led.point(1,2)?1:0)+(led.point(0,0)?1:0)"},
      // The board counts in 16 bits: a value that may leave them wraps round where it is read,
      // and a literal above 32767 is the 16-bit value it stands for.
      {"10 PRINT 1000*1000/1000", "basic.showNumber(Math.idiv(1000*1000<<16>>16,1000))"},
      {"10 PRINT 2+3*4", "basic.showNumber(2+3*4)"},
      {"10 A=40000", "let A=0 / A=-25536"},
      {"10 A=#FFFF", "let A=0 / A=-1"},
      {"10 A=70000/7", "let A=0 / A=Math.idiv(4464,7)"},
      {"10 A=A+1", "let A=0 / A=A+1<<16>>16"},
      {"10 A=-B", "let A=0 / let B=0 / A=-B<<16>>16"},
      {"10 A=B&255", "let A=0 / let B=0 / A=B&255"},
      {"10 A=B/2+1", "let A=0 / let B=0 / A=Math.idiv(B,2)+1"},
      {"10 IF A*2>5 THEN LED 1", "let A=0 / if((A*2<<16>>16)>5 / ) { / led.plot(0,0)}"},
      {"10 IF A*2 THEN LED 1", "let A=0 / if(A*2<<16>>16 / ) { / led.plot(0,0)}"},
      {"10 A=B*C*D*E", "let A=0 / let B=0 / let C=0 / let D=0 / let E=0 / A=(B*C*D<<16>>16)*E<<16>>16"},
      {"10 A=(B+1)*2>>1", "let A=0 / let B=0 / A=((B+1)*2&65535)>>1"},
};

// Statements whose word has no micro:bit form are left out, and the note names their lines.
struct NotedCase {
  const char* program;
  const char* output;
  const char* notes;  // "line word" pairs separated by " / "
};

inline constexpr NotedCase kNotedCases[] = {
      {"10 PRINT 1:END:PRINT 2", "basic.showNumber(1) / basic.showNumber(2)", "10 END"},
      {"10 A=0 / 20 A=A+1:PRINT A / 40 IF A<3 GOTO 20",
       "let A=0 / A=0 / A=A+1<<16>>16 / basic.showNumber(A) / if(A<3 / ) { / }", "40 GOTO"},
      {"10 GOSUB 100 / 20 end / 100 LED 1", "led.plot(0,0)", "10 GOSUB / 20 end"},
      {"10 A=[1]+1", "let A=0", "10 [1]"},
      {"10 POKE 1,2 / 20 PRINT LEN(\"AB\")", "", "10 POKE / 20 LEN"},
      {"10 GOTO 10:GOTO 20", "", "10 GOTO"},
      {"10 LED 1", "led.plot(0,0)", ""},
};

// Programs whose blocks JavaScript cannot nest as the board runs them, or whose values it cannot
// give, and the line each names.
struct RefusedCase {
  const char* program;
  int reason;  // 0 FOR without NEXT, 1 NEXT without FOR, 2 a loop across a block, 3 a FOR the
               // board stops at, 4 a FOR header without a form, 5 an expression the board cannot
               // read, 6 a shift by a count that is no number
  const char* line;
};

inline constexpr RefusedCase kRefusedCases[] = {
      {"10 FOR I=1 TO 10", 0, "10"},
      {"10 FOR I=1 TO 10 / 20 FOR J=1 TO 2 / 30 NEXT J", 0, "10"},
      {"30 NEXT I,J", 1, "30"},
      {"10 FOR I=1 TO 2 / 20 NEXT / 30 NEXT", 1, "30"},
      {"10 IF A=1 THEN FOR I=1 TO 3 / 20 NEXT", 2, "10"},
      {"10 FOR I=1 TO 3 / 20 IF A=1 THEN NEXT", 2, "10"},
      {"10 FOR I=1 TO 3 / 20 @ButtonA / 30 NEXT", 2, "10"},
      {"10 @S / 20 FOR I=1 TO 3 / 30 RETURN / 40 NEXT", 2, "20"},
      {"LED 1 / NEXT", 1, "2"},
      {"10 FOR I=3 TO 1 / 20 NEXT", 3, "10"},
      {"10 LED 1 / 20 FOR I=1 TO 3 STEP -1:NEXT", 3, "20"},
      {"10 FOR I=1 TO LEN(A) / 20 NEXT", 4, "10"},
      {"10 FOR I=1 / 20 NEXT", 4, "10"},
      {"10 A=(1", 5, "10"},
      {"10 PRINT 1 / 20 IF A>>B THEN LED 1", 6, "20"},
      // The board leaves the loop when the IF is false, whatever the IF's condition.
      {"10 FOR I=1 TO 3:IF BTN() THEN LED 1:NEXT", 2, "10"},
      {"10 FOR I=1 TO 3 / 20 IF INKEY() THEN FOR J=1 TO 2:NEXT:NEXT", 2, "10"},
};

}  // namespace kwtest
