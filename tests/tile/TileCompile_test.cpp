// Compiling BASIC text into the code image with the real tokeniser, and round trips through the
// BASIC writer.
#include "tile/TileCompile.h"
#include "tile/TovLanguage.h"
#include "tile/TovToOrv.h"
#include "tile/TovToTov.h"

#include "analysis/SyntaxRules.h"

#include <QRandomGenerator>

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
      {"10 LED 1\n20 WAIT 30\n30 GOTO 1", "010001000000000004001E00010000000500000000000000", ""},
      {"", "", ""},
      {"20\n30 ( ) THEN\n", "", ""},
      {"10 LED 1\n20", "0100010000000000", ""},
      {"30 IF A>5 THEN GOTO 10", "1000090001000500", "IF compares box # only"},
      {"30 if [0]>5 then 10", "1000090001000500", ""},
      {"30 IF[0]!=5GOTO3", "1000020003000500", ""},
      {"10 A=A+1:LED 1", "0A00010001000000", ""},
      {"20 A=RND(5)\n30 X=BTN()", "0F000400000000000800000000000000", ""},
      {"30 X=BTN(ENTER)\n40 X=BTN(RETURN)", "08000500000000000800050000000000", ""},
      {"40 LED H", "0101080000000000", "not one of them"},
      {"50 LED 1\n10 LED 0", "01000100000000000100000000000000", ""},
      {"60 ' a comment", "0000000000000000", ""},
      {"1 DRAW \"0102030405\"", "2100410083000500", ""},
      {"1 ?\"A\"", "1300410000000000", ""},
      // A fraction is one number, truncated; only a line end closes a statement.
      {"10 WAIT 0.5,1000", "0400000000000000", ""},
      {"10 LED 1.0\n20 GOTO 1", "01000100000000000500000000000000", ""},
      {"10 A=1.9", "0900010001000000", ""},
      {"10 A=-1.5", "0900010000000000", ""},
      {"10 WAIT .5", "0400000001000000", ""},
      {"10 LED\t1", "0100010000000000", ""},
      // The last letter of the text is a box like any other.
      {"10 A=A-B", "0B04010002000000", ""},
      {"10 A=B", "0904010002000000", ""},
      {"10 A=A+B", "0A04010002000000", ""},
      {"10 LED A", "0101010000000000", ""},
      // Quoted characters are read whole, whatever the colouring makes of them.
      {"1 ?\"'\"", "1300270000000000", ""},
      {"1 PRINT \"REM\"", "1300520000000000", ""},
      {"1 ?\"\"\"", "1300220000000000", ""},
      {"1 ?\"\"", "1300000000000000", ""},
      {"1 ?CHR$(13)", "13000D0000000000", ""},
      {"1 PRINT CHR$(A)", "1301010000000000", ""},
      {"1 ?CHR$(300)", "1300FF0000000000", ""},
      {"1 ?CHR$", "1300000000000000", ""},
      // Comparisons the board has, and the ones it lacks.
      {"IF [0]<>5 GOTO 3", "1000020003000500", ""},
      {"IF [0]><5 GOTO 3", "1000020003000500", ""},
      {"IF [0]>=5 GOTO 3", "1000020000000500", ">= is not one of them"},
      {"IF [0] <= 5 GOTO 3", "1000020000000500", "<= is not one of them"},
      // Buttons in hex are read; a text that names no button is said to be one.
      {"30 X=BTN(&h1E)", "0800010000000000", ""},
      {"30 X=BTN(&H1f)", "0800020000000000", ""},
      {"30 X=BTN(&hA)", "0800050000000000", ""},
      {"30 X=BTN(&h0A)", "0800000000000000", "&h0A is not one of them"},
      {"30 X=BTN(SPACE)", "0800000000000000", "SPACE is not one of them"},
      {"10 OUT &h3FF", "0200FF0300000000", ""},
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
      [&] { const Operand l = num(1, 63); return line("GOTO " + l.text, make(0x05, 0, l.value - 1)); },
      [&] {
        const int cmp = rng.bounded(4);
        const Operand v = num(0, 32767), l = num(1, 63);
        return line(QStringLiteral("IF [0] %1 %2 THEN %3").arg(QLatin1String(cmps[cmp]), v.text, l.text),
                    make(0x10, 0, l.value - 1, cmp, v.value));
      },
      [&] {
        const int cmp = rng.bounded(4);
        const Operand v = num(0, 32767), l = num(1, 63);
        return line(QStringLiteral("IF#%1%2GOTO%3").arg(QLatin1String(cmps[cmp]), v.text, l.text),
                    make(0x10, 0, l.value - 1, cmp, v.value));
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
    const int lines = rng.bounded(1, 64);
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
