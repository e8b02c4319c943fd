// Tile commands written back as BASIC and as readable tile lines.
#include "tile/TovLanguage.h"
#include "tile/TovToOrv.h"
#include "tile/TovToTov.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

using namespace TovModule;

namespace {

const QString kLF = QStringLiteral("\n");

// Takes the 16 digits of one command: opcode, kinds, then operands A, B and C, each low byte
// first.
Command cmd(const char* hex) { return commandAt(QString::fromLatin1(hex), 0); }

// A code image: the commands, the end byte and the "0" filler.
QString image(const QString& commands) {
  // The end byte is needed because the zero filler after it would otherwise be read as further
  // commands. leftJustified pads a short text but does not cut a longer one, so the commands and
  // the end byte must fit into kImageDigits.
  QString s = commands + QStringLiteral("FF");
  return s.leftJustified(kImageDigits, QLatin1Char('0'));
}

// Line numbers are shown with their own digit characters, from U+0180 for 0 to U+0189 for 9, so
// "12" becomes U+0181 U+0182. The argument must hold decimal digits only.
QString glyphs(const char* digits) {
  QString s;
  for (const char* p = digits; *p; ++p) s += QChar(char16_t(0x180 + (*p - '0')));
  return s;
}

class TovWriters : public ::testing::Test {
protected:
  void SetUp() override { reset(); }
  void TearDown() override { reset(); }
  // The order matters: the reset empties the arrays so that SetTovLang builds again, and gQLn must
  // be 0 before that build because the box names are taken from it. Tests here change gQLn and
  // gTovBoxZero, so both are put back.
  static void reset() {
    TovLanguage::resetTovLangForTest();
    TovLanguage::gQLn = 0;
    gTovBoxZero = QStringLiteral("[0]");
    TovLanguage::SetTovLang();
  }
};

}  // namespace

// In the kinds byte, 01 makes A a box, 04 makes B one and 10 makes C one: LC with kinds 04 writes
// "LC3,B", and IF with kinds 10 compares with E. Jump targets are stored from 0, so GOTO with A =
// 2 writes "GOTO3", while a box as target is written without adding one. WAIT with B = 0 gets the
// factor 1000, and with B = 1 it gets none. DRAW packs five bits a column, low column first: A =
// 0x0041 is 2 * 32 + 1 and gives 01 and 02, B = 0x0083 gives 03 and 04, and C = 5 gives 05.
TEST_F(TovWriters, StatementsOfEveryOpcode) {
  struct Case {
    const char *hex, *basic;
  } const cases[] = {
      {"0100010000000000", "LED1"},          {"0101010000000000", "LEDA"},
      {"0100050100000000", "LED5"},          {"0200050000000000", "OUT5"},
      {"0300020064000000", "PWM2,100"},      {"04001E0001000000", "WAIT30"},
      {"04001E0000000000", "WAIT30,1000"},   {"0500020000000000", "GOTO3"},
      {"0501020000000000", "GOTOB"},         {"0600010000000000", "[0]=IN(1)"},
      {"0700020000000000", "[0]=ANA(2)"},    {"0800010000000000", "[0]=BTN(UP)"},
      {"0800000000000000", "[0]=BTN()"},     {"0900030005000000", "C=5"},
      {"0A04000001000000", "[0]=[0]+A"},     {"0B04010002000000", "A=A-B"},
      {"0C00000003000000", "[0]=[0]*3"},     {"0D00020002000000", "B=B/2"},
      {"0E00020002000000", "B=B%2"},         {"0F00040000000000", "[0]=RND(4)"},
      {"1000020003000500", "IF[0]!=5GOTO3"}, {"1010020003000500", "IF[0]!=EGOTO3"},
      {"1000020009000500", "IF[0]5GOTO3"},   {"1100000000000000", "END"},
      {"1200000000000000", "CLS"},           {"1300410000000000", "?\"A\""},
      {"1300220000000000", "?\"\"\""},       {"1301020000000000", "?B"},
      {"1404030002000000", "LC3,B"},         {"1408030002000000", "LC3,2"},
      {"1500030005000000", "[0]=SCR(3,5)"},  {"1600010000000000", "LRUN1"},
      {"17000B0203000000", "BEEP"},          {"1800000000000000", "CLT"},
      {"1900000000000000", "[0]=TICK()"},    {"1A00030001000000", "OUT3,1"},
      {"1B00010000000000", "[0]=AccelY()"},  {"1B00030000000000", "[0]=Accel"},
      {"1C00020000000000", "[0]=MagnetZ()"}, {"1D00000000000000", "[0]=TEMP()"},
      {"1E00050000000000", "RadioT 5"},      {"1F00000000000000", "[0]=RadioR()"},
      {"2000030000000000", "CHANNEL 3"},     {"2100FF0300001F00", "DRAW \"1F1F00001F\""},
      {"2100410083000500", "DRAW \"0102030405\""},
      {"0000000000000000", ""},              {"2200000000000000", ""},
      {"0101080000000000", "LEDH"},          {"09001B0000000000", "[=0"},
      {"0901400000000000", "?=0"},
  };
  for (const Case& c : cases) EXPECT_EQ(TovToOrv(cmd(c.hex)), QString::fromUtf8(c.basic)) << c.hex;
  // The name of box 0 is a setting read at each call; the other boxes get their letter from their
  // number.
  gTovBoxZero = QStringLiteral("#");
  EXPECT_EQ(TovToOrv(cmd("1000020003000500")), QStringLiteral("IF#!=5GOTO3"));
}

// The code is cut to its low byte, so 0x141 prints as "A". Line-end codes and 0xB1 move up by
// 0x100: 10 becomes U+010A, which cannot break the line. With true as second argument the number
// names a box instead.
TEST_F(TovWriters, OneCharacterStringsStayOnTheirLine) {
  EXPECT_EQ(ConvTovToStr(65, false), QStringLiteral("\"A\""));
  EXPECT_EQ(ConvTovToStr(0xB1, false), QStringLiteral("\"") + QChar(0x1B1) + QStringLiteral("\""));
  EXPECT_EQ(ConvTovToStr(10, false), QStringLiteral("\"") + QChar(0x10A) + QStringLiteral("\""));
  EXPECT_EQ(ConvTovToStr(13, false), QStringLiteral("\"") + QChar(0x10D) + QStringLiteral("\""));
  EXPECT_EQ(ConvTovToStr(0x141, false), QStringLiteral("\"A\""));
  EXPECT_EQ(ConvTovToStr(2, true), QStringLiteral("B"));
  // The line-end codes are written as numbers: a saved text file would take them as line ends.
  EXPECT_EQ(ConvHextoOrv(image(QStringLiteral("13000A000000000013000D0000000000"))),
            QStringLiteral("1 ?CHR$(10)\n2 ?CHR$(13)\n"));
}

// The walk goes 16 digits at a time, numbers the commands from 1, and stops at an FF byte or at
// the end of the text.
TEST_F(TovWriters, WalkingTheHexText) {
  EXPECT_EQ(ConvHextoOrv(QString()), QString());
  EXPECT_EQ(ConvHextoOrv(image(QString())), QString());
  EXPECT_EQ(ConvHextoOrv(image(QStringLiteral("1000020003000500"))), QStringLiteral("1 IF[0]!=5GOTO3\n"));
  gTovBoxZero = QStringLiteral("#");
  EXPECT_EQ(ConvHextoOrv(image(QStringLiteral("1000020003000500"))), QStringLiteral("1 IF#!=5GOTO3\n"));
  gTovBoxZero = QStringLiteral("[0]");
  EXPECT_EQ(ConvHextoOrv(QStringLiteral("0100010000000000")), QStringLiteral("1 LED1\n"));
  // The seventeenth digit stands alone and reads as 0x0F, which is the RND opcode with zero
  // operands. It is not the end byte, which needs both digits.
  EXPECT_EQ(ConvHextoOrv(QStringLiteral("0100010000000000F")), QStringLiteral("1 LED1\n2 [0]=RND(0)\n"));
  EXPECT_EQ(ConvHextoOrv(image(QStringLiteral("0100010000000000FF00000000000000010001"))), QStringLiteral("1 LED1\n"));
  // An unknown opcode still takes a numbered line, so the numbers of later commands, and with them
  // the jump targets, do not shift.
  EXPECT_EQ(ConvHextoOrv(QStringLiteral("2200000000000000")), QStringLiteral("1 \n"));
  // The progress: the text's length, then each command's first digit.
  std::vector<std::pair<qsizetype, qsizetype>> seen;
  // The reported value is the one-based place of a command's first digit: 1, then 1 + 16 = 17. The
  // end byte at 33 is not reported.
  ConvHextoOrv(image(QStringLiteral("01000100000000000400E80300000000")),
               [&](qsizetype max, qsizetype value) { seen.emplace_back(max, value); });
  const std::vector<std::pair<qsizetype, qsizetype>> expected{{1024, 0}, {1024, 1}, {1024, 17}};
  EXPECT_EQ(seen, expected);
}

// Each text is a sentence, then the picker choices that lead to the same command. A value with a
// row of its own is named directly, as in "OUT > 33", and another one goes through the number
// picker, as in "OUT > NUMBER > 5". WAIT with B = 0 must match a listed time: 0x03E8 is 1000 and
// reads "1 sec", while 0x012C, or 300, has no row and leaves both places blank. With B = 1 the
// same operand is a plain number.
TEST_F(TovWriters, PhrasesOfTheExamples) {
  struct Case {
    const char* hex;
    int vocabulary;
    const char* text;
  } const cases[] = {
      {"0100010000000000", 0, "Turn on LED : SPELL > LED > ON"},
      {"0200210000000000", 0, "Set OUT 33 : SPELL > OUT > 33"},
      {"0200050000000000", 0, "Set OUT 5 : SPELL > OUT > NUMBER > 5"},
      {"0A04010002000000", 0, "BoxA + BoxB : ITEM > BoxA > + ADD > ITEM > BoxB"},
      {"0400E80300000000", 0, "Wait 1 sec : SPELL > WAIT > 1 sec"},
      {"0100010000000000", 2, "LEDを つける : じゅもん > らいと > つける"},
      {"0100020000000000", 0, "Turn off LED : SPELL > LED > OFF"},
      {"0101090000000000", 0, "Turn BoxI LED : SPELL > LED > ITEM > BoxI"},
      {"1A00030002000000", 0, "Turn on OUT3 : SPELL > OUTP > 3 > ON"},
      {"1A000300FFFF0000", 0, "Turn off OUT3 : SPELL > OUTP > 3 > OFF"},
      {"1A04030002000000", 0, "Turn BoxB OUT3 : SPELL > OUTP > 3 > ITEM > BoxB"},
      {"0200010000000000", 0, "Set OUT 1 : SPELL > OUT > NUMBER > 1"},
      {"0300020078000000", 0, "Set PWM2, 120 : SPELL > PWM > 2 > NUMBER > 120"},
      {"0300020096000000", 0, "Set PWM2, 150 : SPELL > PWM > 2 > 150"},
      {"04002C0100000000", 0, "Wait  : SPELL > WAIT > "},
      {"0400030001000000", 1, "3かい まつ : じゅもん > WAIT > かず > 3"},
      {"0401030001000000", 0, "Wait BoxC : SPELL > WAIT > ITEM > BoxC"},
      {"0800060000000000", 0, "Check  : SPELL > BTN > "},
      {"0800060000000000", 1, "Check  : じゅもん > BTN > "},
      {"0800020000000000", 2, "した を しらべる : じゅもん > ぼたん > した"},
      {"0D00010002000000", 0, "BoxA / 2 : ITEM > BoxA > / DIV > NUMBER > 2"},
      {"1300410000000000", 0, "Print 'A' : SPELL > PRINT > 'A'"},
      {"1B00010000000000", 0, "Check accel Y : SPELL > ACCEL > Y"},
      {"2100000000000000", 0, "Draw '0000000000' : SPELL > DRAW > 0000000000"},
      {"2100FF0300000000", 0, "Draw '1F1F000000' : SPELL > DRAW > 1F1F000000"},
      {"0601020000000000", 0, "Check IN2 : SPELL > IN > 2"},
      {"1010000000000100", 0, "If #=1 go \u0181 : SPELL > GOIF > 1 > EQUAL > 1"},
      {"1100000000000000", 3, "END : じゅもん > やーめぴ"},
      {"1600030000000000", 4, "ぼうけん3 へ いく : じゅもん > やんで > ぼうけん3"},
      {"1401008000000000", 0, "Set(Box#, 0) : SPELL > LC > ITEM > Box# > NUMBER > 0"},
      {"0101008000000000", 0, "Turn Box? LED : SPELL > LED > ITEM > Box?"},
      {"0000000000000000", 0, " : "},
      {"FF00000000000000", 0, " : "},
  };
  for (const Case& c : cases) {
    // The words are looked up by gQLn at each call, so no rebuild is needed between rows. The box
    // names keep the vocabulary of the last build, and the rows in other vocabularies name no box.
    TovLanguage::gQLn = c.vocabulary;
    EXPECT_EQ(TovToTov(cmd(c.hex)), QString::fromUtf8(c.text)) << c.hex << " in " << c.vocabulary;
  }
}

TEST_F(TovWriters, LineNumbersAndOperandTexts) {
  EXPECT_EQ(TovToTov(cmd("0500090000000000")),
            QStringLiteral("Go To ") + glyphs("10") + QStringLiteral(" : SPELL > GOTO > ") + glyphs("10"));
  EXPECT_EQ(TovToTov(cmd("1000090001000500")),
            QStringLiteral("If #>5 go ") + glyphs("10") + QStringLiteral(" : SPELL > GOIF > 10 > OVER > 5"));
  EXPECT_EQ(TovLineNumString(12), glyphs("12"));
  // The minus sign comes out as the zero digit, so a negative number still yields digit characters
  // only.
  EXPECT_EQ(TovLineNumString(-3), glyphs("03"));
  // A box number without an entry among the box names falls back to "Box#" instead of reading past
  // the array.
  EXPECT_EQ(argStr(1, 9), QStringLiteral("Box#"));
  EXPECT_EQ(argStr(1, -2), QStringLiteral("Box#"));
  EXPECT_EQ(argStr(0, -5), QStringLiteral("-5"));
  // The third argument lists the values that have a row of their own. 17 is listed and stands
  // bare, 7 is not and gets the "NUMBER > " step, and a box gets "ITEM > " whatever the list
  // holds.
  EXPECT_EQ(argStrSel(0, 17, QStringLiteral("33,18,17,34,0")), QStringLiteral("17"));
  EXPECT_EQ(argStrSel(0, 7, QStringLiteral("33,18,17,34,0")), QStringLiteral("NUMBER > 7"));
  EXPECT_EQ(argStrSel(1, 3, QString()), QStringLiteral("ITEM > BoxC"));
}

// The first flag turns on the numbered sentences, the second the picker paths. With both on,
// sentences are padded to a common width so that the colons line up: "Turn on LED" has 11
// characters and 3 spaces, "Wait 1 sec" has 10 and 4. One extra line end closes the text, so two
// commands with both flags off still give three line ends. A program without commands gives an
// empty text.
TEST_F(TovWriters, CodeViewLayout) {
  const QString hex = image(QStringLiteral("01000100000000000400E80300000000"));
  const QString one = QStringLiteral(" ") + glyphs("1") + QStringLiteral(" ");
  const QString two = QStringLiteral(" ") + glyphs("2") + QStringLiteral(" ");
  EXPECT_EQ(ConvHextoTov(hex, true, true), one + QStringLiteral("Turn on LED   :  SPELL > LED > ON\n") + two +
                                               QStringLiteral("Wait 1 sec    :  SPELL > WAIT > 1 sec\n\n"));
  EXPECT_EQ(ConvHextoTov(hex, true, false), one + QStringLiteral("Turn on LED \n") + two + QStringLiteral("Wait 1 sec \n\n"));
  EXPECT_EQ(ConvHextoTov(hex, false, true), QStringLiteral(" SPELL > LED > ON\n SPELL > WAIT > 1 sec\n\n"));
  EXPECT_EQ(ConvHextoTov(hex, false, false), QStringLiteral("\n\n\n"));
  EXPECT_EQ(ConvHextoTov(image(QString()), true, true), QString());
  // Twelve commands: two characters for every number.
  QString twelve;
  for (int i = 0; i < 12; ++i) twelve += QStringLiteral("1100000000000000");
  const QStringList lines = ConvHextoTov(image(twelve), true, false).split(kLF);
  // Twelve lines and the closing empty one end in two line ends, which split turns into two empty
  // entries: 12 + 2 = 14. The assertion protects the indexing below.
  ASSERT_EQ(lines.size(), 14);
  EXPECT_TRUE(lines[8].startsWith(QStringLiteral(" ") + glyphs("9") + QStringLiteral(" ")));
  EXPECT_TRUE(lines[9].startsWith(glyphs("10") + QStringLiteral(" ")));
  EXPECT_TRUE(lines[11].startsWith(glyphs("12") + QStringLiteral(" ")));
  // Twenty digits and no end: the second command reads its missing bytes as 0.
  EXPECT_EQ(ConvHextoTov(QStringLiteral("01000100000000001100"), false, true),
            QStringLiteral(" SPELL > LED > ON\n SPELL > END\n\n"));
  // A printed colon keeps its line whole.
  EXPECT_EQ(ConvHextoTov(image(QStringLiteral("13003A0000000000")), false, true), QStringLiteral(" SPELL > PRINT > ':'\n\n"));
  // The width follows the vocabulary.
  const qsizetype english = ConvHextoTov(hex, true, true).indexOf(QLatin1Char(':'));
  TovLanguage::gQLn = 2;
  EXPECT_NE(ConvHextoTov(hex, true, true).indexOf(QLatin1Char(':')), english);
}

// The fixed seed repeats the same texts in every run, so a failure can be reproduced. The output
// is not compared: the test asks only that broken digits, unknown opcodes and odd operands do not
// throw.
TEST_F(TovWriters, RandomTextsRenderWithoutException) {
  QRandomGenerator rng(1029);
  // F and 0 appear several times, which makes end bytes and zero bytes more frequent, and the
  // letters and signs outside the hex digits exercise tolerant reading. No end byte is appended,
  // so a walk may also run to the end of the text.
  const QString alphabet = QStringLiteral("0123456789ABCDEFabcdefXZ:- F0F0F08");
  for (int i = 0; i < 10000; ++i) {
    QString text(1024, QLatin1Char('0'));
    for (QChar& c : text) c = alphabet[rng.bounded(int(alphabet.size()))];
    TovLanguage::gQLn = rng.bounded(6);
    ASSERT_NO_THROW(ConvHextoTov(text, true, true));
    ASSERT_NO_THROW(ConvHextoOrv(text));
  }
}
