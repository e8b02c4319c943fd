// Compiling BASIC text into the code image with the real tokeniser, and round trips through the
// BASIC writer.
#include "tile/TileCompile.h"
#include "tile/TovEncode.h"
#include "tile/TovLanguage.h"
#include "tile/TovToOrv.h"
#include "tile/TovToTov.h"

#include "analysis/SyntaxRules.h"

#include <QRandomGenerator>
#include <QSet>

#include <gtest/gtest.h>

using namespace TileCompile;

namespace {

QString zeros(int n) { return QString(n, QLatin1Char('0')); }

class TileCompileTest : public ::testing::Test {
protected:
  void SetUp() override {
    RegModule::MakeSyntaxColor();
    TovLanguage::resetTovLangForTest();
    TovLanguage::gQLn = 0;
    TovModule::gTovBoxZero = QStringLiteral("[0]");
    TovLanguage::SetTovLang();
  }
  void TearDown() override {
    TovLanguage::gQLn = 0;
    TovModule::gTovBoxZero = QStringLiteral("[0]");
  }
};

}  // namespace

TEST_F(TileCompileTest, ProgramsBecomeImages) {
  // note: a text every note of the program must hold between them ("" for none at all).
  struct Case {
    const char *text, *commands, *note;
  } const cases[] = {
      {"10 LED 1", "0100010000000000", ""},
      {"10 LED 1\n20 WAIT 30\n30 GOTO 10", "010001000000000004001E00010000000500000000000000", ""},
      {"", "", ""},
      {"20\n30 ( ) THEN\n", "", ""},
      {"10 LED 1\n20", "0100010000000000", ""},
      {"30 IF A>5 THEN GOTO 30", "1000000001000500", "IF compares box # only"},
      {"30 if [0]>5 then 30", "1000000001000500", ""},
      {"3 IF[0]!=5GOTO3", "1000000003000500", ""},
      {"10 A=A+1:LED 1", "0A00010001000000", "LED 1 after the colon is not read"},
      {"20 [0]=RND(4)\n30 [0]=BTN()", "0F000400000000000800000000000000", ""},
      {"30 #=BTN(ENTER)\n40 [0]=BTN(RETURN)", "08000500000000000800050000000000", ""},
      {"40 LED H", "0101080000000000", "not one of them"},
      {"50 LED 1\n10 LED 0", "01000000000000000100010000000000", "stands after line 50"},
      {"60 ' a comment", "", ""},
      {"1 DRAW \"0102030405\"", "2100410083000500", ""},
      {"1 ?\"A\"", "1300410000000000", ""},
      // A fraction is one number, truncated; only a line end closes a statement.
      {"10 WAIT 0.5,1000", "0400000000000000", ""},
      {"10 LED 1.0\n20 GOTO 10", "01000100000000000500000000000000", ""},
      {"10 A=1.9", "0900010001000000", ""},
      {"10 A=-1.5", "0900010000000000", "-1.5 is read as 0"},
      {"10 WAIT .5", "0400000001000000", ""},
      {"10 LED\t1", "0100010000000000", ""},
      // The last letter of the text is a box like any other.
      {"10 A=A-B", "0B04010002000000", ""},
      {"10 A=B", "0904010002000000", ""},
      {"10 A=A+B", "0A04010002000000", ""},
      {"10 LED A", "0101010000000000", ""},
      // Quoted characters are read whole, whatever the colouring makes of them.
      {"1 ?\"'\"", "1300270000000000", ""},
      {"1 PRINT \"REM\"", "1300520000000000", "\"REM\" is not one"},
      {"1 ?\"\"\"", "1300220000000000", ""},
      {"1 ?\"\"", "1300000000000000", "\"\" is not one"},
      {"1 ?CHR$(13)", "13000D0000000000", ""},
      {"1 PRINT CHR$(A)", "1301010000000000", ""},
      {"1 ?CHR$(300)", "1300FF0000000000", "300 is read as 255"},
      {"1 ?CHR$", "1300000000000000", "is missing a value"},
      // Comparisons the board has, and the ones it lacks.
      {"IF [0]<>5 GOTO 1", "1000000003000500", ""},
      {"IF [0]><5 GOTO 1", "1000000003000500", ""},
      {"IF [0]>=5 GOTO 1", "1000000000000500", ">= is not one of them"},
      {"IF [0] <= 5 GOTO 1", "1000000000000500", "<= is not one of them"},
      // Buttons in hex are read; a text that names no button is said to be one.
      {"30 [0]=BTN(&h1E)", "0800010000000000", ""},
      {"30 [0]=BTN(&H1f)", "0800020000000000", ""},
      {"30 [0]=BTN(&hA)", "0800050000000000", ""},
      {"30 [0]=BTN(&h0A)", "0800000000000000", "&h0A is not one of them"},
      {"30 [0]=BTN(SPACE)", "0800000000000000", "SPACE is not one of them"},
      {"10 OUT &h3FF", "0200FF0300000000", ""},
      // A line ending in a hex letter or a point ends there.
      {"10 A=&hC\n20 LED 1", "090001000C0000000100010000000000", ""},
      {"10 A=&hFF\n20 LED 1", "09000100FF0000000100010000000000", ""},
      {"10 A=A+&hC\n20 LED 1", "0A0001000C0000000100010000000000", ""},
      {"10 LOCATE 1,&hE\n20 LED 1", "140001000E0000000100010000000000", ""},
      {"10 WAIT 1.\n20 LED 1", "04000100010000000100010000000000", ""},
      {"10 A=&hc\r\n20 LED 1\r\n30 END", "090001000C00000001000100000000001100000000000000", ""},
      {"10 LED 1\r20 LED 0", "01000100000000000100000000000000", ""},
      // A line number glued to its statement.
      {"10LED1", "0100010000000000", ""},
      {"34LED 1", "0100010000000000", ""},
      {"52END", "1100000000000000", ""},
      {"2OUT 24", "0200180000000000", ""},
      {"  7\tLED  1 ", "0100010000000000", ""},
      {"3 LED 1\n10GOTO3", "01000100000000000500000000000000", ""},
      {"10LEDA", "0101010000000000", ""},
      // A sign where a value is awaited is the number's; after a value it subtracts.
      {"IF [0]>-1 GOTO 1", "1000000001000000", "-1 is read as 0"},
      {"IF [0]<-5 GOTO 1", "1000000002000000", "-5 is read as 0"},
      {"IF [0] > - 1 GOTO 1", "1000000001000000", "-1 is read as 0"},
      {"[0]=SCR(-1,5)", "1500000005000000", "-1 is read as 0"},
      {"[0]=RND(-3)", "0F00010000000000", "-3 is read as 1"},
      {"A=A -4", "0B00010004000000", ""},
      {"A=A - 4", "0B00010004000000", ""},
      {"A=A--4", "0B00010000000000", "-4 is read as 0"},
      {"A=A+-4", "0A00010000000000", "-4 is read as 0"},
      {"A=-&h4", "0900010000000000", "-4 is read as 0"},
      {"A=+5", "0900010005000000", ""},
      {"LED -3", "0100000000000000", "-3 is read as 0"},
      {"OUT 1,-1", "1A00010000000000", "-1 is read as 0"},
      {"GOTO -3", "0000000000000000", "line -3"},
      {"[0]=TICK()-1", "1900000000000000", "- 1 is not read"},
      // Comments and strings are read whole.
      {"10 REM it's \"x\"\n20 LED 1", "0100010000000000", ""},
      {"10 LED 1 ' x:LED 0", "0100010000000000", ""},
      {"10 PRINT \":\"", "13003A0000000000", ""},
      {"10 ?\"REM\"", "1300520000000000", "\"REM\" is not one"},
  };
  for (const Case& c : cases) {
    // Typed with a final line end and without one.
    for (const QString& text : {QString::fromUtf8(c.text), QString::fromUtf8(c.text) + QLatin1Char('\n')}) {
      SCOPED_TRACE(text.toStdString());
      const Image image = compileText(text);
      const QString commands = QLatin1String(c.commands);
      EXPECT_EQ(image.hex.left(int(commands.size()) + 2).toStdString(), (commands + QStringLiteral("FF")).toStdString());
      EXPECT_EQ(image.hex, commands + QStringLiteral("FF") + zeros(1022 - int(commands.size())));
      EXPECT_EQ(image.commands, commands.size() / 16);
      QStringList notes;
      for (const Note& n : image.notes) notes << n.text;
      if (*c.note)
        EXPECT_TRUE(notes.join(QLatin1Char('|')).contains(QString::fromUtf8(c.note))) << notes.join(QLatin1Char('|')).toStdString();
      else
        EXPECT_TRUE(notes.isEmpty()) << notes.join(QLatin1Char('|')).toStdString();
    }
  }
  const QByteArray bytes = hexToBytes(compileText(QString()).hex);
  ASSERT_EQ(bytes.size(), 512);
  EXPECT_EQ(uint8_t(bytes[0]), 0xFF);
  EXPECT_EQ(bytes.count('\0'), 511);
}

TEST_F(TileCompileTest, NotesNameTheLineAndWhatTheBoardWillNotDo) {
  const Image image = compileText(QStringLiteral("10 LED 1\n30 IF A>5 THEN GOTO 10\n40 LED H\n"));
  ASSERT_EQ(image.notes.size(), 2);
  EXPECT_EQ(image.notes[0].line, 30);
  EXPECT_EQ(image.notes[1].line, 40);
  EXPECT_TRUE(noteText(image.notes[1]).startsWith(QStringLiteral("Line 40: ")));
  EXPECT_FALSE(image.tooLong());
  EXPECT_TRUE(compileText(QStringLiteral("LED H")).notes.front().line == 1);
}

// What a line says that its command does not hold: a comment is no part of the command, and
// everything else the command leaves out or changes is noted with the line's number.
TEST_F(TileCompileTest, EachLineGivesItsCommandOrANoteNamingIt) {
  struct Case {
    const char* name;
    const char* text;
    const char* commands;  // the program's commands, without FF
    const char* noted;     // the lines that carry a note, blank-separated
    const char* note;      // a text the notes hold between them
  } const cases[] = {
      // Comments are no tokens: the command is the one without them.
      {"comment after WAIT", "10 WAIT 30 'half", "04001E0001000000", "", ""},
      {"comment after a colon", "10 WAIT 30:'half", "04001E0001000000", "", ""},
      {"REM after a colon", "10 LED 1 : REM on", "0100010000000000", "", ""},
      {"comment after OUT", "10 OUT 5 'all", "0200050000000000", "", ""},
      {"REM after LED", "10 LED 1 REM on", "0100010000000000", "", ""},
      {"comment after arithmetic", "10 A=A+1 ' count", "0A00010001000000", "", ""},
      {"comment after a jump", "10 IF [0]>5 GOTO 10 'again", "1000000001000500", "", ""},
      {"comment line", "10 LED 1\n20 ' rest\n30 LED 0", "01000100000000000100000000000000", "", ""},
      {"REM line", "10 REM start\n20 LED 1", "0100010000000000", "", ""},
      {"apostrophe in a string", "10 PRINT \"'\" 'quote", "1300270000000000", "", ""},
      // A second statement, extra terms, ELSE: the command holds the first part only.
      {"second statement", "10 WAIT 30:LED 1", "04001E0001000000", "10", "LED 1"},
      {"second statement after arithmetic", "10 A=A+1:LED 1", "0A00010001000000", "10", "LED 1"},
      {"two added terms", "10 A=A+1+2", "0A00010001000000", "10", "+ 2"},
      {"a product after a difference", "10 A=A-B*2", "0B04010002000000", "10", "* 2"},
      {"a term after RND", "10 [0]=RND(4)+1", "0F00040000000000", "10", "+ 1"},
      {"a third value", "10 LC 1,2,3", "1400010002000000", "10", ", 3"},
      {"BEEP with values", "10 BEEP 10,20", "17000B0203000000", "10", "10 , 20"},
      {"ELSE", "10 IF [0]>5 GOTO 20 ELSE GOTO 10\n20 END", "10000100010005001100000000000000", "10", "ELSE GOTO 10"},
      {"a missing separator", "10 LC 1 2", "1400000000000000", "10", "LC is missing a value"},
      // Comparisons the board lacks, and its other spelling of "=".
      {"==", "10 IF [0]==5 GOTO 10", "1000000000000500", "", ""},
      {"=>", "10 IF [0]=>5 GOTO 10", "1000000000000500", "10", "=> is not one of them"},
      {"=<", "10 IF [0]=<5 GOTO 10", "1000000000000500", "10", "=< is not one of them"},
      // Words and shapes the tile language has no command for: the line is left empty.
      {"unknown word", "10 FOO 5", "0000000000000000", "10", "FOO is not a statement"},
      {"LET", "10 LET A=5", "0000000000000000", "10", "LET is not a statement"},
      {"power", "10 A=A^2", "0000000000000000", "10", "^ is not one of them"},
      {"FOR and NEXT", "10 FOR I=1 TO 3\n20 NEXT", "00000000000000000000000000000000", "10 20", "NEXT is not a statement"},
      {"a statement after THEN", "10 IF [0]>5 THEN LED 1", "0000000000000000", "10", "LED 1 is not one"},
      {"END after THEN", "10 IF [0]>5 THEN END", "0000000000000000", "10", "END is not one"},
      {"another box's sum", "10 A=B+1", "0000000000000000", "10", "A=B+1 cannot be held"},
      {"a number's sum", "10 A=5+1", "0000000000000000", "10", "A=5+1 cannot be held"},
      {"a line after THEN", "10 IF [0]>5 THEN 10", "1000000001000500", "", ""},
      // Lines as the board's line editor keeps them: a later line of a number replaces the
      // earlier, a number alone removes it, the lines run in number order; each change is noted.
      {"a line number written twice", "10 ?\"A\"\n10 ?\"B\"\n20 GOTO 10", "13004200000000000500000000000000", "10",
       "a later line 10 replaces this line"},
      {"lines out of order", "20 LED 0\n10 LED 1\n30 GOTO 20",
       "010001000000000001000000000000000500010000000000", "10", "stands after line 20"},
      {"a number alone removes its line", "10 LED 1\n20 LED 0\n10\n30 GOTO 20", "01000000000000000500000000000000", "10",
       "a later line 10 with nothing after its number removes this line"},
      {"a removed line is no target", "10 LED 1\n10\n20 GOTO 10", "0000000000000000", "10 20", "line 10"},
      {"a line written again after a removal", "10 LED 1\n10\n10 LED 0", "0100000000000000", "10", "removes this line"},
      {"a line number read with a blank between its digits", "1 0 LED 1\n20 GOTO 10",
       "01000100000000000500000000000000", "", ""},
      {"a line the board has no number for", "0 LED 1\n10 LED 0", "0100000000000000", "0", "lines 1-32767 only"},
      {"a line past the board's numbers", "10 LED 0\n40000 LED 1", "0100000000000000", "40000", "lines 1-32767 only"},
      {"a line without a number among numbered ones", "10 LED 1\nLED 0", "01000000000000000100010000000000", "2",
       "stands after line 10"},
      // Jumps name lines by their numbers; a number that names no command gives no jump.
      {"targets numbered 10, 20, ...", "10 [0]=0\n20 [0]=[0]+1\n30 ?\"X\"\n40 IF [0]<3 GOTO 20",
       "09000000000000000A0000000100000013005800000000001000010002000300", "", ""},
      {"a loop numbered by tens", "10 LED 1\n20 LED 0\n30 GOTO 10", "010001000000000001000000000000000500000000000000", "", ""},
      {"a target past the end", "10 LED 1\n20 GOTO 30", "01000100000000000000000000000000", "20", "line 30"},
      {"a target between lines", "10 LED 1\n20 GOTO 15", "01000100000000000000000000000000", "20", "line 15"},
      {"an IF past the end", "10 IF [0]<3 GOTO 99", "0000000000000000", "10", "line 99"},
      {"a jump to a comment line", "10 LED 1\n20 ' wait\n30 GOTO 20", "01000100000000000500010000000000", "", ""},
      {"a jump to a last comment line", "10 GOTO 20\n20 ' end", "0000000000000000", "10", "line 20"},
      {"a jump to a number alone", "10 GOTO 20\n20\n30 END", "00000000000000001100000000000000", "10", "line 20"},
      {"a jump to a box", "10 GOTO A", "0000000000000000", "10", "A is not one"},
      // A reading command fills box 0, whatever box the line names.
      {"a box before RND", "10 B=RND(10)", "0F00040000000000", "10", "B= is not read"},
      {"RND above its range", "10 [0]=RND(10)", "0F00040000000000", "10", "10 is read as 4"},
      {"a box before TICK", "10 B=TICK()", "1900000000000000", "10", "B= is not read"},
      {"a box before IN", "10 C=IN(2)", "0600020000000000", "10", "C= is not read"},
      {"a box before SCR", "10 C=SCR(1,2)", "1500010002000000", "10", "C= is not read"},
      {"box 0 before RND", "10 [0]=RND(4)\n20 #=TICK()", "0F000400000000001900000000000000", "", ""},
      // Values the command cannot hold.
      {"a long PRINT", "10 PRINT \"HELLO\"", "1300480000000000", "10", "\"HELLO\" is not one"},
      {"an empty PRINT", "10 PRINT \"\"", "1300000000000000", "10", "\"\" is not one"},
      {"LED above 1", "10 LED 7", "0100010000000000", "10", "7 is read as 1"},
      {"WAIT below 0", "10 WAIT -5", "0400000001000000", "10", "-5 is read as 0"},
      {"an IF value below 0", "10 IF [0]>-1 GOTO 10", "1000000001000000", "10", "-1 is read as 0"},
      {"a WAIT unit the board's WAIT takes only as 60 or 1000", "10 WAIT 30,500", "04001E0000000000", "10",
       "500 is neither"},
      {"a box that is an array element", "10 LED [1]", "0101000000000000", "10", "[1] is not one"},
      {"a box above G", "10 H=1", "0900080001000000", "10", "H is not one"},
      {"a number where PWM takes its pin", "10 PWM A,100", "0300020064000000", "10", "A is not one"},
      {"DRAW rows above 1F", "10 DRAW \"FF00000000\"", "2100FF0000000000", "10", "\"FF00000000\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Image image = compileText(QString::fromUtf8(c.text));
    const QString commands = QLatin1String(c.commands);
    EXPECT_EQ(image.hex.left(commands.size() + 2).toStdString(), (commands + QStringLiteral("FF")).toStdString());
    QStringList lines, texts;
    for (const Note& n : image.notes) {
      if (!lines.contains(QString::number(n.line))) lines << QString::number(n.line);
      texts << noteText(n);
    }
    EXPECT_EQ(lines.join(u' ').toStdString(), c.noted) << texts.join(u'\n').toStdString();
    EXPECT_TRUE(texts.join(u'\n').contains(QString::fromUtf8(c.note))) << texts.join(u'\n').toStdString();
    for (const Note& n : image.notes) EXPECT_TRUE(noteText(n).startsWith(QStringLiteral("Line %1: ").arg(n.line)));
  }
}

// Every command the tile language has, written as BASIC by the writer and compiled again, is the
// same command: numbers at their bounds and between, boxes where a box can stand, every jump
// target of a whole program; any command the writer cannot give back exactly is noted.
TEST_F(TileCompileTest, EveryOpcodeComesBackThroughBasic) {
  QRandomGenerator rng(59);
  const auto make = [](int op, int kinds, int a = 0, int b = 0, int c = 0) {
    return TovModule::Command{uint8_t(op), uint8_t(kinds), uint8_t(a & 0xFF), uint8_t((a >> 8) & 0xFF),
                              uint8_t(b & 0xFF), uint8_t((b >> 8) & 0xFF), uint8_t(c & 0xFF), uint8_t((c >> 8) & 0xFF)};
  };
  // An operand of the range, at a bound or inside, or (where the form takes one) a box 0-7.
  const auto pick = [&](qint64 low, qint64 high, bool boxes, int slot, int& kinds) {
    const int way = rng.bounded(boxes ? 4 : 3);
    if (way == 3) {
      kinds |= 1 << (2 * (slot - 1));
      return int(rng.bounded(8));
    }
    return int(way == 0 ? low : way == 1 ? high : low + qint64(rng.bounded(quint64(high - low + 1))));
  };
  const auto range = [](int op, int slot) { return *TovModule::operandRange(op, slot); };
  for (int program = 0; program < 200; ++program) {
    const int count = rng.bounded(1, TovModule::kMaxCommands + 1);
    QString hex;
    for (int i = 0; i < count; ++i) {
      const int op = rng.bounded(1, 0x22);
      int k = 0;
      TovModule::Command cmd{};
      const auto value = [&](int slot) {
        const TovModule::OperandRange r = range(op, slot);
        return pick(r.low, r.high, true, slot, k);
      };
      switch (op) {
        case 0x01: case 0x02: case 0x04: case 0x06: case 0x07: case 0x0F: case 0x16: case 0x1E: case 0x20: {
          const int a = value(1);
          cmd = make(op, k, a, op == 0x04 ? rng.bounded(2) : 0);
          break;
        }
        case 0x03: {
          int none = 0;
          const int a = pick(2, 5, false, 1, none);
          const int b = value(2);
          cmd = make(op, k, a, b);
          break;
        }
        case 0x05: cmd = make(op, 0, rng.bounded(count)); break;
        case 0x08: cmd = make(op, 0, rng.bounded(6)); break;
        case 0x09: case 0x0A: case 0x0B: case 0x0C: case 0x0D: case 0x0E: {
          const int target = rng.bounded(8);
          const int b = value(2);
          cmd = make(op, k, target, b);
          break;
        }
        case 0x10: {
          const int c = value(3);
          cmd = make(op, k, rng.bounded(count), rng.bounded(4), c);
          break;
        }
        case 0x13: {
          const int a = rng.bounded(3) ? rng.bounded(256) : (k = 1, rng.bounded(8));
          cmd = make(op, k, a);
          break;
        }
        case 0x14: case 0x15: case 0x1A: {
          const int a = value(1);
          const int b = value(2);
          cmd = make(op, k, a, b);
          break;
        }
        case 0x17: cmd = make(op, 0, 523, 3); break;
        case 0x1B: case 0x1C: cmd = make(op, 0, rng.bounded(3)); break;
        case 0x21: cmd = make(op, 0, rng.bounded(1024), rng.bounded(1024), rng.bounded(32)); break;
        default: cmd = make(op, 0); break;
      }
      hex += TovModule::hexOf(cmd);
    }
    const QString image = (hex + QStringLiteral("FF")).leftJustified(1024, QLatin1Char('0'));
    for (const char* zero : {"[0]", "#"}) {
      TovModule::gTovBoxZero = QLatin1String(zero);
      const QString basic = TovModule::ConvHextoOrv(image);
      SCOPED_TRACE(basic.toStdString());
      const Image again = compileText(basic);
      ASSERT_EQ(again.hex.toStdString(), image.toStdString());
      ASSERT_TRUE(again.notes.isEmpty()) << noteText(again.notes.front()).toStdString();
    }
  }
  // Commands the writer writes with what the compile cannot give back: a note names the line.
  const TovModule::Command inexact[] = {
      make(0x01, 0, 5),            // LED above 1
      make(0x04, 0, 40000, 1),     // WAIT above 32767
      make(0x05, 0, 7),            // a jump past the end
      make(0x05, 1, 2),            // a jump to a box
      make(0x09, 0, 9, 1),         // a box above G
      make(0x10, 0, 0, 7, 1),      // no comparison
      make(0x1B, 0, 4),            // no axis
      make(0x03, 1, 2, 100),       // PWM on a box
      make(0x0F, 0, 0),            // RND below 1
  };
  for (const TovModule::Command& c : inexact) {
    const QString image = (QStringLiteral("1100000000000000") + TovModule::hexOf(c) + QStringLiteral("FF"))
                              .leftJustified(1024, QLatin1Char('0'));
    const QString basic = TovModule::ConvHextoOrv(image);
    SCOPED_TRACE(basic.toStdString());
    const Image again = compileText(basic);
    ASSERT_FALSE(again.notes.isEmpty());
    EXPECT_EQ(again.notes.front().line, 2);
  }
}

TEST_F(TileCompileTest, SixtyThreeCommandsFillTheImageSixtyFourDoNot) {
  QString text;
  for (int i = 1; i <= 63; ++i) text += QString::number(i) + QStringLiteral(" LED 1\n");
  Image image = compileText(text);
  EXPECT_EQ(image.hex.size(), 1024);
  EXPECT_TRUE(image.hex.endsWith(QStringLiteral("FF") + zeros(14)));
  EXPECT_TRUE(image.notes.isEmpty());
  EXPECT_EQ(commandCount(image.hex), 63);
  image = compileText(text + QStringLiteral("64 END\n"));
  EXPECT_EQ(image.hex.size(), 1026);
  EXPECT_EQ(hexToBytes(image.hex).size(), 513);
  EXPECT_TRUE(image.tooLong());
  ASSERT_EQ(image.notes.size(), 1);
  EXPECT_EQ(image.notes[0].line, 64);
}

// Random programs of every statement form, each line made together with the command the
// command tables give for it: the compile must give exactly those commands, and so must the
// BASIC the writer makes of them (both spellings of box 0).
TEST_F(TileCompileTest, GeneratedProgramsCompileToTheirCommandsAndSurviveTheWriter) {
  QRandomGenerator rng(2029);
  struct Line {
    QString text;
    TovModule::Command command{};
  };
  struct Operand {
    QString text;
    int value = 0;
    bool box = false;
  };
  const auto make = [](int op, int kinds, int a = 0, int b = 0, int c = 0) {
    return TovModule::Command{uint8_t(op), uint8_t(kinds), uint8_t(a & 0xFF), uint8_t(a >> 8),
                              uint8_t(b & 0xFF), uint8_t(b >> 8), uint8_t(c & 0xFF), uint8_t(c >> 8)};
  };
  const QStringList boxNames{QStringLiteral("[0]"), QStringLiteral("#"), QStringLiteral("A"), QStringLiteral("B"),
                             QStringLiteral("C"), QStringLiteral("D"), QStringLiteral("E"), QStringLiteral("F"),
                             QStringLiteral("G")};
  const int boxNumbers[] = {0, 0, 1, 2, 3, 4, 5, 6, 7};
  const auto box = [&]() -> Operand {
    const int i = rng.bounded(int(boxNames.size()));
    return {boxNames[i], boxNumbers[i], true};
  };
  const auto num = [&](int low, int high) -> Operand {
    const int v = rng.bounded(low, high + 1);
    return {QString::number(v), v, false};
  };
  const auto value = [&](int low, int high) { return rng.bounded(3) == 0 ? box() : num(low, high); };
  // A line of the program, numbered by tens, and the command it names.
  int lines = 1;
  const auto jumpTarget = [&]() -> Operand {
    const int command = rng.bounded(lines);
    return {QString::number(10 * (command + 1)), command, false};
  };
  // The kind bit of an operand slot (0 A, 1 B, 2 C) when it names a box.
  const auto kind = [](const Operand& o, int slot) { return o.box ? 1 << (2 * slot) : 0; };
  const char* const cmps[] = {"=", ">", "<", "!="};
  const char* const buttons[][2] = {{"UP", "1"}, {"DOWN", "2"}, {"LEFT", "3"}, {"RIGHT", "4"},
                                    {"ENTER", "5"}, {"30", "1"}, {"", "0"}};
  const char* const ops[] = {"=", "+", "-", "*", "/", "%"};
  const char* const axes[] = {"X", "Y", "Z"};
  const auto line = [&](QString text, TovModule::Command c) { return Line{std::move(text), c}; };
  const std::function<Line()> forms[] = {
      [&] { const Operand v = value(0, 1); return line("LED " + v.text, make(0x01, kind(v, 0), v.value)); },
      [&] {
        const Operand a = num(0, 6), b = num(0, 1);
        return line("OUT " + a.text + "," + b.text, make(0x1A, 0, a.value, b.value));
      },
      [&] { const Operand v = value(0, 1024); return line("OUT " + v.text, make(0x02, kind(v, 0), v.value)); },
      [&] {
        const Operand a = num(2, 5), b = value(0, 32767);
        return line("PWM " + a.text + "," + b.text, make(0x03, kind(b, 1), a.value, b.value));
      },
      [&] { const Operand v = value(0, 32767); return line("WAIT " + v.text, make(0x04, kind(v, 0), v.value, 1)); },
      [&] { const Operand v = value(0, 32767); return line("WAIT " + v.text + ",60", make(0x04, kind(v, 0), v.value, 1)); },
      [&] { const Operand v = value(0, 32767); return line("WAIT " + v.text + ",1000", make(0x04, kind(v, 0), v.value)); },
      [&] { const Operand v = value(0, 32767); return line("WAITMS " + v.text, make(0x04, kind(v, 0), v.value)); },
      [&] { const Operand l = jumpTarget(); return line("GOTO " + l.text, make(0x05, 0, l.value)); },
      [&] {
        const int cmp = rng.bounded(4);
        const Operand v = num(0, 32767), l = jumpTarget();
        return line(QStringLiteral("IF [0] %1 %2 THEN %3").arg(QLatin1String(cmps[cmp]), v.text, l.text),
                    make(0x10, 0, l.value, cmp, v.value));
      },
      [&] {
        const int cmp = rng.bounded(4);
        const Operand v = num(0, 32767), l = jumpTarget();
        return line(QStringLiteral("IF#%1%2GOTO%3").arg(QLatin1String(cmps[cmp]), v.text, l.text),
                    make(0x10, 0, l.value, cmp, v.value));
      },
      [&] { const Operand v = value(1, 4); return line(box().text + "=RND(" + v.text + ")", make(0x0F, kind(v, 0), v.value)); },
      [&] {
        const auto& b = buttons[rng.bounded(int(std::size(buttons)))];
        return line(box().text + "=BTN(" + QLatin1String(b[0]) + ")", make(0x08, 0, QString::fromLatin1(b[1]).toInt()));
      },
      [&] { const Operand v = num(1, 4); return line(box().text + "=IN(" + v.text + ")", make(0x06, 0, v.value)); },
      [&] { const Operand v = num(0, 2); return line(box().text + "=ANA(" + v.text + ")", make(0x07, 0, v.value)); },
      [&] {
        // Every board code, written as the BASIC writer writes a character.
        const int code = rng.bounded(256);
        return line("PRINT " + TovModule::ConvTovToStr(code, false), make(0x13, 0, code));
      },
      [&] { const Operand b = box(); return line("?" + b.text, make(0x13, 1, b.value)); },
      [&] {
        const Operand x = value(0, 31), y = value(0, 23);
        return line("LC " + x.text + "," + y.text, make(0x14, kind(x, 0) | kind(y, 1), x.value, y.value));
      },
      [&] {
        const Operand x = value(0, 31), y = value(0, 23);
        return line("LOCATE " + x.text + "," + y.text, make(0x14, kind(x, 0) | kind(y, 1), x.value, y.value));
      },
      [&] {
        const Operand x = value(0, 31), y = value(0, 23);
        return line(box().text + "=SCR(" + x.text + "," + y.text + ")",
                    make(0x15, kind(x, 0) | kind(y, 1), x.value, y.value));
      },
      [&] { const Operand v = num(0, 7); return line("LRUN " + v.text, make(0x16, 0, v.value)); },
      [&] { return line(QStringLiteral("CLS"), make(0x12, 0)); },
      [&] { return line(QStringLiteral("BEEP"), make(0x17, 0, 523, 3)); },
      [&] { return line(QStringLiteral("CLT"), make(0x18, 0)); },
      [&] { return line(box().text + "=TICK()", make(0x19, 0)); },
      [&] { return line(QStringLiteral("END"), make(0x11, 0)); },
      [&] {
        const int a = rng.bounded(3);
        return line(box().text + "=Accel" + QLatin1String(axes[a]) + "()", make(0x1B, 0, a));
      },
      [&] {
        const int a = rng.bounded(3);
        return line(box().text + "=Magnet" + QLatin1String(axes[a]) + "()", make(0x1C, 0, a));
      },
      [&] { return line(box().text + "=TEMP()", make(0x1D, 0)); },
      [&] { const Operand v = value(0, 32767); return line("RadioT " + v.text, make(0x1E, kind(v, 0), v.value)); },
      [&] { return line(box().text + "=RadioR()", make(0x1F, 0)); },
      [&] { const Operand v = value(0, 24); return line("CHANNEL " + v.text, make(0x20, kind(v, 0), v.value)); },
      [&] {
        int r[5];
        QString rows;
        for (int& row : r) {
          row = rng.bounded(32);
          rows += TovModule::HEX2(row);
        }
        return line("DRAW \"" + rows + "\"", make(0x21, 0, r[0] + 32 * r[1], r[2] + 32 * r[3], r[4]));
      },
      [&] {
        const Operand target = box(), v = value(0, 32767);
        return line(target.text + "=" + v.text, make(0x09, kind(v, 1), target.value, v.value));
      },
      [&] {
        const Operand target = box(), v = value(0, 32767);
        const int op = rng.bounded(1, 6);
        return line(target.text + "=" + target.text + QLatin1String(ops[op]) + v.text,
                    make(0x09 + op, kind(v, 1), target.value, v.value));
      },
  };
  const int formCount = int(std::size(forms));
  for (int program = 0; program < 300; ++program) {
    QString text, commands;
    lines = rng.bounded(1, 64);
    for (int i = 0; i < lines; ++i) {
      const Line l = forms[(program * 7 + i) % formCount]();
      text += QString::number(10 * (i + 1)) + QLatin1Char(' ') + l.text + QLatin1Char('\n');
      commands += TovModule::hexOf(l.command);
    }
    const QString expected = commands + QStringLiteral("FF") + zeros(1022 - int(commands.size()));
    // The last line typed without its line end compiles the same.
    for (const QString& typed : {text, text.chopped(1)}) {
      const Image image = compileText(typed);
      ASSERT_EQ(image.hex.toStdString(), expected.toStdString()) << typed.toStdString();
      ASSERT_EQ(image.commands, lines);
    }
    for (const char* zero : {"[0]", "#"}) {
      TovModule::gTovBoxZero = QLatin1String(zero);
      const QString basic = TovModule::ConvHextoOrv(expected);
      ASSERT_EQ(compileText(basic).hex.toStdString(), expected.toStdString()) << text.toStdString() << "\n--\n" << basic.toStdString();
    }
    for (int v = 0; v < 6; ++v) {
      TovLanguage::gQLn = v;
      EXPECT_EQ(TovModule::ConvHextoTov(expected, true, true).count(QLatin1Char('\n')), lines + 1);
    }
    TovLanguage::gQLn = 0;
  }
}

// ---- Generated programs against an oracle written from the statement tables ----------------
//
// Each statement is made as a form and its operands; the text is written with the number forms
// a user types (signs, fractions, hex), blanks anywhere between tokens or none, glued line
// numbers, CR LF or LF, comment lines, and the last line with or without its line end. The
// oracle gives each statement's command from the tables (ranges, truncation toward zero, boxes)
// and says which lines must carry a note; it knows nothing of how the compile reads the text.
namespace {

struct Operand {
  QString text;
  qint64 value = 0;  // the number truncated toward zero, or the box number
  bool box = false;
};

struct OracleLine {
  QStringList tokens;                 // the statement's tokens as written, blanks to be chosen
  TovModule::Command command{};       // a jump's with its target still to come
  bool note = false;                  // the command does not hold the line as written
  bool comment = false;               // a comment line: no command, but a line a jump can name
  std::optional<qint64> jumpTo;       // the line number a jump names
};

class Oracle {
public:
  explicit Oracle(quint32 seed) : rng(seed) {}

  // A number in one of the forms a user writes, with its value as the tables read it.
  Operand number(qint64 low, qint64 high) { return written(low + qint64(rng.bounded(quint64(high - low + 1)))); }
  Operand written(qint64 n) {
    switch (rng.bounded(7)) {
      case 0: return {QStringLiteral("&h%1").arg(QString::number(qAbs(n), 16).toUpper()), qAbs(n)};
      case 1: return {QStringLiteral("&H%1").arg(QString::number(qAbs(n), 16)), qAbs(n)};
      case 2: {  // a fraction, cut toward zero
        const QString digits = QString::number(qAbs(n)) + u'.' + QString::number(rng.bounded(10));
        return {(n < 0 ? QStringLiteral("-") : QString()) + (n == 0 && rng.bounded(2) ? digits.mid(1) : digits), n};
      }
      case 3: return {QString::number(qAbs(n)) + u'.', qAbs(n)};
      case 4: return {n >= 0 ? u'+' + QString::number(n) : QString::number(n), n};
      case 5: return {n < 0 ? QStringLiteral("-&h%1").arg(QString::number(-n, 16)) : QString::number(n), n};
      default: return {QString::number(n), n};
    }
  }
  Operand box(bool beyondG = true) {
    static const char* const kNames[] = {"[0]", "#", "A", "B", "C", "D", "E", "F", "G", "a", "g"};
    if (beyondG && rng.bounded(12) == 0) {
      const int letter = rng.bounded(7, 26);
      return {QString(QChar(char16_t(u'A' + letter))), letter + 1, true};
    }
    const QString name = QLatin1String(kNames[rng.bounded(int(std::size(kNames)))]);
    const qint64 n = name.size() == 1 && name[0].isLetter() ? name[0].toUpper().unicode() - u'A' + 1 : 0;
    return {name, n, true};
  }
  // A number well outside and inside the range, or now and then a box.
  Operand value(qint64 low, qint64 high, bool boxes = true) {
    if (boxes && rng.bounded(4) == 0) return box();
    return number(low - 40, high + 40);
  }
  static qint64 clamp(qint64 v, qint64 low, qint64 high) { return std::max(low, std::min(v, high)); }
  // Keywords in either letter case.
  QString word(const char* w) {
    const QString s = QLatin1String(w);
    return rng.bounded(4) == 0 ? s.toLower() : s;
  }

  OracleLine statement();
  QString blank(const QString& left, const QString& right);

  QRandomGenerator rng;
};

TovModule::Command command(int op, int kinds = 0, qint64 a = 0, qint64 b = 0, qint64 c = 0) {
  return {uint8_t(op), uint8_t(kinds), uint8_t(a & 0xFF), uint8_t((a >> 8) & 0xFF), uint8_t(b & 0xFF),
          uint8_t((b >> 8) & 0xFF), uint8_t(c & 0xFF), uint8_t((c >> 8) & 0xFF)};
}

OracleLine Oracle::statement() {
  OracleLine l;
  const auto put = [&](std::initializer_list<QString> tokens) { l.tokens = QStringList(tokens); };
  // A number operand: clamped into its range, noted when that changed it; or a box with its
  // kind bit, noted above G.
  const auto operand = [&](const Operand& o, qint64 low, qint64 high, int slot, int& kinds) {
    if (!o.box) {
      const qint64 kept = clamp(o.value, low, high);
      if (kept != o.value) l.note = true;
      return kept;
    }
    kinds |= 1 << (2 * (slot - 1));
    if (o.value > 7) l.note = true;
    return o.value;
  };
  // The box left of "=" before a reading word: the result goes to box 0 all the same.
  const auto reader = [&]() {
    const Operand left = box(false);
    if (left.value != 0) l.note = true;
    return left.text;
  };
  // A line number a jump names: mostly a line of the program (numbered by tens), in any form.
  const auto jump = [&]() {
    const Operand target = rng.bounded(3) ? written(10 * rng.bounded(1, 27)) : number(-5, 70);
    l.jumpTo = target.value;
    return target.text;
  };
  int k = 0;
  switch (rng.bounded(26)) {
    case 0:
    case 1:
    case 5:
    case 20:
    case 21: {
      // A word and one value: its range, and the second operand it always writes.
      struct One {
        const char* word;
        int op;
        qint64 low, high, b;
      };
      static const One kOnes[] = {{"LED", 0x01, 0, 1, 0},         {"OUT", 0x02, 0, 1024, 0},
                                  {"WAITMS", 0x04, 0, 32767, 0},  {"RadioT", 0x1E, 0, 32767, 0},
                                  {"CHANNEL", 0x20, 0, 24, 0}};
      const One& one = kOnes[rng.bounded(int(std::size(kOnes)))];
      const Operand v = value(one.low, one.high);
      put({word(one.word), v.text});
      const qint64 a = operand(v, one.low, one.high, 1, k);
      l.command = command(one.op, k, a, one.b);
      break;
    }
    case 2: {
      const Operand a = value(0, 6), b = value(0, 1);
      put({word("OUT"), a.text, QStringLiteral(","), b.text});
      const qint64 av = operand(a, 0, 6, 1, k), bv = operand(b, 0, 1, 2, k);
      l.command = command(0x1A, k, av, bv);
      break;
    }
    case 3: {
      const Operand a = number(-3, 9), b = value(0, 32767);
      put({word("PWM"), a.text, QStringLiteral(","), b.text});
      int none = 0;
      const qint64 av = operand(a, 2, 5, 1, none), bv = operand(b, 0, 32767, 2, k);
      l.command = command(0x03, k, av, bv);
      break;
    }
    case 4: {
      const Operand v = value(0, 32767);
      const int unit = rng.bounded(4);
      const QString units[] = {QString(), QStringLiteral("60"), QStringLiteral("1000"), QStringLiteral("+60")};
      if (unit == 0) put({word("WAIT"), v.text});
      else put({word("WAIT"), v.text, QStringLiteral(","), units[unit]});
      const qint64 a = operand(v, 0, 32767, 1, k);
      l.command = command(0x04, k, a, unit == 2 ? 0 : 1);
      break;
    }
    case 6: {
      put({word("GOTO"), jump()});
      l.command = command(0x05);
      break;
    }
    case 7: {
      static const char* const kSigns[][2] = {{"=", "0"},  {"==", "0"}, {">", "1"},  {"<", "2"},  {"!=", "3"}, {"<>", "3"},
                                              {"><", "3"}, {">=", "-"}, {"<=", "-"}, {"=>", "-"}, {"=<", "-"}};
      const auto& sign = kSigns[rng.bounded(int(std::size(kSigns)))];
      const Operand b = rng.bounded(8) ? (rng.bounded(2) ? Operand{QStringLiteral("[0]"), 0, true}
                                                         : Operand{QStringLiteral("#"), 0, true})
                                       : box(false);
      const Operand v = value(0, 32767);
      const bool then = rng.bounded(2);
      const QString target = jump();
      put({word("IF"), b.text, QLatin1String(sign[0]), v.text, then ? word("THEN") : word("GOTO"), target});
      if (b.value != 0) l.note = true;
      if (QLatin1String(sign[1]) == QLatin1String("-")) l.note = true;
      const qint64 code = QLatin1String(sign[1]) == QLatin1String("-") ? 0 : QString::fromLatin1(sign[1]).toInt();
      const qint64 c = operand(v, 0, 32767, 3, k);
      l.command = command(0x10, k, 0, code, c);
      break;
    }
    case 8: {
      const Operand v = value(1, 4);
      put({reader(), QStringLiteral("="), word("RND"), QStringLiteral("("), v.text, QStringLiteral(")")});
      const qint64 a = operand(v, 1, 4, 1, k);
      l.command = command(0x0F, k, a);
      break;
    }
    case 9: {
      static const char* const kButtons[][2] = {{"UP", "1"}, {"down", "2"}, {"LEFT", "3"}, {"RIGHT", "4"}, {"ENTER", "5"},
                                                {"RETURN", "5"}, {"30", "1"}, {"&h1F", "2"}, {"&H1c", "3"},
                                                {"29", "4"}, {"&hA", "5"}, {"10", "5"}, {"0", "0"}, {"SPACE", "-"},
                                                {"&h0A", "-"}};
      const auto& b = kButtons[rng.bounded(int(std::size(kButtons)))];
      put({reader(), QStringLiteral("="), word("BTN"), QStringLiteral("("), QLatin1String(b[0]), QStringLiteral(")")});
      const bool none = QLatin1String(b[1]) == QLatin1String("-");
      if (none) l.note = true;
      l.command = command(0x08, 0, none ? 0 : QString::fromLatin1(b[1]).toInt());
      break;
    }
    case 10:
    case 11: {
      const bool in = rng.bounded(2);
      const Operand v = value(in ? 1 : 0, in ? 4 : 2);
      put({reader(), QStringLiteral("="), word(in ? "IN" : "ANA"), QStringLiteral("("), v.text, QStringLiteral(")")});
      const qint64 a = operand(v, in ? 1 : 0, in ? 4 : 2, 1, k);
      l.command = command(in ? 0x06 : 0x07, k, a);
      break;
    }
    case 12: {
      // A character between quotes: any printable one, the quote itself written three times.
      const int code = rng.bounded(32, 127);
      const QString text = code == 34 ? QStringLiteral("\"\"\"") : u'"' + QString(QChar(code)) + u'"';
      put({rng.bounded(2) ? word("PRINT") : QStringLiteral("?"), text});
      l.command = command(0x13, 0, code);
      break;
    }
    case 13: {
      const Operand b = box();
      put({rng.bounded(2) ? word("PRINT") : QStringLiteral("?"), b.text});
      const qint64 a = operand(b, 0, 0, 1, k);
      l.command = command(0x13, k, a);
      break;
    }
    case 14: {
      const Operand v = value(0, 255);
      put({QStringLiteral("?"), word("CHR$"), QStringLiteral("("), v.text, QStringLiteral(")")});
      const qint64 a = operand(v, 0, 255, 1, k);
      l.command = command(0x13, k, a);
      break;
    }
    case 15:
    case 16: {
      const Operand x = value(0, 31), y = value(0, 23);
      const bool scr = rng.bounded(2);
      if (scr)
        put({reader(), QStringLiteral("="), word("SCR"), QStringLiteral("("), x.text, QStringLiteral(","), y.text,
             QStringLiteral(")")});
      else
        put({rng.bounded(2) ? word("LOCATE") : word("LC"), x.text, QStringLiteral(","), y.text});
      const qint64 a = operand(x, 0, 31, 1, k), b = operand(y, 0, 23, 2, k);
      l.command = command(scr ? 0x15 : 0x14, k, a, b);
      break;
    }
    case 17: {
      const Operand v = value(0, 7);
      put({word("LRUN"), v.text});
      const qint64 a = operand(v, 0, 7, 1, k);
      l.command = command(0x16, k, a);
      break;
    }
    case 18: {
      static const char* const kPlain[] = {"CLS", "BEEP", "CLT", "END"};
      const int i = rng.bounded(4);
      put({word(kPlain[i])});
      const TovModule::Command plain[] = {command(0x12), command(0x17, 0, 523, 3), command(0x18), command(0x11)};
      l.command = plain[i];
      break;
    }
    case 19: {
      static const char* const kReads[][3] = {{"TICK", "19", "0"},    {"TEMP", "1D", "0"},    {"RadioR", "1F", "0"},
                                              {"AccelX", "1B", "0"},  {"AccelY", "1B", "1"},  {"AccelZ", "1B", "2"},
                                              {"MagnetX", "1C", "0"}, {"MagnetY", "1C", "1"}, {"MagnetZ", "1C", "2"}};
      const auto& r = kReads[rng.bounded(int(std::size(kReads)))];
      put({reader(), QStringLiteral("="), word(r[0]), QStringLiteral("("), QStringLiteral(")")});
      l.command = command(QString::fromLatin1(r[1]).toInt(nullptr, 16), 0, QString::fromLatin1(r[2]).toInt());
      break;
    }
    case 22: {
      int r[5];
      QString rows;
      for (int& row : r) {
        row = rng.bounded(32);
        rows += QStringLiteral("%1").arg(row, 2, 16, QLatin1Char('0')).toUpper();
      }
      put({word("DRAW"), u'"' + rows + u'"'});
      l.command = command(0x21, 0, r[0] + 32 * r[1], r[2] + 32 * r[3], r[4]);
      break;
    }
    case 23: {
      const Operand target = box(), v = value(0, 32767);
      put({target.text, QStringLiteral("="), v.text});
      if (target.value > 7) l.note = true;
      const qint64 b = operand(v, 0, 32767, 2, k);
      l.command = command(0x09, k, target.value, b);
      break;
    }
    case 24: {
      // Arithmetic on the box it changes; on any other box the command cannot hold it.
      static const char kOps[] = "+-*/%";
      const int op = rng.bounded(5);
      const Operand left = box(), target = rng.bounded(4) ? left : box(), v = value(0, 32767);
      put({left.text, QStringLiteral("="), target.text, QString(QChar(kOps[op])), v.text});
      if (target.value != left.value) {
        l.note = true;
        l.command = command(0);
        break;
      }
      if (target.value > 7) l.note = true;
      const qint64 b = operand(v, 0, 32767, 2, k);
      l.command = command(0x0A + op, k, target.value, b);
      break;
    }
    default: {
      // A comment: no command.
      static const char* const kComments[] = {"' it's \"quoted\": x", "REM LED 1", "rem", "'"};
      put({QLatin1String(kComments[rng.bounded(4)])});
      l.comment = true;
      break;
    }
  }
  return l;
}

// The blanks written between two tokens: none, or some. Letters are glued only where the board
// reads them apart again (a box after a word: LEDA; GOTO or THEN after a box), digits never.
QString Oracle::blank(const QString& left, const QString& right) {
  const QChar l = left.back(), r = right.front();
  bool apart = false;
  if (l.isLetter() && r.isLetter()) {
    const bool boxAfterWord = right.size() == 1 && QStringLiteral("ABCDEFGabcdefg").contains(r) && left.size() > 1;
    const bool wordAfterBox = left.size() == 1 && (right.compare(QLatin1String("GOTO"), Qt::CaseInsensitive) == 0 ||
                                                   right.compare(QLatin1String("THEN"), Qt::CaseInsensitive) == 0);
    apart = !boxAfterWord && !wordAfterBox;
  }
  if ((l.isDigit() || l == u'.') && (r.isDigit() || r == u'.')) apart = true;
  if (left.contains(QLatin1String("&h"), Qt::CaseInsensitive) && r.isLetterOrNumber()) apart = true;
  static const char* const kBlanks[] = {"", "", " ", "  ", "\t"};
  const QString b = QLatin1String(kBlanks[rng.bounded(5)]);
  return apart && b.isEmpty() ? QStringLiteral(" ") : b;
}

}  // namespace

TEST_F(TileCompileTest, GeneratedProgramsCompileToTheOraclesCommands) {
  Oracle oracle(53);
  QRandomGenerator& rng = oracle.rng;
  for (int program = 0; program < 400; ++program) {
    QString text;
    std::vector<std::pair<qint64, OracleLine>> written;  // the lines that hold anything, by number
    const int lines = rng.bounded(1, 25);
    const QString eol = rng.bounded(3) == 0 ? QStringLiteral("\r\n") : QStringLiteral("\n");
    for (int i = 0; i < lines; ++i) {
      const qint64 number = 10 * (i + 1);
      if (rng.bounded(12) == 0) {  // a blank line, or a line number alone
        text += (rng.bounded(2) ? QString::number(number) : QString()) + eol;
        continue;
      }
      const OracleLine l = oracle.statement();
      QString line = rng.bounded(6) == 0 ? QStringLiteral(" ") : QString();
      line += QString::number(number);
      // The statement glued to its number, or after blanks (a statement that starts with a
      // digit or a point never comes).
      static const char* const kAfterNumber[] = {"", " ", "  ", "\t"};
      line += QLatin1String(kAfterNumber[rng.bounded(4)]);
      for (qsizetype t = 0; t < l.tokens.size(); ++t) {
        if (t > 0) line += oracle.blank(l.tokens[t - 1], l.tokens[t]);
        line += l.tokens[t];
      }
      if (rng.bounded(5) == 0 && !l.comment) line += QStringLiteral("  ");
      text += line + eol;
      written.emplace_back(number, l);
    }
    if (rng.bounded(2)) text.chop(eol.size());
    // A jump lands on the first command from the line it names; with none there, no jump.
    const auto landing = [&](qint64 line) -> std::optional<qint64> {
      qint64 command = 0;
      bool found = false;
      for (const auto& [number, l] : written) {
        found = found || number == line;
        if (l.comment) continue;
        if (found) return command;
        ++command;
      }
      return std::nullopt;
    };
    QString commands;
    QSet<qint64> noted;
    for (auto& [number, l] : written) {
      if (l.comment) continue;
      if (l.jumpTo) {
        if (const auto at = landing(*l.jumpTo)) {
          l.command[2] = uint8_t(*at & 0xFF);
          l.command[3] = uint8_t(*at >> 8);
        } else {
          l.command = command(0);
          l.note = true;
        }
      }
      commands += TovModule::hexOf(l.command);
      if (l.note) noted.insert(number);
    }
    SCOPED_TRACE(text.toStdString());
    const Image image = compileText(text);
    ASSERT_EQ(image.hex.left(commands.size() + 2).toStdString(), (commands + QStringLiteral("FF")).toStdString());
    QSet<qint64> notedLines;
    for (const Note& n : image.notes) notedLines.insert(n.line);
    ASSERT_EQ(notedLines, noted);
  }
}
