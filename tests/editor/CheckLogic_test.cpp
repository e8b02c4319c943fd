// The program check and the debugger's reckoning, driven without widgets.
#include "editor/CheckModule.h"
#include "editor/DebugLogic.h"

#include "charset/OVFDModule.h"
#include "support/BoardSession.h"
#include "support/OvProcess.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>

using CheckModule::CheckFinding;

namespace CheckModule {
// A finding as a failing test shows it.
void PrintTo(const CheckFinding& f, std::ostream* os) {
  *os << "{" << f.kind.toStdString() << ", " << f.line.toStdString() << ", " << f.message.toStdString() << ", "
      << f.start << ", " << f.length << "}";
}
}  // namespace CheckModule

namespace {

const QString E = CheckModule::kError, W = CheckModule::kWarning;

// A program written as lines with " / " between them.
QString programOf(const char* lines) {
  return QString::fromUtf8(lines).replace(QStringLiteral(" / "), QStringLiteral("\n"));
}

// What the real board prints running the program, typed into a fresh one.
std::string runOnBoard(const QString& program) {
  QTemporaryDir home;
  kwtest::BoardSession board(home.path().toStdString());
  EXPECT_TRUE(board.started());
  if (!board.started()) return {};
  board.type(OVFDModule::U8toASCII(program).toStdString());
  return board.run();
}

struct StaticCase {
  const char* name;
  QString text;
  QList<CheckFinding> findings;
};

TEST(StaticCheck, FindingsByCase) {
  const QString longLine = QStringLiteral("10 '") + QString(99, QChar(0x01B1));
  const QString fitting = QStringLiteral("10 '") + QString(98, QChar(0x01B1));
  const StaticCase cases[] = {
      {"empty", QString(), {}},
      {"blank lines", QStringLiteral("\n  \n\n"), {}},
      {"250 spaces", QString(250, u' '), {}},
      {"duplicate and descending",
       QStringLiteral("10 A\n20 B\n10 C\n15 D"),
       {{E, "10", QStringLiteral("行番号 10 が重複しています"), 10, 4},
        {W, "15", QStringLiteral("行番号が昇順ではありません (前: 20)"), 15, 4}}},
      {"zero", QStringLiteral("0 A"), {{E, "0", QStringLiteral("行番号が範囲外です (1〜32767)"), 0, 3}}},
      // A minus sign is no digit: the board takes the line for a command, not a program line.
      {"negative", QStringLiteral("-5 A"), {}},
      {"too high", QStringLiteral("40000 A"), {{E, "40000", QStringLiteral("行番号が範囲外です (1〜32767)"), 0, 7}}},
      {"open string", QStringLiteral("10 PRINT \"A("),
       {{E, QStringLiteral("1行目"), QStringLiteral("文字列の \" が閉じられていません"), 0, 12}}},
      // The board reads a keyword from its first letters, so REMARK is REM and a comment.
      {"REMARK is a comment", QStringLiteral("10 REMARK ("), {}},
      {"a quote in a comment", QStringLiteral("10 A=(1) 'say \"hi"), {}},
      {"REM is", QStringLiteral("10 REM (\n20 A=1:REM (\n30 '("), {}},
      // A graphic character whose Unicode capital is two characters long (U+01F0) leaves the
      // REM after it where it is.
      {"graphics before REM", QStringLiteral("10 ?\"") + QString(5, QChar(0x1F0)) + QStringLiteral("\":REM (\n20 A=1:rem ("),
       {}},
      {"jump in a string", QStringLiteral("10 PRINT \"GOTO 99\""), {}},
      {"jump after REM", QStringLiteral("10 REM GOTO 99"), {}},
      {"computed jump", QStringLiteral("10 GOSUB 5*10"), {}},
      // A target is read as the board reads it: its value as a 16-bit number, in any base.
      {"hexadecimal target", QStringLiteral("10 GOTO #1E"),
       {{E, QStringLiteral("1行目"), QStringLiteral("ジャンプ先 #1E が見つかりません"), 0, 11}}},
      {"hexadecimal target found", QStringLiteral("10 GOTO #1E\n30 END"), {}},
      {"jump after an apostrophe", QStringLiteral("10 ' GOTO 99"), {}},
      {"missing label", QStringLiteral("10 GOSUB @END"),
       {{E, QStringLiteral("1行目"), QStringLiteral("ジャンプ先ラベル @END が見つかりません"), 0, 13}}},
      // Labels compare as the board compares them: exactly, letter case and all.
      {"label in other case", QStringLiteral("10 GOSUB @END\n20 @end"),
       {{E, QStringLiteral("1行目"), QStringLiteral("ジャンプ先ラベル @END が見つかりません"), 0, 13}}},
      {"label after colon form", QStringLiteral("10 GOTO @LOOP\n20 @LOOP:PRINT 1"), {}},
      {"label after colon form in other case", QStringLiteral("10 GOTO @LOOP\n20 @loop:PRINT 1"),
       {{E, QStringLiteral("1行目"), QStringLiteral("ジャンプ先ラベル @LOOP が見つかりません"), 0, 13}}},
      // The board takes the first label line whose label begins the jump's, and stops on the rest.
      {"a shorter label first", QStringLiteral("10 GOTO @LOOP\n20 @L\n30 @LOOP"),
       {{E, QStringLiteral("1行目"),
         QStringLiteral("ジャンプ先ラベル @LOOP の始まりと同じラベルが先の行にあり、そこで Syntax error になります"), 0, 13}}},
      {"a shorter label after", QStringLiteral("10 GOTO @LOOP\n20 @LOOP\n30 @L"), {}},
      {"kana label", QStringLiteral("10 GOTO @\uFF71\uFF72\n20 @\uFF71\uFF72"), {}},
      {"kana label in both widths", QStringLiteral("10 GOTO @\u30A2\u30A4\n20 @\uFF71\uFF72"), {}},
      {"kana label missing", QStringLiteral("10 GOTO @\uFF71\uFF72\n20 @\uFF72"),
       {{E, QStringLiteral("1行目"), QStringLiteral("ジャンプ先ラベル @\uFF71\uFF72 が見つかりません"), 0, 11}}},
      {"kana label begun first", QStringLiteral("10 GOTO @\uFF71\uFF72\n20 @\uFF71"),
       {{E, QStringLiteral("1行目"),
         QStringLiteral("ジャンプ先ラベル @\uFF71\uFF72 の始まりと同じラベルが先の行にあり、そこで Syntax error になります"), 0,
         11}}},
      // The board keeps a blank after the number's own one: that line is no label line.
      {"label after two blanks", QStringLiteral("10 GOTO @L\n20  @L"),
       {{E, QStringLiteral("1行目"), QStringLiteral("ジャンプ先ラベル @L が見つかりません"), 0, 10}}},
      {"one LED/WAIT warning", QStringLiteral("10 LED -1:WAIT -2"),
       {{W, QStringLiteral("1行目"), QStringLiteral("LED に負の値が指定されています"), 0, 17}}},
      {"FOR and NEXT in strings and comments", QStringLiteral("10 PRINT \"FOR\":REM NEXT\n20 ' FOR"), {}},
      {"LED in a string", QStringLiteral("10 PRINT \"LED -1\""), {}},
      // FOR and NEXT are counted where the board reads them as statements: FORMAT is FOR M... and
      // NEXTX is NEXT with an X after it, glued words are words, and a variable F is no FOR.
      {"FOR and NEXT counted as the board reads them",
       QStringLiteral("10 FOR I=1 TO 2\n20 FOR J=1 TO 2\n30 NEXT\n40 FORMAT\n50 NEXTX\n60 F=1"),
       {{W, "-", QStringLiteral("FOR (3) と NEXT (2) の数が一致していません"), 0, 0}}},
      {"FOR and NEXT glued", QStringLiteral("10 FORI=1TO2:NEXT:IF 1 FOR J=1 TO 2\n20 next"), {}},
      {"LED glued to its value", QStringLiteral("10 LED-1"),
       {{W, QStringLiteral("1行目"), QStringLiteral("LED に負の値が指定されています"), 0, 8}}},
      // Jump words as the board reads them: blanks inside, any letter case, glued to the target.
      {"GO SUB to a missing line", QStringLiteral("10 PRINT 1\n40 GO SUB 99"),
       {{E, QStringLiteral("2行目"), QStringLiteral("ジャンプ先 99 が見つかりません"), 11, 12}}},
      {"jump words spelt apart and glued", QStringLiteral("10 go to20:G OSUB 30\n20 gS b 40:IF 1 GO TO50 ELSE GOTO 10"),
       {{E, QStringLiteral("1行目"), QStringLiteral("ジャンプ先 30 が見つかりません"), 0, 20},
        {E, QStringLiteral("2行目"), QStringLiteral("ジャンプ先 40 が見つかりません"), 21, 36},
        {E, QStringLiteral("2行目"), QStringLiteral("ジャンプ先 50 が見つかりません"), 21, 36}}},
      // A label read ends where the label of the line that catches it ends: what follows it is an
      // expression, which is not checked, or stops the jump.
      {"a label jump going on as an expression", QStringLiteral("10 GOSUB @L+0\n20 END\n30 @L:RETURN"), {}},
      {"a label jump with a value after the label", QStringLiteral("10 GOTO @L X\n20 @L"),
       {{E, QStringLiteral("1行目"),
         QStringLiteral("ジャンプ先ラベル @L X の始まりと同じラベルが先の行にあり、そこで Syntax error になります"), 0, 12}}},
      {"a label jump going on as an expression to no label", QStringLiteral("10 GOSUB @L+0\n20 @M"),
       {{E, QStringLiteral("1行目"), QStringLiteral("ジャンプ先ラベル @L+0 が見つかりません"), 0, 13}}},
      {"line start after a blank line", QStringLiteral("10 A=1\n\n20 B=("),
       {{E, QStringLiteral("3行目"), QStringLiteral("括弧 () の対応が一致していません"), 8, 6}}},
      {"over 200 bytes", longLine,
       {{W, QStringLiteral("1行目"), QStringLiteral("1行が200バイトを超えています (202B)"), 0, 103}}},
      {"200 bytes", fitting, {}},
      // Line numbers read as the board's line editor reads them.
      {"no space after the number", QStringLiteral("10PRINT 1\n20 GOTO 10"), {}},
      {"a tab after the number", QStringLiteral("10\tPRINT 1\n20 GOTO 10"), {}},
      {"indented", QStringLiteral("   10 PRINT 1\n20 GOTO 10"), {}},
      {"full-width digits", QStringLiteral("\uFF11\uFF10 PRINT 1\n20 GOTO 10"), {}},
      {"glued and repeated", QStringLiteral("10 A\n10B"),
       {{E, "10", QStringLiteral("行番号 10 が重複しています"), 5, 3}}},
      {"glued label line", QStringLiteral("10@TOP\n20 GOTO @TOP"), {}},
      // A line of nothing but its number is no line to the board: a jump to it goes to no line.
      // Typed after a line of its number, it removes that line.
      {"a jump to a line of nothing but its number",
       QStringLiteral("10 PRINT \"START\"\n20 GOSUB 100\n30 PRINT \"END\":END\n100\n110 PRINT \"SUB\":RETURN"),
       {{E, QStringLiteral("2行目"), QStringLiteral("ジャンプ先 100 は行番号だけの行で、実機にはその行がありません"), 17, 12}}},
      {"a line removed by its number alone", QStringLiteral("10 A\n10 \n20 GOTO 10"),
       {{E, "10", QStringLiteral("行番号 10 だけの行で、実機では前の行 10 が消えます"), 5, 3},
        {E, QStringLiteral("3行目"), QStringLiteral("ジャンプ先 10 は行番号だけの行で、実機にはその行がありません"), 9, 10}}},
      {"a number alone before its line", QStringLiteral("10\n10 A\n20 GOTO 10"), {}},
      {"a number alone out of order", QStringLiteral("20 A\n10\n30 B"), {}},
      {"a line of blanks after the number", QStringLiteral("10 GOTO 20\n20  "), {}},
      // 40000 is no line the board can keep, and as a 16-bit number the jump goes to -25536.
      {"a jump to a line out of range", QStringLiteral("10 GOTO 40000\n40000 A"),
       {{E, "40000", QStringLiteral("行番号が範囲外です (1〜32767)"), 14, 7},
        {E, QStringLiteral("1行目"), QStringLiteral("ジャンプ先 40000 が見つかりません"), 0, 13}}},
  };
  for (const StaticCase& c : cases) {
    SCOPED_TRACE(c.name);
    const CheckModule::StaticCheckResult r = CheckModule::StaticCheck(c.text);
    EXPECT_EQ(r.findings, c.findings);
    qint64 errors = 0, warnings = 0;
    for (const CheckFinding& f : c.findings) (f.kind == W ? warnings : errors)++;
    EXPECT_EQ(r.errors, errors);
    EXPECT_EQ(r.warnings, warnings);
  }
}

TEST(StaticCheck, LineIndexAndLabels) {
  const auto r = CheckModule::StaticCheck(QStringLiteral("10 A\n\n  20 @Top:X\n10 B\n10.7 C\n@free"));
  EXPECT_EQ(r.index.nums, (QList<qint64>{10, 20, 10, 10}));
  EXPECT_EQ(r.index.starts, (QList<qint64>{0, 6, 18, 23}));
  EXPECT_EQ(r.index.lens, (QList<qint64>{4, 11, 4, 6}));
  EXPECT_EQ(r.labels, (QStringList{"@Top", "@free"}));
}

// The board as the judge of the static check: each program runs on the real Orvane_App to its
// end, printing what it should, and the check finds nothing in it.
TEST(StaticCheckOnBoard, ProgramsThatRunGetNoFinding) {
  const struct {
    const char* name;
    const char* program;  // lines with " / " between them
    const char* printed;
  } cases[] = {
      {"a jump word in a string", "10 PRINT \"GOTO 99\"", "GOTO 99\n"},
      {"a jump word after REM", "10 REM GOSUB 99 / 20 PRINT 1", "1\n"},
      {"a jump word after an apostrophe", "10 PRINT 1:' GOSUB 99", "1\n"},
      {"a computed target", "10 GOTO 5*10 / 20 PRINT 1 / 50 PRINT 2", "2\n"},
      {"a computed subroutine", "10 A=2:GOSUB A*20 / 20 END / 40 PRINT 4:RETURN", "4\n"},
      {"a target past 65535", "10 GOTO 65556 / 15 PRINT 1 / 20 PRINT 2", "2\n"},
      {"IF without THEN before an assignment", "10 A=0 / 20 IF A=0 B=2 / 30 PRINT B", "2\n"},
      {"IF without THEN, with ELSE", "10 IF 1 A=2 ELSE A=3 / 20 PRINT A", "2\n"},
      {"IF without THEN on INKEY", "10 IF INKEY()=0 B=3 / 20 PRINT B", "3\n"},
      {"IF without THEN, nested", "10 A=1 / 20 IF A>0 IF A<5 B=7 / 30 PRINT B", "7\n"},
      {"a kana label", "10 GOTO @\uFF71\uFF72 / 20 PRINT 1 / 30 @\uFF71\uFF72:PRINT 2", "2\n"},
      {"labels differing only in letter case",
       "10 GOSUB @a:END / 20 @A:PRINT 1:RETURN / 30 @a:PRINT 2:RETURN", "2\n"},
      {"FOR in a string", "10 PRINT \"FOR\"", "FOR\n"},
      {"NEXT in a string", "10 FOR I=1 TO 2:PRINT I:NEXT / 20 PRINT \"NEXT\"", "1\n2\nNEXT\n"},
      {"FOR after REM", "10 REM FOR EVER / 20 PRINT 1", "1\n"},
      {"a negative LED value in a string", "10 PRINT \"LED -1\":LED 1", "LED -1\n"},
      {"a bracket after REMARK", "10 REMARK ( / 20 PRINT 1", "1\n"},
      {"REM in a label", "10 FOR I=1 TO 2:GOSUB @REMAIN:NEXT / 20 END / 30 @REMAIN:PRINT I:RETURN", "1\n2\n"},
      {"a longer label before the jump's", "10 GOSUB @L:END / 20 @LOOP:PRINT 1:RETURN / 30 @L:PRINT 2:RETURN", "2\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString program = programOf(c.program);
    ASSERT_EQ(runOnBoard(program), c.printed) << "the program itself does not run as it should";
    const CheckModule::StaticCheckResult r = CheckModule::StaticCheck(program);
    EXPECT_EQ(r.findings, QList<CheckFinding>{});
  }
}

// The static check and the simulator's check run judged together by the board, on programs whose
// jumps are spelt as the board reads them: where the run stops at a jump to no line, the static
// check names the jump (the check run only ever reports "Syntax error"); where it stops with
// "Syntax error", the check run names the line; a program that runs to its end gets no finding
// from either.
TEST(StaticCheckOnBoard, JumpsReadAsTheBoardReadsThem) {
  const struct {
    const char* name;
    const char* program;  // lines with " / " between them
    const char* report;   // how the run ends ("" at its end)
    const char* finding;  // the static check's one finding ("" none)
    const char* device;   // the check run's ERR lines
  } cases[] = {
      {"GO SUB to a missing line", "10 PRINT 1 / 40 GO SUB 99", "Line error in 40", "ジャンプ先 99 が見つかりません", ""},
      {"go to glued to a missing line", "10 go to99", "Line error in 10", "ジャンプ先 99 が見つかりません", ""},
      {"GO SUB and GO TO to lines", "10 GO SUB 30:G O TO 40 / 20 END / 30 PRINT 3:RETURN / 40 PRINT 4", "", "", ""},
      {"GOSUB @L+0", "10 GOSUB @L+0 / 20 PRINT \"BACK\":END / 30 @L / 40 PRINT \"SUB\":RETURN", "", "", ""},
      {"GO SUB @L + 0", "10 GO SUB @L + 0 / 20 END / 30 @L:PRINT 3:RETURN", "", "", ""},
      {"a label jump with a value after the label", "10 GOTO @L X / 20 @L", "Syntax error in 10",
       "ジャンプ先ラベル @L X の始まりと同じラベルが先の行にあり、そこで Syntax error になります", "ERR:10:Syntax error\n"},
      {"GOSUB to a line of nothing but its number",
       "10 PRINT \"START\" / 20 GOSUB 100 / 30 PRINT \"END\":END / 100 / 110 PRINT \"SUB\":RETURN", "Line error in 20",
       "ジャンプ先 100 は行番号だけの行で、実機にはその行がありません", ""},
      {"GOTO back to a line of nothing but its number", "10 PRINT \"A\" / 20 / 30 GOTO 20", "Line error in 30",
       "ジャンプ先 20 は行番号だけの行で、実機にはその行がありません", ""},
      {"GOTO to a line of blanks", "10 GOTO 20 / 20  ", "", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString program = QString::fromUtf8(c.program).replace(QStringLiteral(" / "), QStringLiteral("\n"));
    const std::string bytes = OVFDModule::U8toASCII(program).toStdString();
    QTemporaryDir home;
    kwtest::BoardSession board(home.path().toStdString());
    ASSERT_TRUE(board.started());
    board.type(bytes);
    const std::string run = board.run();
    if (*c.report) {
      EXPECT_NE(run.find(c.report), std::string::npos) << run;
    } else {
      EXPECT_EQ(run.find(" in "), std::string::npos) << run;
    }
    QStringList findings;
    for (const CheckFinding& f : CheckModule::StaticCheck(program).findings) findings << f.message;
    EXPECT_EQ(findings, *c.finding ? QStringList{QString::fromUtf8(c.finding)} : QStringList{});
    kwtest::OvProcess check({"--check"}, {"HOME=" + home.path().toStdString()});
    check.write(bytes + "\n");
    check.closeInput();
    EXPECT_TRUE(check.readToEnd());
    const CheckModule::SimCheckReport report = CheckModule::parseCheckOutput(QByteArray::fromStdString(check.take()));
    std::string device;
    for (const CheckModule::SimCheckReport::Err& e : report.errors)
      device += "ERR:" + std::to_string(e.line) + ":" + e.message.toStdString() + "\n";
    EXPECT_EQ(device, c.device);
    EXPECT_TRUE(report.done);
  }
}

// A label jump goes to the lines the board keeps, as a numeric jump does: a later line of the
// same number (nothing but the number, or another statement) takes the label's line away, and the
// run stops at the jump. The check names the jump as well as the line that took the label away.
TEST(StaticCheckOnBoard, LabelJumpsGoToTheLinesTheBoardKeeps) {
  const struct {
    const char* name;
    const char* program;  // lines with " / " between them
    const char* report;   // how the run ends ("" at its end)
    const char* jump;     // the check's finding on the jump ("" none)
    const char* removal;  // its finding on the line that took the label away ("" none)
  } cases[] = {
      {"the label's line removed by its lone number",
       "10 GOSUB @S / 20 PRINT \"E\":END / 30 @S:PRINT \"R\":RETURN / 30", "Line error in 10",
       "ジャンプ先ラベル @S が見つかりません", "行番号 30 だけの行で、実機では前の行 30 が消えます"},
      {"the label's line replaced by a line of its number",
       "10 GOSUB @S / 20 PRINT \"E\":END / 30 @S:PRINT \"R\":RETURN / 30 PRINT 1", "Line error in 10",
       "ジャンプ先ラベル @S が見つかりません", "行番号 30 が重複しています"},
      {"a label of a line typed again after its removal",
       "10 GOSUB @S / 20 PRINT \"E\":END / 30 PRINT 1 / 30 / 30 @S:PRINT \"R\":RETURN", "", "", ""},
      {"a label in a line without a number", "10 GOSUB @S / 20 PRINT \"E\":END / @S:PRINT \"R\":RETURN",
       "Line error in 10", "ジャンプ先ラベル @S が見つかりません", ""},
      {"the first of two lines defining the label removed",
       "10 GOSUB @S / 20 PRINT \"E\":END / 30 @S:PRINT \"R\":RETURN / 40 @S:PRINT \"Q\":RETURN / 30", "", "",
       "行番号 30 だけの行で、実機では前の行 30 が消えます"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString program = programOf(c.program);
    const std::string run = runOnBoard(program);
    if (*c.report) {
      EXPECT_NE(run.find(c.report), std::string::npos) << run;
    } else {
      EXPECT_EQ(run.find(" in "), std::string::npos) << run;
    }
    QStringList jumps, others;
    for (const CheckFinding& f : CheckModule::StaticCheck(program).findings)
      (f.message.startsWith(QStringLiteral("ジャンプ先")) ? jumps : others) << f.message;
    EXPECT_EQ(jumps, *c.jump ? QStringList{QString::fromUtf8(c.jump)} : QStringList{});
    if (*c.removal) EXPECT_TRUE(others.contains(QString::fromUtf8(c.removal))) << others.join(u'|').toStdString();
  }
}

// Generated programs judged by the board: every statement is reached (calls only, no branch), the
// subroutines are called by number or label in the spellings the board takes (GO SUB, G SB, glued,
// a label an operator goes on from, blanks between a number's digits), and at most one call goes
// wrong: to no line, to a line of nothing but its number, to no label, or to a label a shorter one
// before it catches. Where the run
// stops at it, the static check names that line, and only it; a program that runs to its end gets
// no finding.
TEST(StaticCheckOnBoard, GeneratedCalls) {
  std::mt19937 rng(72);
  const auto pick = [&rng](int n) { return int(rng() % uint32_t(n)); };
  static const char* const words[] = {"GOSUB ", "GO SUB ", "g o sub", "GSB ", "G SB", "gosub"};
  static const char* const labels[] = {"@SUB", "@Sub2", "@S_3", "@\xb1\xb2"};
  int clean = 0, stopped = 0;
  for (int run = 0; run < 24; ++run) {
    const int lines = 2 + pick(5);
    const int faultAt = run % 2 ? pick(lines) : -1;
    std::string program;
    for (int n = 0; n < lines; ++n) {
      std::string text = std::to_string(10 * (n + 1)) + " PRINT " + std::to_string(n);
      const int sub = pick(4);
      std::string target;
      switch (n == faultAt ? 4 + pick(4) : pick(4)) {
        case 0: target = std::to_string(900 + 10 * sub); break;
        case 1: target = std::string(labels[sub]); break;
        case 2: target = std::string(labels[sub]) + (pick(2) ? "+0" : " - 0"); break;
        case 3: target = "9 " + std::to_string(sub) + " 0"; break;  // blanks between the digits: 900 + 10 sub
        case 4: target = "950"; break;                       // no such line
        case 5: target = "@NONE"; break;                     // no such label
        case 6: target = "940"; break;                       // a line of nothing but its number
        default: target = "@SUBWAY"; break;                  // @SUB catches it, WAY is left over
      }
      if (pick(3)) text += ":" + std::string(words[pick(6)]) + target;
      else if (n == faultAt) text += ":" + std::string(words[pick(6)]) + target;
      program += text + "\n";
    }
    program += "800 END\n";
    for (int i = 0; i < 4; ++i)
      program += std::to_string(900 + 10 * i) + " " + labels[i] + ":PRINT \"S" + std::to_string(i) + "\":RETURN\n";
    program += "940\n";
    SCOPED_TRACE(program);
    const QString text = OVFDModule::U16toU8(OVFDModule::ASCIItoOVFD(QByteArray::fromStdString(program), true), true);
    const kwtest::ProgramRun board = kwtest::runProgramOnBoard(program, 5000);
    ASSERT_TRUE(board.ended);
    QStringList named;
    for (const CheckFinding& f : CheckModule::StaticCheck(text).findings) named << f.line;
    if (board.errorLine.empty()) {
      EXPECT_EQ(named, QStringList{});
      ++clean;
    } else {
      // Line n is editor line n / 10.
      EXPECT_EQ(named, QStringList{QString::number(std::stoi(board.errorLine) / 10) + QStringLiteral("行目")})
          << board.report;
      ++stopped;
    }
  }
  EXPECT_EQ(clean, 12);
  EXPECT_EQ(stopped, 12);
}

TEST(CheckNumbers, LineNumberReading) {
  const struct {
    const char* text;
    std::optional<qint64> value;
  } cases[] = {{"10", 10},  {"-5", -5}, {"+7", 7}, {"10.7", 10}, {"-3.9", -3}, {"10A", std::nullopt},
               {"", std::nullopt}, {"1.", std::nullopt}, {".5", std::nullopt}, {"1e3", std::nullopt},
               {"99999999999999999999999", std::numeric_limits<qint64>::max()},
               {"-99999999999999999999999", std::numeric_limits<qint64>::min()}};
  for (const auto& c : cases) EXPECT_EQ(CheckModule::lineNumberOf(QString::fromLatin1(c.text)), c.value) << c.text;
  EXPECT_EQ(CheckModule::numericPrefix("  77x"), 77);
  EXPECT_EQ(CheckModule::numericPrefix("-5"), -5);
  EXPECT_EQ(CheckModule::numericPrefix("x"), 0);
}

TEST(CheckOutput, ReportsPlacedByTheIndex) {
  const auto index = CheckModule::buildLineIndex(QStringLiteral("10 A\n30 A B\n30 C"));
  const auto report = CheckModule::parseCheckOutput("noise\r\nERR:30:Syntax error\nERR:77:Foo:bar\r\nCHECK_DONE:2:1000\n");
  EXPECT_TRUE(report.done);
  EXPECT_EQ(report.free, "1000");
  const QList<CheckFinding> rows = CheckModule::deviceRows(report, index);
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(rows[0], (CheckFinding{CheckModule::kDevice, "30", "Syntax error", 5, 6}));
  EXPECT_EQ(rows[1], (CheckFinding{CheckModule::kDevice, "77", "Foo", 0, 0}));
  EXPECT_FALSE(CheckModule::parseCheckOutput("ERR:1:x\n").done);
}

TEST(CheckOutput, SummaryAndColours) {
  EXPECT_EQ(CheckModule::summarise(0, 0, "1014").text, QStringLiteral("OK: エラーなし (実機残り 1014B)"));
  EXPECT_EQ(CheckModule::summarise(0, 0, {}).text, QStringLiteral("OK: エラーなし"));
  EXPECT_EQ(CheckModule::summarise(3, 1, {}).text, QStringLiteral("エラー 3件 / 警告 1件"));
  EXPECT_EQ(CheckModule::summarise(3, 1, {}).colour, 0xCC0000u);
  EXPECT_EQ(CheckModule::rowColour(CheckModule::kOk, 0), 0xF4F7FEu);
  EXPECT_EQ(CheckModule::rowColour(CheckModule::kOk, 1), 0xFFFFFFu);
  EXPECT_EQ(CheckModule::rowColour(CheckModule::kDevice, 0), 0xFFECECu);
  EXPECT_EQ(CheckModule::rowColour(E, 1), 0xFFECECu);
  EXPECT_EQ(CheckModule::rowColour(W, 0), 0xFFFBE6u);
}

TEST(CheckPanel, Geometry) {
  auto g = CheckModule::panelShown(588, 563, 5, 203);
  EXPECT_FALSE(g.moveSplitter);
  EXPECT_EQ(g.panelTop, 477);
  EXPECT_EQ(g.areaHeight, 274);
  EXPECT_EQ(CheckModule::areaHeightHidden(563, 203), 360);
  g = CheckModule::panelShown(588, 400, 5, 203);
  EXPECT_TRUE(g.moveSplitter);
  EXPECT_EQ(g.splitterTop, 563);
  EXPECT_EQ(g.clbTop, 568);
  EXPECT_EQ(CheckModule::panelShown(300, 275, 5, 203).areaHeight, 40);
}

// ---- Debugger ----

TEST(DebugReception, CutsLinesAcrossReads) {
  DebugLogic::Reception rx;
  QList<QByteArray> lines;
  auto take = [&lines](QByteArrayView l) {
    lines << l.toByteArray();
    return true;
  };
  rx.feed("DBG_PO", take);
  EXPECT_TRUE(lines.isEmpty());
  rx.feed("S:20\n", take);
  rx.feed("DBG_OUT:A\r", take);
  rx.feed("\nDBG_OUT:B\n\n\nDBG_OUT:\xB1", take);
  EXPECT_EQ(lines, (QList<QByteArray>{"DBG_POS:20", "DBG_OUT:A", "DBG_OUT:B"}));
  EXPECT_EQ(rx.pending(), QByteArray("DBG_OUT:\xB1"));
}

TEST(DebugReception, ALineEndingTheRunDropsTheRestOfItsRead) {
  DebugLogic::Reception rx;
  QList<QByteArray> lines;
  rx.feed("DBG_OUT:1\nDBG_END:OK\nDBG_OUT:late\nhalf", [&lines](QByteArrayView l) {
    lines << l.toByteArray();
    return !l.startsWith("DBG_END");
  });
  EXPECT_EQ(lines, (QList<QByteArray>{"DBG_OUT:1", "DBG_END:OK"}));
  EXPECT_TRUE(rx.pending().isEmpty());
}

TEST(DebugReplies, Classified) {
  EXPECT_EQ(DebugLogic::classify("DBG_READY").kind, DebugLogic::ReplyKind::Ready);
  EXPECT_EQ(DebugLogic::classify("DBG_READY2").kind, DebugLogic::ReplyKind::None);
  EXPECT_EQ(DebugLogic::classify("DBG_POS:20").payload, "20");
  EXPECT_EQ(DebugLogic::classify("DBG_VARS:1,2").kind, DebugLogic::ReplyKind::Vars);
  EXPECT_EQ(DebugLogic::classify("DBG_OUT:").kind, DebugLogic::ReplyKind::Out);
  EXPECT_EQ(DebugLogic::classify("DBG_END:ERR:x").payload, "ERR:x");
  EXPECT_EQ(DebugLogic::classify("sh: not found").kind, DebugLogic::ReplyKind::None);
  EXPECT_EQ(DebugLogic::endStatus("ERR:Divide by 0 in 10").text, "Divide by 0 in 10");
  EXPECT_TRUE(DebugLogic::endStatus("ERR:x").error);
  EXPECT_EQ(DebugLogic::endStatus("whatever").text, QStringLiteral("終了: OK"));
  EXPECT_EQ(DebugLogic::outputText("A\xB1"), QStringLiteral("Aア"));
}

TEST(DebugReplies, VariableRows) {
  QByteArray vars = "0,-5,3";
  for (int i = 3; i < 26; ++i) vars += ",0";
  const auto rows = DebugLogic::varRows(vars);
  ASSERT_TRUE(rows);
  ASSERT_EQ(rows->size(), 26);
  EXPECT_EQ(rows->mid(0, 4), (QStringList{"B = -5", "C = 3", "A = 0", "D = 0"}));
  EXPECT_EQ(rows->last(), "Z = 0");
  EXPECT_FALSE(DebugLogic::varRows("1,2,3"));
  EXPECT_TRUE(DebugLogic::varRows(vars + ",9,9"));
}

// The narrow variable list's font leaves every row a 16-bit value can give within the room, in
// pixel and in point sizes, and a font that fits already stays as it is.
TEST(DebugReplies, VariableRowFontFitsTheLongestValue) {
  QFont pixels(QStringLiteral("DejaVu Sans"));
  pixels.setPixelSize(30);
  QFont points(QStringLiteral("DejaVu Sans"));
  points.setPointSizeF(24);
  for (const QFont& base : {pixels, points}) {
    for (const int room : {60, 120}) {
      const QFont font = DebugLogic::varRowFont(base, room);
      const QFontMetrics m(font);
      for (int v = 0; v < 26; ++v)
        for (const char* value : {"-32768", "-28888", "-11111", "32767"}) {
          const QString row = QChar(u'A' + v) + QStringLiteral(" = ") + QLatin1String(value);
          EXPECT_LE(m.horizontalAdvance(row), room) << row.toStdString() << " at " << font.toString().toStdString();
        }
      EXPECT_LT(QFontInfo(font).pixelSize(), QFontInfo(base).pixelSize());
      EXPECT_EQ(DebugLogic::varRowFont(font, room), font);
    }
  }
}

TEST(DebugReplies, ProgramLinesInBoardBytes) {
  const QList<QByteArray> lines =
      DebugLogic::programLines(QStringLiteral("  10 PRINT \"ガ\"\r\n\r\nREM x\n20 A=1\n10PRINT"));
  ASSERT_EQ(lines.size(), 3);
  EXPECT_EQ(lines[0], QByteArray::fromHex("20203130205052494E542022B6DE22"));
  EXPECT_EQ(lines[1], "20 A=1");
  EXPECT_EQ(lines[2], "10PRINT");  // the board stores it as line 10
}

TEST(Breakpoints, Toggles) {
  const QString text = QStringLiteral("100 X\n30 Y\n\n10PRINT\n  40 Z");
  QList<qint64> list;
  auto toggle = [&](qint64 pos) {
    const auto t = DebugLogic::toggleAt(text, pos, list);
    list = t.list;
    return t.outcome;
  };
  using O = DebugLogic::Toggle::Outcome;
  EXPECT_EQ(toggle(0), O::Added);
  EXPECT_EQ(DebugLogic::breakpointStatus(list), "BP: 100");
  EXPECT_EQ(toggle(10), O::Added);  // the end of "30 Y"
  EXPECT_EQ(DebugLogic::breakpointStatus(list), "BP: 100 30");
  EXPECT_EQ(toggle(5), O::Removed);  // the end of "100 X"
  EXPECT_EQ(DebugLogic::breakpointStatus(list), "BP: 30");
  EXPECT_EQ(toggle(11), O::NotNumbered);
  EXPECT_EQ(toggle(13), O::Added);  // "10PRINT", line 10 to the board
  EXPECT_EQ(toggle(999), O::Added);  // clamped into the last line
  EXPECT_EQ(list, (QList<qint64>{30, 10, 40}));
  EXPECT_EQ(DebugLogic::toggleAt(QString(), 0, {}).outcome, O::NotNumbered);
  EXPECT_EQ(DebugLogic::breakpointStatus({}), QStringLiteral("BP: なし"));
  EXPECT_EQ(DebugLogic::breakpointLine({}), "BRKS");
  EXPECT_EQ(DebugLogic::breakpointLine({30, 100}), "BRKS 30 100");
}

// The board as the judge of the debugger's line reading: a program sent as the debugger sends it
// stops at every line, however the line was typed, and each stop is found in the editor's line
// index at the line that holds it.
TEST(DebugOnBoard, EveryStopIsFoundAtItsLine) {
  const QStringList editorLines = {QStringLiteral("10 A=1"), QStringLiteral("   20 B=2"), QStringLiteral("30\tC=3"),
                                   QStringLiteral("40D=4"), QStringLiteral(" 5 0 E=5")};
  const QString text = editorLines.join(u'\n');
  const CheckModule::LineIndex index = CheckModule::buildLineIndex(text);

  kwtest::OvProcess board({"--debug"});
  std::string line;
  ASSERT_TRUE(board.readLine(line));
  ASSERT_EQ(line, "DBG_READY");
  board.write("BRKS\n");
  for (const QByteArray& programLine : DebugLogic::programLines(text)) board.write(programLine.toStdString() + "\n");
  board.write("RUN\n");
  QList<qint64> stops;
  while (board.readLine(line) && line.rfind("DBG_END", 0) != 0) {
    if (line.rfind("DBG_POS:", 0) == 0) stops << std::stoll(line.substr(8));
    if (line.rfind("DBG_VARS:", 0) == 0) board.write("STEP\n");
  }
  EXPECT_EQ(line, "DBG_END:OK");
  ASSERT_EQ(stops, (QList<qint64>{10, 20, 30, 40, 50}));
  qint64 start = 0;
  for (qsizetype k = 0; k < stops.size(); ++k) {
    SCOPED_TRACE(editorLines[k].toStdString());
    const qsizetype at = index.find(stops[k]);
    ASSERT_GE(at, 0);
    EXPECT_EQ(index.starts[at], start);
    EXPECT_EQ(index.lens[at], editorLines[k].size());
    start += editorLines[k].size() + 1;
  }
  board.write("STOP\n");
  board.closeInput();
  EXPECT_EQ(board.wait(), 0);
}

// A line of nothing but its number is no line to the board: it stands in no line index, and no
// breakpoint goes on it.
TEST(Breakpoints, ALineOfNothingButItsNumberIsNoLine) {
  const QString text = QStringLiteral("10 A\n20 \n30 B\n40  ");
  EXPECT_EQ(CheckModule::buildLineIndex(text).nums, (QList<qint64>{10, 30, 40}));
  EXPECT_EQ(CheckModule::StaticCheck(text).index.nums, (QList<qint64>{10, 30, 40}));
  EXPECT_EQ(DebugLogic::toggleAt(text, 6, {}).outcome, DebugLogic::Toggle::Outcome::NotNumbered);
  EXPECT_EQ(DebugLogic::toggleAt(text, 16, {}).outcome, DebugLogic::Toggle::Outcome::Added);
  // One set before the line lost its text can still be taken off.
  EXPECT_EQ(DebugLogic::toggleAt(text, 6, {20}).outcome, DebugLogic::Toggle::Outcome::Removed);
}

TEST(Breakpoints, ListLimits) {
  QList<qint64> two;
  for (int i = 10; i < 74; ++i) two << i;
  EXPECT_EQ(DebugLogic::toggleAt(QStringLiteral("99 A"), 0, two).outcome, DebugLogic::Toggle::Outcome::Refused);
  QList<qint64> five;
  for (int i = 0; i < 41; ++i) five << 10000 + i;
  EXPECT_EQ(DebugLogic::toggleAt(QStringLiteral("20000 A"), 0, five.mid(0, 40)).outcome,
            DebugLogic::Toggle::Outcome::Added);
  EXPECT_EQ(DebugLogic::toggleAt(QStringLiteral("20000 A"), 0, five).outcome, DebugLogic::Toggle::Outcome::Refused);
}

}  // namespace
