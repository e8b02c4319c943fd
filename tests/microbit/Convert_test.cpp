// The converter with the real tokeniser in front: whole programs, single statements, extension
// words, labels and the mended cases, each compared with its JavaScript line by line.
#include "MicroBitCases.h"
#include "MicroBitTestUtil.h"

#include "microbit/MicroBitTables.h"

#include <QRandomGenerator>
#include <QSet>

#include <functional>

#include <gtest/gtest.h>

using kwtest::js;

namespace {

// A program as typed, without a final line end.
QString program(const char* text) { return QString::fromUtf8(text).replace(QStringLiteral(" / "), QStringLiteral("\n")); }

QString lines(const char* text) {
  const QString t = QString::fromUtf8(text);
  return t.isEmpty() ? QString() : t.split(QStringLiteral(" / ")).join(u'\n') + u'\n';
}

template <std::size_t N>
void runTable(const kwtest::ConvertCase (&cases)[N]) {
  // The end of the program ends its last line: typed with a final line end or without one, a
  // program converts the same; so does one with CR LF line ends.
  for (const kwtest::ConvertCase& c : cases)
    for (const QString& text : {program(c.program) + u'\n', program(c.program),
                                QString(program(c.program) + u'\n').replace(QStringLiteral("\n"), QStringLiteral("\r\n"))}) {
      SCOPED_TRACE(text.toStdString());
      EXPECT_EQ(js(text).toStdString(), lines(c.output).toStdString());
    }
}

}  // namespace

TEST(MicroBitConvert, Programs) { runTable(kwtest::kProgramCases); }

TEST(MicroBitConvert, Statements) { runTable(kwtest::kStatementCases); }

TEST(MicroBitConvert, ExtensionWordsAndLabels) { runTable(kwtest::kWordCases); }

TEST(MicroBitConvert, LabelOpenersTable) {
  const char* const labels[][2] = {
      {"@BtnA", "input.onButtonPressed(Button.A, () => {"},
      {"@ButtonB", "input.onButtonPressed(Button.B, () => {"},
      {"@Shake", "input.onGesture(Gesture.Shake, () => {"},
      {"@TouchPinP0", "input.onPinPressed(TouchPin.P0, () => {"},
      {"@TouchP2", "input.onPinPressed(TouchPin.P2, () => {"},
      {"@Rlsd0", "input.onPinReleased(TouchPin.P0, () => {"},
      {"@ReleasedP1", "input.onPinReleased(TouchPin.P1, () => {"},
      {"@PulseHighP1", "pins.onPulsed(DigitalPin.P1, PulseValue.High, () => {"},
      {"@PlsH2", "pins.onPulsed(DigitalPin.P2, PulseValue.High, () => {"},
      {"@PlsL0", "pins.onPulsed(DigitalPin.P0, PulseValue.Low, () => {"},
      {"@PulseLowP1", "pins.onPulsed(DigitalPin.P1, PulseValue.Low, () => {"},
      {"@radioRcvdStr", "radio.onDataPacketReceived( ({ receivedString }) =>  {"},
      {"@serialDataReceivedNewLine", "serial.onDataReceived(serial.delimiters(Delimiters.NewLine), () => {"},
      {"@serialRcvdComma", "serial.onDataReceived(serial.delimiters(Delimiters.Comma), () => {"},
      {"@serialDataReceivedDollar", "serial.onDataReceived(serial.delimiters(Delimiters.Dollar), () => {"},
      {"@serialRcvdColon", "serial.onDataReceived(serial.delimiters(Delimiters.Colon), () => {"},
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
  QSet<QString> openers;
  for (const auto& l : labels) {
    SCOPED_TRACE(l[0]);
    EXPECT_EQ(js(QStringLiteral("10 ") + QLatin1String(l[0]) + u'\n'), QLatin1String(l[1]) + QStringLiteral("\n})\n"));
    openers.insert(QLatin1String(l[1]));
  }
  EXPECT_EQ(openers.size(), 26);  // every event opener; any other label opens a function (above)
}

// Cases where the plain walk loses or garbles the program; each now converts as the board means it.
TEST(MicroBitConvert, Mends) { runTable(kwtest::kMendCases); }

TEST(MicroBitConvert, LoopsTestTheWayTheirStepGoesAndLeaveTheBoardsValue) { runTable(kwtest::kLoopCases); }

TEST(MicroBitConvert, ConditionsEndWhereAStatementBegins) { runTable(kwtest::kConditionCases); }

TEST(MicroBitConvert, ValuesAreTheBoards) { runTable(kwtest::kValueCases); }

// A statement left out is named with its line, once; a program that converts whole has no note.
TEST(MicroBitConvert, StatementsLeftOutAreNamed) {
  for (const kwtest::NotedCase& c : kwtest::kNotedCases) {
    SCOPED_TRACE(c.program);
    EXPECT_EQ(js(program(c.program)).toStdString(), lines(c.output).toStdString());
    QStringList expected;
    for (const QString& pair : QString::fromUtf8(c.notes).split(QStringLiteral(" / "), Qt::SkipEmptyParts))
      expected << MicroBitModule::noteLeftOut(pair.section(u' ', 0, 0), pair.section(u' ', 1));
    EXPECT_EQ(MicroBitModule::mNotes, expected);
    EXPECT_TRUE(MicroBitModule::mRefusal.isEmpty());
  }
  EXPECT_EQ(MicroBitModule::noteLeftOut(QStringLiteral("40"), QStringLiteral("GOTO")),
            QStringLiteral("Line 40: GOTO has no micro:bit form, so its statement was left out."));
}

// Every extension word and alias, as the colouring rules type it and as the export writes it.
TEST(MicroBitConvert, EveryExtensionWordAndAlias) {
  const auto tokenOf = [](const QString& text, const QString& word) {
    for (const MicroBitModule::Token& t : kwtest::tokenised(text).tokens)
      if (t.text == word) return t.type;
    return QStringLiteral("(no token)");
  };
  for (const MicroBitTables::ValueWord& v : MicroBitTables::valueWords())
    for (const char16_t* w : v.words) {
      if (!w) continue;
      const QString word = QString::fromUtf16(w);
      SCOPED_TRACE(word.toStdString());
      const QString text = QStringLiteral("10 A=") + word + QString(v.args > 0 ? QStringLiteral("(1") + QStringLiteral(",1").repeated(v.args - 1) + u')' : QString());
      EXPECT_EQ(tokenOf(text, word), QStringLiteral("M:Bit"));
      const QString callee = QString::fromUtf16(v.text).section(u'(', 0, 0);
      EXPECT_TRUE(js(text).contains(QStringLiteral("A=") + (v.truth ? QStringLiteral("(") : QString()) + callee)) << js(text).toStdString();
      EXPECT_TRUE(MicroBitModule::mNotes.isEmpty());
    }
  for (const MicroBitTables::StatementWord& st : MicroBitTables::statementWords())
    for (const char16_t* w : st.words) {
      if (!w) continue;
      const QString word = QString::fromUtf16(w);
      SCOPED_TRACE(word.toStdString());
      const QString text = QStringLiteral("10 ") + word + QStringLiteral(" 1");
      EXPECT_EQ(tokenOf(text, word), QStringLiteral("M:Bit"));
      EXPECT_TRUE(js(text).startsWith(QString::fromUtf16(st.opening).section(u'(', 0, 0))) << js(text).toStdString();
      EXPECT_TRUE(MicroBitModule::mNotes.isEmpty());
    }
}

// Unbalanced loops are refused with a message that names the line; a converted program leaves
// no refusal behind.
TEST(MicroBitConvert, LoopsJavaScriptCannotNestAreRefused) {
  using namespace MicroBitModule;
  const std::function<QString(const QString&)> reasons[] = {
      refusalForWithoutNext, refusalNextWithoutFor, refusalLoopAcrossBlock, refusalForNeverRuns, refusalForHeader,
      refusalExpression,     [](const QString& line) { return refusalShift(line, QStringLiteral(">>")); }};
  for (const kwtest::RefusedCase& c : kwtest::kRefusedCases)
    for (const QString& text : {program(c.program) + u'\n', program(c.program)}) {
      SCOPED_TRACE(text.toStdString());
      EXPECT_EQ(js(text).toStdString(), "");
      EXPECT_EQ(mRefusal.toStdString(), reasons[c.reason](QLatin1String(c.line)).toStdString());
      EXPECT_TRUE(mRefusal.startsWith(QStringLiteral("Line ") + QLatin1String(c.line) + u':'));
    }
  EXPECT_FALSE(js(QStringLiteral("10 FOR I=1 TO 2\n20 NEXT\n")).isEmpty());
  EXPECT_TRUE(mRefusal.isEmpty());
}

TEST(MicroBitConvert, OperationsOnTheirOwn) {
  using namespace MicroBitModule;
  EXPECT_TRUE(CheckPrevOpe(QString()));
  for (const char* t : {"A+", "A=", "A<", "A!", "A%", "A OR", "A and", "A MOD", "NOT", "(", "A=(", "(A+1", "F(A,"})
    EXPECT_TRUE(CheckPrevOpe(QLatin1String(t))) << t;
  for (const char* t : {"A", "A=1", "B)", "(A+1)>5", "A=\"(\""}) EXPECT_FALSE(CheckPrevOpe(QLatin1String(t))) << t;
  EXPECT_EQ(CompCompParam(QStringLiteral("A<=B")), QStringLiteral("A<=B"));
  EXPECT_EQ(CompCompParam(QStringLiteral("A>=B")), QStringLiteral("A>=B"));
  EXPECT_EQ(CompCompParam(QStringLiteral("A!=B")), QStringLiteral("A!==B"));
  EXPECT_EQ(CompCompParam(QStringLiteral("A<>B")), QStringLiteral("A!==B"));
  // "|" is the board's bitwise OR, binding as "+" does; "&&" and "||" only ask about 0.
  EXPECT_EQ(CompCompParam(QStringLiteral("A&&B|C")), QStringLiteral("A&&B|C"));
  EXPECT_EQ(CompCompParam(QStringLiteral("A|B=C")), QStringLiteral("(A|B)==C"));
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

// The mark left in a string is no character the micro:bit shows: left out and named, as one
// left there would be.
TEST(MicroBitConvert, ByteOrderMarkLosesItsFirstOccurrenceOnly) {
  const QString bom(QChar(0xFEFF));
  for (const int marks : {1, 2}) {
    SCOPED_TRACE(marks);
    const MicroBitModule::TokenList tokens = {
        {QStringLiteral("VAR"), bom + QStringLiteral("A")}, {QStringLiteral("OPCODE"), QStringLiteral("=")},
        {QStringLiteral("STRING"), QStringLiteral("\"") + bom.repeated(marks) + QStringLiteral("\"")}};
    EXPECT_EQ(MicroBitModule::ConvertMicroBitJS({}, tokens), QStringLiteral("A=\"\"\n"));
    const QStringList left = {MicroBitModule::noteUnshown(QStringLiteral("1"), QStringLiteral("\u201C\uFEFF\u201D (U+FEFF)"))};
    EXPECT_EQ(MicroBitModule::mNotes, marks == 2 ? left : QStringList{});
  }
}

// A one-line IF whose condition has a word without a micro:bit form is left out whole: the
// condition and the rest of its line, its THEN and ELSE parts, as the note says; what is written
// before it on the line and the blocks around it stay.
TEST(MicroBitConvert, AnIfWhoseConditionHasNoFormIsLeftOutWithTheRestOfItsLine) {
  const struct {
    const char* program;
    const char* output;
    const char* notes;  // "line word" pairs separated by " / "
  } cases[] = {
      {"10 A=0 / 60 IF BTN() THEN A=1 / 70 PRINT A", "let A=0 / A=0 / basic.showNumber(A)", "60 BTN"},
      {"10 IF INKEY()=65 PRINT 1:LED 1 / 20 LED 0", "led.unplot(0,0)", "10 INKEY"},
      {"10 IF TICK()>10 THEN LED 1 ELSE LED 0 / 20 CLS", "basic.clearScreen()", "10 TICK"},
      {"10 IF A=0 THEN LED 1 ELSE IF PEEK(1)=0 THEN LED 0 ELSE CLS",
       "let A=0 / if(A==0 / ) { / led.plot(0,0) / } else { / }", "10 PEEK"},
      {"10 IF A=0 THEN LED 1 ELIF LEN(A)=1 THEN LED 0 / 20 CLS",
       "let A=0 / if(A==0 / ) { / led.plot(0,0) / } / basic.clearScreen()", "10 LEN"},
      {"10 FOR I=1 TO 3 / 20 IF BTN() THEN LED 1 / 30 NEXT", "for(let I=1; I<=3; I++) { / }", "20 BTN"},
      {"10 IF A=1 THEN IF BTN() THEN LED 1 ELSE LED 0", "let A=0 / if(A==1 / ) { / }", "10 BTN"},
      {"10 LED 1:IF BTN() THEN LED 0:CLS / 20 WAIT 60", "led.plot(0,0) / basic.pause(1000)", "10 BTN"},
      {"10 IF BTN()=INKEY() THEN LED 1", "", "10 BTN / 10 INKEY"},
      {"10 IF [1]=0 THEN LED 1", "", "10 [1]"},
      {"10 IF BTN()", "", "10 BTN"},
      {"10 IF BTN() FOR I=1 TO 2:LED 1:NEXT / 20 CLS", "let I=0 / basic.clearScreen()", "10 BTN"},
      {"10 A=BTN():IF BTN() THEN LED 1", "let A=0", "10 BTN"},
  };
  for (const auto& c : cases)
    for (const QString& text : {program(c.program), program(c.program) + u'\n'}) {
      SCOPED_TRACE(text.toStdString());
      EXPECT_EQ(js(text).toStdString(), lines(c.output).toStdString());
      EXPECT_TRUE(MicroBitModule::mRefusal.isEmpty()) << MicroBitModule::mRefusal.toStdString();
      QStringList expected;
      for (const QString& pair : QString::fromUtf8(c.notes).split(QStringLiteral(" / "), Qt::SkipEmptyParts))
        expected << MicroBitModule::noteIfLeftOut(pair.section(u' ', 0, 0), pair.section(u' ', 1));
      if (QByteArray(c.program).startsWith("10 A=BTN()"))
        expected.prepend(MicroBitModule::noteLeftOut(QStringLiteral("10"), QStringLiteral("BTN")));
      EXPECT_EQ(MicroBitModule::mNotes, expected);
    }
  EXPECT_EQ(MicroBitModule::noteIfLeftOut(QStringLiteral("60"), QStringLiteral("BTN")),
            QStringLiteral("Line 60: BTN has no micro:bit form, so the IF it stands in was left out with the rest of its line."));
}

// Only the printable ASCII characters are the micro:bit's: kana (typed half-width, full-width or
// as hiragana), the yen sign and the graphics and control codes are left out of a text, each
// named once in the note on its line; a text without them has no note.
TEST(MicroBitConvert, CharactersTheMicroBitCannotShowAreLeftOutAndNamed) {
  const struct {
    QString program;
    QString output;
    QStringList notes;
  } cases[] = {
      {QStringLiteral("10 PRINT \"\uFF71\uFF72\""), QStringLiteral("basic.showString(\"\")\n"),
       {QStringLiteral("Line 10: the micro:bit cannot show \u201C\uFF71\u201D (code 177), \u201C\uFF72\u201D (code 178), so each "
                       "was left out of its text.")}},
      {QStringLiteral("10 PRINT \"\u30A2\u3042\uFF71A\""), QStringLiteral("basic.showString(\"A\")\n"),
       {QStringLiteral("Line 10: the micro:bit cannot show \u201C\uFF71\u201D (code 177), so each was left out of its text.")}},
      {QStringLiteral("10 showString \"5\u00A5\""), QStringLiteral("basic.showString(\"5\")\n"),
       {QStringLiteral("Line 10: the micro:bit cannot show \u201C\u00A5\u201D (code 160), so each was left out of its text.")}},
      {QStringLiteral("10 PRINT \"a\u0180b\u01FF\u0107c\"\n20 PRINT \"\\ ~\""),
       QStringLiteral("basic.showString(\"abc\")\nbasic.showString(\"\\\\ ~\")\n"),
       {QStringLiteral("Line 10: the micro:bit cannot show code 128, code 255, code 7, so each was left out of its text.")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.program.toStdString());
    EXPECT_EQ(js(c.program).toStdString(), c.output.toStdString());
    EXPECT_EQ(MicroBitModule::mNotes, c.notes);
  }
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
