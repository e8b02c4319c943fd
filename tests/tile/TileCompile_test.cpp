// Compiling BASIC text into the code image with the real tokeniser, and round trips through the
// BASIC writer.
#include "tile/TileCompile.h"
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
      {"10GOTO3", "0500020000000000", ""},
      {"10LEDA", "0101010000000000", ""},
      // A sign where a value is awaited is the number's; after a value it subtracts.
      {"IF [0]>-1 GOTO 5", "1000040001000000", ""},
      {"IF [0]<-5 GOTO 2", "1000010002000000", ""},
      {"IF [0] > - 1 GOTO 5", "1000040001000000", ""},
      {"A=SCR(-1,5)", "1500000005000000", ""},
      {"A=RND(-3)", "0F00010000000000", ""},
      {"A=A -4", "0B00010004000000", ""},
      {"A=A - 4", "0B00010004000000", ""},
      {"A=A--4", "0B00010000000000", ""},
      {"A=A+-4", "0A00010000000000", ""},
      {"A=-&h4", "0900010000000000", ""},
      {"A=+5", "0900010005000000", ""},
      {"LED -3", "0100000000000000", ""},
      {"OUT 1,-1", "1A00010000000000", ""},
      {"GOTO -3", "0500000000000000", ""},
      {"A=TICK()-1", "1900000000000000", ""},
      // Comments and strings are read whole.
      {"10 REM it's \"x\"\n20 LED 1", "00000000000000000100010000000000", ""},
      {"10 LED 1 ' x:LED 0", "0100010000000000", ""},
      {"10 PRINT \":\"", "13003A0000000000", ""},
      {"10 ?\"REM\"", "1300520000000000", ""},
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
  QStringList tokens;         // the statement's tokens as written, blanks to be chosen
  TovModule::Command command{};
  bool note = false;          // the board cannot do it as written
};

class Oracle {
public:
  explicit Oracle(quint32 seed) : rng(seed) {}

  // A number in one of the forms a user writes, with its value as the tables read it.
  Operand number(qint64 low, qint64 high) {
    const qint64 n = low + qint64(rng.bounded(quint64(high - low + 1)));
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
  // A value operand: the number clamped, or the box with its kind bit.
  const auto operand = [&](const Operand& o, qint64 low, qint64 high, int slot, int& kinds) {
    if (!o.box) return clamp(o.value, low, high);
    kinds |= 1 << (2 * (slot - 1));
    if (o.value > 7) l.note = true;
    return o.value;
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
      // Plain operands read no box: a box gives the lowest value, and no note.
      l.command = command(0x1A, 0, a.box ? 0 : clamp(a.value, 0, 6), b.box ? 0 : clamp(b.value, 0, 1));
      break;
    }
    case 3: {
      const Operand a = number(-3, 9), b = value(0, 32767);
      put({word("PWM"), a.text, QStringLiteral(","), b.text});
      const qint64 bv = operand(b, 0, 32767, 2, k);
      l.command = command(0x03, k, clamp(a.value, 2, 5), bv);
      break;
    }
    case 4: {
      const Operand v = value(0, 32767);
      const int unit = rng.bounded(4);
      const QString units[] = {QString(), QStringLiteral("60"), QStringLiteral("1000"), QStringLiteral("+60")};
      if (unit == 0) put({word("WAIT"), v.text});
      else put({word("WAIT"), v.text, QStringLiteral(","), units[unit]});
      const qint64 a = operand(v, 0, 32767, 1, k);
      l.command = command(0x04, k, a, unit <= 1 ? 1 : 0);
      break;
    }
    case 6: {
      const Operand v = number(-5, 70);
      put({word("GOTO"), v.text});
      l.command = command(0x05, 0, std::max<qint64>(0, v.value - 1));
      break;
    }
    case 7: {
      static const char* const kSigns[][2] = {{"=", "0"}, {">", "1"}, {"<", "2"}, {"!=", "3"}, {"<>", "3"},
                                              {"><", "3"}, {">=", "-"}, {"<=", "-"}};
      const auto& sign = kSigns[rng.bounded(int(std::size(kSigns)))];
      const Operand b = rng.bounded(8) ? (rng.bounded(2) ? Operand{QStringLiteral("[0]"), 0, true}
                                                         : Operand{QStringLiteral("#"), 0, true})
                                       : box(false);
      const Operand v = number(-40, 32800), line = number(-2, 70);
      const bool then = rng.bounded(2);
      put({word("IF"), b.text, QLatin1String(sign[0]), v.text, then ? word("THEN") : word("GOTO"), line.text});
      if (b.value != 0) l.note = true;
      if (QLatin1String(sign[1]) == QLatin1String("-")) l.note = true;
      const qint64 code = QLatin1String(sign[1]) == QLatin1String("-") ? 0 : QString::fromLatin1(sign[1]).toInt();
      l.command = command(0x10, 0, std::max<qint64>(0, line.value - 1), code, clamp(v.value, 0, 32767));
      break;
    }
    case 8: {
      const Operand v = value(1, 4);
      put({box(false).text, QStringLiteral("="), word("RND"), QStringLiteral("("), v.text, QStringLiteral(")")});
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
      put({box(false).text, QStringLiteral("="), word("BTN"), QStringLiteral("("), QLatin1String(b[0]), QStringLiteral(")")});
      l.note = QLatin1String(b[1]) == QLatin1String("-");
      l.command = command(0x08, 0, l.note ? 0 : QString::fromLatin1(b[1]).toInt());
      break;
    }
    case 10: {
      const Operand v = number(-3, 8);
      put({box(false).text, QStringLiteral("="), word("IN"), QStringLiteral("("), v.text, QStringLiteral(")")});
      l.command = command(0x06, 0, clamp(v.value, 1, 4));
      break;
    }
    case 11: {
      const Operand v = number(-3, 8);
      put({box(false).text, QStringLiteral("="), word("ANA"), QStringLiteral("("), v.text, QStringLiteral(")")});
      l.command = command(0x07, 0, clamp(v.value, 0, 2));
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
        put({box(false).text, QStringLiteral("="), word("SCR"), QStringLiteral("("), x.text, QStringLiteral(","), y.text,
             QStringLiteral(")")});
      else
        put({rng.bounded(2) ? word("LOCATE") : word("LC"), x.text, QStringLiteral(","), y.text});
      const qint64 a = operand(x, 0, 31, 1, k), b = operand(y, 0, 23, 2, k);
      l.command = command(scr ? 0x15 : 0x14, k, a, b);
      break;
    }
    case 17: {
      const Operand v = number(-3, 9);
      put({word("LRUN"), v.text});
      l.command = command(0x16, 0, clamp(v.value, 0, 7));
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
      put({box(false).text, QStringLiteral("="), word(r[0]), QStringLiteral("("), QStringLiteral(")")});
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
      static const char kOps[] = "+-*/%";
      const int op = rng.bounded(5);
      const Operand left = box(), target = rng.bounded(4) ? left : box(), v = value(0, 32767);
      put({left.text, QStringLiteral("="), target.text, QString(QChar(kOps[op])), v.text});
      if (target.value > 7) l.note = true;
      const qint64 b = operand(v, 0, 32767, 2, k);
      l.command = command(0x0A + op, k, target.value, b);
      break;
    }
    default: {
      // A comment: the empty command.
      static const char* const kComments[] = {"' it's \"quoted\": x", "REM LED 1", "rem", "'"};
      put({QLatin1String(kComments[rng.bounded(4)])});
      l.command = command(0);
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
    QString text, commands;
    QSet<qint64> noted;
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
      if (rng.bounded(5) == 0 && !l.tokens.last().startsWith(u'\'') && !l.tokens.last().startsWith(QLatin1String("REM"), Qt::CaseInsensitive))
        line += QStringLiteral("  ");
      text += line + eol;
      commands += TovModule::hexOf(l.command);
      if (l.note) noted.insert(number);
    }
    if (rng.bounded(2)) text.chop(eol.size());
    SCOPED_TRACE(text.toStdString());
    const Image image = compileText(text);
    ASSERT_EQ(image.hex.left(commands.size() + 2).toStdString(), (commands + QStringLiteral("FF")).toStdString());
    QSet<qint64> notedLines;
    for (const Note& n : image.notes) notedLines.insert(n.line);
    ASSERT_EQ(notedLines, noted);
  }
}
