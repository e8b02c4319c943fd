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
  struct Case {
    const char *text, *commands;
  } const cases[] = {
      {"10 LED 1\n", "0100010000000000"},
      {"10 LED 1", "0100010000000000"},
      {"10 LED 1\n20 WAIT 30\n30 GOTO 1\n", "010001000000000004001E00010000000500000000000000"},
      {"", ""},
      {"20\n30 ( ) THEN\n\n", ""},
      {"30 IF A>5 THEN GOTO 10", "1000090001000500"},
      {"30 if [0]>5 then 10", "1000090001000500"},
      {"30 IF[0]!=5GOTO3", "1000020003000500"},
      {"10 A=A+1:LED 1", "0A00010001000000"},
      {"20 A=RND(5)\n30 X=BTN()\n", "0F000400000000000800000000000000"},
      {"30 X=BTN(ENTER)\n40 X=BTN(RETURN)\n", "08000500000000000800050000000000"},
      {"40 LED H", "0101080000000000"},
      {"50 LED 1\n10 LED 0\n", "01000100000000000100000000000000"},
      {"60 ' a comment\n", "0000000000000000"},
      {"1 DRAW \"0102030405\"", "2100410083000500"},
      {"1 ?\"A\"", "1300410000000000"},
  };
  for (const Case& c : cases) {
    const Image image = compileText(QString::fromUtf8(c.text));
    const QString commands = QLatin1String(c.commands);
    EXPECT_EQ(image.hex, commands + QStringLiteral("FF") + zeros(1022 - int(commands.size()))) << c.text;
    EXPECT_EQ(image.commands, commands.size() / 16) << c.text;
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

TEST_F(TileCompileTest, GeneratedProgramsSurviveTheRoundTripThroughBasic) {
  QRandomGenerator rng(2029);
  const auto num = [&](int low, int high) { return QString::number(rng.bounded(low, high + 1)); };
  const QStringList boxes{QStringLiteral("[0]"), QStringLiteral("#"), QStringLiteral("A"), QStringLiteral("B"),
                          QStringLiteral("C"), QStringLiteral("D"), QStringLiteral("E"), QStringLiteral("F"),
                          QStringLiteral("G")};
  const auto box = [&] { return boxes[rng.bounded(int(boxes.size()))]; };
  const auto value = [&](int low, int high) { return rng.bounded(3) == 0 ? box() : num(low, high); };
  const QStringList cmps{QStringLiteral("="), QStringLiteral(">"), QStringLiteral("<"), QStringLiteral("!=")};
  const QStringList buttons{QStringLiteral("UP"), QStringLiteral("DOWN"), QStringLiteral("LEFT"),
                            QStringLiteral("RIGHT"), QStringLiteral("ENTER"), QStringLiteral("30"), QString()};
  const QStringList ops{QStringLiteral("+"), QStringLiteral("-"), QStringLiteral("*"), QStringLiteral("/"),
                        QStringLiteral("%")};
  const auto character = [&] {
    int code = rng.bounded(256);
    if (code == 34) code = 35;
    return TovModule::ConvTovToStr(code, false);
  };
  const auto draw = [&] {
    QString rows;
    for (int i = 0; i < 5; ++i) rows += TovModule::HEX2(rng.bounded(32));
    return QStringLiteral("\"") + rows + QStringLiteral("\"");
  };
  const std::function<QString()> forms[] = {
      [&] { return QStringLiteral("LED ") + value(0, 1); },
      [&] { return QStringLiteral("OUT ") + num(0, 6) + QStringLiteral(",") + num(0, 1); },
      [&] { return QStringLiteral("OUT ") + value(0, 1024); },
      [&] { return QStringLiteral("PWM ") + num(2, 5) + QStringLiteral(",") + value(0, 32767); },
      [&] { return QStringLiteral("WAIT ") + value(0, 32767); },
      [&] { return QStringLiteral("WAIT ") + value(0, 32767) + QStringLiteral(",60"); },
      [&] { return QStringLiteral("WAIT ") + value(0, 32767) + QStringLiteral(",1000"); },
      [&] { return QStringLiteral("WAITMS ") + value(0, 32767); },
      [&] { return QStringLiteral("GOTO ") + num(1, 63); },
      [&] { return QStringLiteral("IF [0] ") + cmps[rng.bounded(4)] + QStringLiteral(" ") + num(0, 32767) + QStringLiteral(" THEN ") + num(1, 63); },
      [&] { return QStringLiteral("IF#") + cmps[rng.bounded(4)] + num(0, 32767) + QStringLiteral("GOTO") + num(1, 63); },
      [&] { return box() + QStringLiteral("=RND(") + value(1, 4) + QStringLiteral(")"); },
      [&] { return box() + QStringLiteral("=BTN(") + buttons[rng.bounded(int(buttons.size()))] + QStringLiteral(")"); },
      [&] { return box() + QStringLiteral("=IN(") + num(1, 4) + QStringLiteral(")"); },
      [&] { return box() + QStringLiteral("=ANA(") + num(0, 2) + QStringLiteral(")"); },
      [&] { return QStringLiteral("PRINT ") + character(); },
      [&] { return QStringLiteral("?") + (rng.bounded(2) ? character() : box()); },
      [&] { return QStringLiteral("LC ") + value(0, 31) + QStringLiteral(",") + value(0, 23); },
      [&] { return QStringLiteral("LOCATE ") + value(0, 31) + QStringLiteral(",") + value(0, 23); },
      [&] { return box() + QStringLiteral("=SCR(") + value(0, 31) + QStringLiteral(",") + value(0, 23) + QStringLiteral(")"); },
      [&] { return QStringLiteral("LRUN ") + num(0, 7); },
      [&] { return QStringLiteral("CLS"); },
      [&] { return QStringLiteral("BEEP"); },
      [&] { return QStringLiteral("CLT"); },
      [&] { return box() + QStringLiteral("=TICK()"); },
      [&] { return QStringLiteral("END"); },
      [&] { return box() + QStringLiteral("=Accel") + QStringList{"X", "Y", "Z"}[rng.bounded(3)] + QStringLiteral("()"); },
      [&] { return box() + QStringLiteral("=Magnet") + QStringList{"X", "Y", "Z"}[rng.bounded(3)] + QStringLiteral("()"); },
      [&] { return box() + QStringLiteral("=TEMP()"); },
      [&] { return QStringLiteral("RadioT ") + value(0, 32767); },
      [&] { return box() + QStringLiteral("=RadioR()"); },
      [&] { return QStringLiteral("CHANNEL ") + value(0, 24); },
      [&] { return QStringLiteral("DRAW ") + draw(); },
      [&] { return box() + QStringLiteral("=") + value(0, 32767); },
      [&] {
        const QString b = box();
        return b + QStringLiteral("=") + b + ops[rng.bounded(int(ops.size()))] + value(0, 32767);
      },
  };
  const int formCount = int(std::size(forms));
  for (int program = 0; program < 300; ++program) {
    QString text;
    const int lines = rng.bounded(1, 64);
    for (int i = 0; i < lines; ++i)
      text += QString::number(10 * (i + 1)) + QLatin1Char(' ') + forms[(program * 7 + i) % formCount]() + QLatin1Char('\n');
    const Image image = compileText(text);
    ASSERT_EQ(image.commands, lines) << text.toStdString();
    ASSERT_EQ(image.hex.size(), 1024);
    for (const char* zero : {"[0]", "#"}) {
      TovModule::gTovBoxZero = QLatin1String(zero);
      const QString basic = TovModule::ConvHextoOrv(image.hex);
      ASSERT_EQ(compileText(basic).hex, image.hex) << text.toStdString() << "\n--\n" << basic.toStdString();
    }
    for (int v = 0; v < 6; ++v) {
      TovLanguage::gQLn = v;
      EXPECT_EQ(TovModule::ConvHextoTov(image.hex, true, true).count(QLatin1Char('\n')), lines + 1);
    }
    TovLanguage::gQLn = 0;
  }
}
