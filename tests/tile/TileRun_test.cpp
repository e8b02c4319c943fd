// Tile programs judged by the board's interpreter, the real Orvane_App: a program numbered by
// tens, with comments, jumps to statement and comment lines, counted loops and skips, compiles
// without a note, and the BASIC its commands turn back into prints what the program itself
// prints when the interpreter runs each of them.
#include "tile/TileCompile.h"
#include "tile/TovLanguage.h"
#include "tile/TovToOrv.h"

#include "analysis/SyntaxRules.h"
#include "support/OvProcess.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>

namespace {

class TileRunTest : public ::testing::Test {
protected:
  void SetUp() override {
    RegModule::MakeSyntaxColor();
    TovLanguage::resetTovLangForTest();
    TovLanguage::SetTovLang();
    // The interpreter reads "#" as the start of a hex number; box 0 is "[0]" to it.
    TovModule::gTovBoxZero = QStringLiteral("[0]");
  }
  void TearDown() override { TovModule::gTovBoxZero = QStringLiteral("[0]"); }
};

// What the interpreter prints when it runs the program; none for an error report or no end.
std::optional<QStringList> boardRun(const QString& program) {
  const auto lines = kwtest::runOnBoard(program.toStdString());
  if (!lines) return std::nullopt;
  QStringList out;
  for (const std::string& l : *lines) out << QString::fromStdString(l);
  return out;
}

// A program of blocks, each line numbered by tens: statements on the boxes A to G (box 0 is the
// loop counter and what IF compares), prints, skips forward to a later line (a statement or a
// comment), counted loops back to a line of the loop, comment lines and comments after a
// statement's colon, and an END, mid-program behind a skip or last.
class Generator {
public:
  explicit Generator(quint32 seed) : rng(seed) {}

  QString program() {
    lines.clear();
    jumps.clear();
    const int blocks = rng.bounded(2, 7);
    for (int b = 0; b < blocks; ++b) {
      switch (rng.bounded(5)) {
        case 0: loop(); break;
        case 1: skip(); break;
        case 2: add(QStringLiteral("' ") + word()); break;
        default: add(simple()); break;
      }
    }
    add(QStringLiteral("END"));
    // The skips land on lines written after them.
    for (const auto& [from, to] : jumps) lines[from].replace(QStringLiteral("@"), QString::number(10 * (to + 1)));
    QString text;
    for (int i = 0; i < lines.size(); ++i) text += QString::number(10 * (i + 1)) + u' ' + lines[i] + u'\n';
    return text;
  }

private:
  QRandomGenerator rng;
  QStringList lines;
  std::vector<std::pair<int, int>> jumps;

  int add(const QString& line) {
    lines << line;
    return int(lines.size()) - 1;
  }
  QString word() {
    static const char* const kWords[] = {"start", "it's here", "x:y", "REM again", "\"quoted\""};
    return QLatin1String(kWords[rng.bounded(int(std::size(kWords)))]);
  }
  QString box() { return QString(QChar(char16_t(u'A' + rng.bounded(7)))); }
  // A statement that leaves box 0 alone, now and then with a comment after it.
  QString simple() {
    QString s;
    switch (rng.bounded(6)) {
      case 0: s = box() + u'=' + QString::number(rng.bounded(0, 50)); break;
      case 1: {
        const QString b = box();
        static const char kOps[] = "+-*/%";
        s = b + u'=' + b + QChar(kOps[rng.bounded(5)]) + QString::number(rng.bounded(1, 9));
        break;
      }
      case 2: s = QStringLiteral("?\"") + QChar(char16_t(u'A' + rng.bounded(26))) + u'"'; break;
      case 3: s = QStringLiteral("?") + box(); break;
      case 4: s = QStringLiteral("?[0]"); break;
      default: s = QStringLiteral("LED ") + QString::number(rng.bounded(2)); break;
    }
    // The board's statements end at a colon before a comment.
    if (rng.bounded(4) == 0) s += (rng.bounded(2) ? QStringLiteral(":'") : QStringLiteral(" : REM ")) + word();
    return s;
  }
  QString comparison() {
    static const char* const kSigns[] = {"=", ">", "<", "!=", "<>"};
    return QLatin1String(kSigns[rng.bounded(int(std::size(kSigns)))]);
  }
  // [0]=0, a body, [0]=[0]+1, IF [0]<n GOTO the body's first line (or a comment before it).
  void loop() {
    add(QStringLiteral("[0]=0"));
    const int top = rng.bounded(3) == 0 ? add(QStringLiteral("REM loop")) : int(lines.size());
    const int body = rng.bounded(1, 4);
    for (int i = 0; i < body; ++i) add(simple());
    add(QStringLiteral("[0]=[0]+1"));
    add(QStringLiteral("IF [0]<%1 GOTO %2").arg(rng.bounded(1, 5)).arg(10 * (top + 1)));
  }
  // IF on box 0 or GOTO to a later line: past some statements, a comment line or an END.
  void skip() {
    const bool unconditional = rng.bounded(4) == 0;
    const int from = add(unconditional ? QStringLiteral("GOTO @")
                                       : QStringLiteral("IF [0]%1%2 THEN GOTO @").arg(comparison()).arg(rng.bounded(0, 5)));
    if (rng.bounded(2) == 0) lines[from].remove(QStringLiteral("THEN "));
    const int over = rng.bounded(1, 4);
    for (int i = 0; i < over; ++i) add(rng.bounded(4) == 0 ? QStringLiteral("END") : simple());
    const int to = rng.bounded(3) == 0 ? add(QStringLiteral("' landing")) : int(lines.size());
    jumps.emplace_back(from, to);
  }
};

}  // namespace

// The program of a loop numbered by tens prints its three X when run from its tile commands.
TEST_F(TileRunTest, ALoopNumberedByTensRunsAsWritten) {
  const QString program = QStringLiteral("10 [0]=0\n20 [0]=[0]+1\n30 ?\"X\"\n40 IF [0]<3 GOTO 20\n");
  const TileCompile::Image image = TileCompile::compileText(program);
  ASSERT_TRUE(image.notes.isEmpty()) << TileCompile::noteText(image.notes.front()).toStdString();
  const QString basic = TovModule::ConvHextoOrv(image.hex);
  EXPECT_EQ(basic, QStringLiteral("1 [0]=0\n2 [0]=[0]+1\n3 ?\"X\"\n4 IF[0]<3GOTO2\n"));
  const auto expected = boardRun(program);
  ASSERT_TRUE(expected.has_value());
  EXPECT_EQ(*expected, (QStringList{QStringLiteral("X"), QStringLiteral("X"), QStringLiteral("X")}));
  EXPECT_EQ(boardRun(basic), expected);
}

TEST_F(TileRunTest, GeneratedProgramsPrintWhatTheirCommandsPrint) {
  Generator generator(59);
  for (int i = 0; i < 40; ++i) {
    const QString program = generator.program();
    SCOPED_TRACE(program.toStdString());
    const TileCompile::Image image = TileCompile::compileText(program);
    ASSERT_TRUE(image.notes.isEmpty()) << TileCompile::noteText(image.notes.front()).toStdString();
    ASSERT_FALSE(image.tooLong());
    const QString basic = TovModule::ConvHextoOrv(image.hex);
    SCOPED_TRACE(basic.toStdString());
    // The BASIC of the commands is the same program to the compile.
    EXPECT_EQ(TileCompile::compileText(basic).hex, image.hex);
    const auto expected = boardRun(program);
    ASSERT_TRUE(expected.has_value()) << "the interpreter does not run the program";
    EXPECT_EQ(boardRun(basic), expected);
  }
}

// Lines kept as the board's line editor keeps them: the tiles run the program the board runs.
TEST_F(TileRunTest, LinesWrittenTwiceOrOutOfOrderRunAsTheBoardKeepsThem) {
  struct Case {
    const char* name;
    const char* text;
    QStringList prints;
  } const cases[] = {
      {"a line written twice", "10 [0]=0\n20 ?\"A\"\n20 ?\"B\"\n30 [0]=[0]+1\n40 IF [0]<3 GOTO 20\n", {"B", "B", "B"}},
      {"lines out of order", "40 IF [0]<3 GOTO 20\n30 [0]=[0]+1\n10 [0]=0\n20 ?\"X\"\n", {"X", "X", "X"}},
      {"a number alone", "10 [0]=0\n20 ?\"A\"\n25 ?\"C\"\n30 [0]=[0]+1\n25\n40 IF [0]<2 GOTO 20\n", {"A", "A"}},
      {"blanks between a number's digits", "1 0 [0]=0\n2 0 ?\"D\"\n30 [0]=[0]+1\n40 IF [0]<2 GOTO 20\n", {"D", "D"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString program = QString::fromUtf8(c.text);
    const auto expected = boardRun(program);
    ASSERT_TRUE(expected.has_value());
    EXPECT_EQ(*expected, c.prints);
    const TileCompile::Image image = TileCompile::compileText(program);
    const QString basic = TovModule::ConvHextoOrv(image.hex);
    SCOPED_TRACE(basic.toStdString());
    EXPECT_EQ(boardRun(basic), expected);
  }
}

// Generated programs typed in another order, with lines that a later line of their number
// replaces or removes: the board runs each as the program itself, and the tiles are the
// program's tiles, each change noted.
TEST_F(TileRunTest, GeneratedProgramsTypedOutOfOrderGiveTheProgramsTiles) {
  Generator generator(66);
  std::mt19937 rng(6604);
  for (int round = 0; round < 20; ++round) {
    const QString program = generator.program();
    QStringList lines = program.split(u'\n', Qt::SkipEmptyParts);
    std::shuffle(lines.begin(), lines.end(), rng);
    QStringList typed;
    const auto anywhere = [&](qsizetype from) { return from + qsizetype(rng() % (typed.size() - from + 1)); };
    for (const QString& line : lines) {
      // A line of the number of a program line, typed before it: that line replaces it.
      const QString number = line.section(u' ', 0, 0);
      if (rng() % 3 == 0) typed.insert(anywhere(0), number + QStringLiteral(" ?\"Z\""));
      typed.append(line);
      // A line between two of the program's, which its number typed alone later removes.
      if (rng() % 4 == 0) {
        const QString between = QString::number(number.toInt() + 5);
        const qsizetype at = anywhere(0);
        typed.insert(at, between + QStringLiteral(" ?\"Y\""));
        typed.insert(anywhere(at + 1), between);
      }
    }
    const QString text = typed.join(u'\n') + u'\n';
    SCOPED_TRACE(text.toStdString());
    const auto expected = boardRun(program);
    ASSERT_TRUE(expected.has_value());
    EXPECT_EQ(boardRun(text), expected);
    const TileCompile::Image image = TileCompile::compileText(text);
    EXPECT_EQ(image.hex, TileCompile::compileText(program).hex);
    EXPECT_EQ(image.notes.isEmpty(), text == program);
    EXPECT_EQ(boardRun(TovModule::ConvHextoOrv(image.hex)), expected);
  }
}
