// The converter with the real tokeniser in front: whole programs, single statements, extension
// words, labels and the mended cases, each compared with its JavaScript line by line.
#include "MicroBitTestUtil.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

using kwtest::js;

namespace {

struct Case {
  const char* program;  // lines separated by " / "
  const char* output;   // lines separated by " / "; "" for no output
};

QString program(const char* text) { return QString::fromUtf8(text).replace(QStringLiteral(" / "), QStringLiteral("\n")) + u'\n'; }

QString lines(const char* text) {
  const QString t = QString::fromUtf8(text);
  return t.isEmpty() ? QString() : t.split(QStringLiteral(" / ")).join(u'\n') + u'\n';
}

void runTable(std::initializer_list<Case> cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    EXPECT_EQ(js(program(c.program)).toStdString(), lines(c.output).toStdString());
  }
}

}  // namespace

TEST(MicroBitConvert, Programs) {
  runTable({
      {"10 A=1", "let A=0 / A=1"},
      {"10 FOR I=1 TO 5 / 20 LED 1:WAIT 30 / 30 NEXT", "for(let I=1; I<=5; I++) { / led.plot(0,0) / basic.pause(500) / }"},
      {"10 FOR I=0 TO 10 STEP 2", "for(let I=0; I<=10; I+=2) {"},
      {"10 IF A=1 THEN LED 1 ELSE LED 0", "let A=0 / if(A==1 / ) { / led.plot(0,0) / } else { / led.unplot(0,0)}"},
      {"10 IF A=1 LED 1", "let A=0 / if(A==1 / ) { / led.plot(0,0)}"},
      {"10 IF A<B THEN LED 1", "let A=0 / let B=0 / if(A<B / ) { / led.plot(0,0)}"},
      {"10 IF A=1 THEN LED 1:WAIT 60", "let A=0 / if(A==1 / ) { / led.plot(0,0) / basic.pause(1000)}"},
      {"10 OUT 1,1", "pins.digitalWritePin(DigitalPin.P1,1)"},
      {"10 A=ANA(2)", "let A=0 / A=pins.analogReadPin(AnalogPin.P2)"},
      {"10 A=#FF", "let A=0 / A=255"},
      {"10 A=`101", "let A=0 / A=5"},
      {"10 PRINT A + 1", "let A=0 / basic.showNumber(A+1)"},
      {"10 PRINT \"HI\"", "basic.showString(\"HI\")"},
      {"10 GOTO 10", ""},
      {"10 GOSUB @SUB / 20 @SUB / 30 LED 1 / 40 RETURN", "SUB() / function SUB() { / led.plot(0,0) / }"},
      {"10 OUT 1,Map(A,0,1023,0,1)", "let A=0 / pins.digitalWritePin(DigitalPin.P1,pins.map(A,0,1023,0,1))"},
      {"10 'note / 20", ""},
      {"", ""},
  });
}

TEST(MicroBitConvert, Statements) {
  runTable({
      {"10 WAIT 60", "basic.pause(1000)"},
      {"10 WAIT 1", "basic.pause(16)"},
      {"10 WAIT 3", "basic.pause(50)"},
      {"10 WAIT N", "let N=0 / basic.pause(1000*(N)/60)"},
      {"10 LED 1", "led.plot(0,0)"},
      {"10 LOCATE 2,3", ""},
      {"10 LOCATE 2,3 / 20 LED 0", "led.unplot(2,3)"},
      {"10 LED A", "let A=0 / led.unplot(0,0)"},
      {"10 PWM 2,90", "pins.servoWritePin(AnalogPin.P2,90)"},
      {"10 TEMPO 120", "music.setTempo(120)"},
      {"10 CLS", "basic.clearScreen()"},
      {"10 BEEP", "music.ringTone(523)"},
      {"10 A=ABS(B)", "let A=0 / let B=0 / A=Math.abs(B)"},
      {"10 POKE 1,2", ""},
      {"10 PRINT LEN(\"AB\")", ""},
      {"10 LED PEEK(1)", "led.unplot(0,0)"},
      {"10 pinsSetPullup 0", "pins.setPull(DigitalPin.P0, PinPullMode.PullUp)"},
      {"10 pinsSetPullup P", "let P=0 / pins.setPull(P, PinPullMode.PullUp)"},
      {"10 led 1", "led.plot(0,0)"},
  });
}

TEST(MicroBitConvert, ExtensionWordsAndLabels) {
  runTable({
      {"10 A=ACCEL_x", "let A=0 / A=input.acceleration(Dimension.X)"},
      {"10 A=mag_x+rot_pitch", "let A=0 / A=input.magneticForce(Dimension.X)+input.rotation(Rotation.Pitch)"},
      {"10 A=IsBtnAB", "let A=0 / A=input.buttonIsPressed(Button.AB)"},
      {"10 A=runningTimeMicros", "let A=0 / A=input.runningTimeMicros()"},
      {"10 A=Brightness", "let A=0 / A=led.brightness()"},
      {"10 showIcon 40", "basic.showIcon(IconNames.Pitchfork)"},
      {"10 showIcon 41", "basic.showIcon(41)"},
      {"10 showIcon 29", "basic.showIcon(IconNames.EighthNote)"},
      {"10 showIcon \"EightNote\"", "basic.showIcon(IconNames.EighthNote)"},
      {"10 showArrow 2", "basic.showArrow(ArrowNames.East)"},
      {"10 RingTone \"c\"", "music.ringTone(262)"},
      {"10 RingTone \">A#\"", "music.ringTone(932)"},
      {"10 RingTone \"H\"", "music.ringTone(H)"},
      {"10 RingTone \"<C#\"", "music.ringTone(139)"},
      {"10 PlayTone \"C\"", "music.playTone(262,C)"},
      {"10 PlayTone \"C\",4", "music.playTone(262,music.beat(BeatFraction.Quarter))"},
      {"10 BeginMelody 1,2", "music.beginMelody(music.builtInMelody(Melodies.Entertainer),MelodyOptions.Forever)"},
      {"10 showLeds \"11111\"", "basic.showLeds('# # # # #')"},
      {"10 ledEnable", "led.enable(true)"},
      {"10 ledPlot 1,2", "led.plot(1,2)"},
      {"10 @btna / 20 LED 1 / 30 RETURN", "input.onButtonPressed(Button.A, () => { / led.plot(0,0) / })"},
      {"10 @Main / 20 @Shake", "function Main() { / } / input.onGesture(Gesture.Shake, () => { / })"},
      {"10 @Forever2", "function Forever2() { / }"},
  });
}

TEST(MicroBitConvert, LabelOpenersTable) {
  const char* const labels[][2] = {
      {"@ButtonB", "input.onButtonPressed(Button.B, () => {"},
      {"@BtnAB", "input.onButtonPressed(Button.AB, () => {"},
      {"@Tch1", "input.onPinPressed(TouchPin.P1, () => {"},
      {"@ReleasedPin2", "input.onPinReleased(TouchPin.P2, () => {"},
      {"@PlsH0", "pins.onPulsed(DigitalPin.P0, PulseValue.High, () => {"},
      {"@PulseLowP2", "pins.onPulsed(DigitalPin.P2, PulseValue.Low, () => {"},
      {"@radioDataReceivedNumber", "radio.onDataPacketReceived( ({ receivedNumber }) =>  {"},
      {"@radioRcvd", "radio.onDataPacketReceived(() => {"},
      {"@serialRcvdHash", "serial.onDataReceived(serial.delimiters(Delimiters.Hash), () => {"},
      {"@MusicEvent", "music.onEvent(MusicEvent.MelodyNotePlayed, () => {"},
      {"@forever", "basic.forever(() => {"},
  };
  for (const auto& l : labels) {
    SCOPED_TRACE(l[0]);
    EXPECT_EQ(js(QStringLiteral("10 ") + QLatin1String(l[0]) + u'\n'), QLatin1String(l[1]) + QStringLiteral("\n})\n"));
  }
}

// Cases where the plain walk loses or garbles the program; each now converts as the board means it.
TEST(MicroBitConvert, Mends) {
  runTable({
      {"10 LET A,5", "let A=0 / A=5"},
      {"10 LET A=1", "let A=0 / A=1"},
      {"10 IF A=1 THEN GOTO 100", "let A=0 / if(A==1 / ) { / }"},
      {"10 @forever / 20 LED 1 / 30 GOTO @forever", "basic.forever(() => { / led.plot(0,0) / })"},
      {"10 GOSUB 100 / 20 @ButtonA / 30 LED 1 / 40 RETURN", "input.onButtonPressed(Button.A, () => { / led.plot(0,0) / })"},
      {"10 @ButtonA / 20 LED 1", "input.onButtonPressed(Button.A, () => { / led.plot(0,0) / })"},
      {"10 FOR I=1 TO 2 / 30 NEXT I", "for(let I=1; I<=2; I++) { / }"},
      {"30 NEXT I,J", "let I=0 / let J=0 / }"},
      {"10 IF A<>B AND A>0 LED 1", "let A=0 / let B=0 / if(A!==B&&A>0 / ) { / led.plot(0,0)}"},
      {"10 IF A><B OR NOT A THEN LED 1", "let A=0 / let B=0 / if(A!==B||!A / ) { / led.plot(0,0)}"},
      {"10 A=B MOD 3", "let A=0 / let B=0 / A=B%3"},
      {"10 IF A=1 & B=1 THEN LED 1", "let A=0 / let B=0 / if(A==1&&B==1 / ) { / led.plot(0,0)}"},
      {"10 A=[1]+1", "let A=0"},
      {"10 BEEP 10", "music.ringTone(523)"},
  });
}

TEST(MicroBitConvert, OperationsOnTheirOwn) {
  using namespace MicroBitModule;
  EXPECT_TRUE(CheckPrevOpe(QString()));
  for (const char* t : {"A+", "A=", "A<", "A!", "A%", "A OR", "A and", "A MOD", "NOT"}) EXPECT_TRUE(CheckPrevOpe(QLatin1String(t))) << t;
  for (const char* t : {"A", "A=1", "B)"}) EXPECT_FALSE(CheckPrevOpe(QLatin1String(t))) << t;
  EXPECT_EQ(CompCompParam(QStringLiteral("A<=B")), QStringLiteral("A<=B"));
  EXPECT_EQ(CompCompParam(QStringLiteral("A>=B")), QStringLiteral("A>=B"));
  EXPECT_EQ(CompCompParam(QStringLiteral("A!=B")), QStringLiteral("A!==B"));
  EXPECT_EQ(CompCompParam(QStringLiteral("A&&B|C")), QStringLiteral("A&&B||C"));
  EXPECT_EQ(ConvMBBeatFraction(QStringLiteral("16")), QStringLiteral("music.beat(BeatFraction.Sixteenth)"));
  EXPECT_EQ(ConvMBBeatFraction(QStringLiteral("quarter")), QStringLiteral("music.beat(BeatFraction.Quarter)"));
  EXPECT_EQ(ConvMBBeatFraction(QStringLiteral("3")), QStringLiteral("3"));
  EXPECT_EQ(ConvMBShowIcon(QStringLiteral("heart")), QStringLiteral("IconNames.Heart"));
  EXPECT_EQ(ConvMBPlayTone(QString()), QStringLiteral(","));
  EXPECT_EQ(ConvMBBeginMelody(QStringLiteral("5")), QStringLiteral("music.builtInMelody(Melodies.Ringtone),5"));
  mParam = QStringLiteral("\"1a0\"");
  ConvShowLeds();
  EXPECT_EQ(mParam, QStringLiteral("'# a .'"));
  mParam.clear();
  ConvShowLeds();
  EXPECT_EQ(mParam, QStringLiteral("''"));
  EXPECT_TRUE(isNumeric(QStringLiteral("-12.5")));
  for (const char* t : {"", "1e3", " 1", "#10", "1.", "."}) EXPECT_EQ(isNumeric(QLatin1String(t)), QLatin1String(t) == "1.") << t;
}

TEST(MicroBitConvert, ByteOrderMarkLosesItsFirstOccurrenceOnly) {
  const QString bom(QChar(0xFEFF));
  const MicroBitModule::TokenList tokens = {
      {QStringLiteral("VAR"), bom + QStringLiteral("A")}, {QStringLiteral("OPCODE"), QStringLiteral("=")},
      {QStringLiteral("STRING"), QStringLiteral("\"") + bom + bom + QStringLiteral("\"")}};
  EXPECT_EQ(MicroBitModule::ConvertMicroBitJS({}, tokens), QStringLiteral("A=\"") + bom + QStringLiteral("\"\n"));
}

// Random token lists never throw and never leave a marked line in the output.
TEST(MicroBitConvert, RandomTokenListsConvertWithoutFailing) {
  const char* const types[] = {"LINE", "DEC", "BIN", "HEX", "STRING", "REM", "VAR", "ARRAY", "LOOP", "COMP",
                               "JUMP", "OPCODE", "CMD", "DELIM", "EOL", "M:Bit", "LABEL", "SPACE", "???"};
  const char* const texts[] = {"FOR", "TO", "STEP", "NEXT", "IF", "THEN", "ELSE", "ELIF", "GOTO", "GOSUB",
                               "RETURN", "@ButtonA", "@X", ",", ":", "PRINT", "LED", "WAIT", "OUT", "Map",
                               "ledPoint", "showIcon", "PlayTone", "A", "1", "#1F", "`11", "\"S\"", "(", ")",
                               "<", ">", "=", "AND", "", "LET", "LOCATE", "showLeds", "BEEP", "x"};
  QRandomGenerator random(20261216);
  for (int n = 0; n < 10000; ++n) {
    MicroBitModule::TokenList tokens(random.bounded(40));
    for (auto& t : tokens) {
      t.type = QLatin1String(types[random.bounded(int(std::size(types)))]);
      t.text = QLatin1String(texts[random.bounded(int(std::size(texts)))]);
    }
    const QString out = MicroBitModule::ConvertMicroBitJS({QStringLiteral("A"), QStringLiteral("AB")}, tokens);
    ASSERT_FALSE(out.contains(MicroBitModule::kDelete)) << n;
    ASSERT_TRUE(out.isEmpty() || out.endsWith(u'\n')) << n;
  }
}
