// Renumbering judged by the board: each program runs in the real Orvane_App before and after
// RENUM (keeping label lines as comments and deleting them, and the command pads' plain form),
// and after DENUM then RENUM (in both modes: in label mode the board itself finds the generated
// labels), and prints the same, or stops with the same error; or the renumbering is refused with
// a message and the text comes back unchanged. A text with unnumbered lines runs as the lines it
// stands for: numbered in order, its label lines kept.
#include "analysis/Renumber.h"

#include "analysis/BoardSource.h"
#include "charset/OVFDModule.h"
#include "support/OvProcess.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

using namespace RegModule;

namespace {

// What a program prints when typed into the board, as the editor sends it, and run to its end:
// the lines it printed, and the error report where it stopped with one.
std::string runOnBoard(const QString& program) {
  const kwtest::ProgramRun run = kwtest::runProgramOnBoard(OVFDModule::U8toASCII(program).toStdString(), 10000);
  EXPECT_TRUE(run.ended) << "no end of the run:\n" << program.toStdString();
  std::string printed;
  for (const std::string& line : run.printed) printed += line + "\n";
  return printed + run.report;
}

QString lines(const char* slashed) {
  return QString::fromUtf8(slashed).replace(QLatin1String(" / "), QLatin1String("\n"));
}

}  // namespace

TEST(RenumberOnBoard, KeepsWhatTheProgramPrintsOrRefuses) {
  struct Case {
    const char* name;
    const char* program;
    qint64 step, start;
    // In RENUM's refusal message; nullptr: renumbered. DENUM then RENUM may refuse where no
    // label can keep the program, and must otherwise print the same.
    const char* refusal;
    // In DENUM's refusal message where RENUM keeps the program but no generated label can.
    const char* denumRefusal = nullptr;
    // The numbered lines a text with unnumbered ones stands for; nullptr: the text is numbered.
    const char* board = nullptr;
    // The program stops with an error on the board, and must stop so after renumbering too.
    bool stops = false;
    // The numbered program that DENUM then RENUM must run as, where the stop's line number moves
    // with lines that are no lines to the board; nullptr: as the program itself.
    const char* afterDenum = nullptr;
  };
  static constexpr Case cases[] = {
      {"a string holding GOTO 20", "10 PRINT \"GOSUB 20\" / 20 END", 10, 100, nullptr},
      {"a string holding a jump", "10 PRINT \"GOTO 20\";:GOTO 20 / 20 PRINT \"X\"", 10, 100, nullptr},
      {"a comment holding a number", "10 GOSUB 30:' GOTO 20 / 20 END / 30 PRINT 3:REM GOTO 10 / 40 RETURN", 10, 100,
       nullptr},
      {"a computed target",
       "10 A=1 / 20 GOSUB 100+A*10 / 30 END / 100 PRINT \"ZERO\":RETURN / 110 PRINT \"ONE\":RETURN / "
       "120 PRINT \"TWO\":RETURN",
       20, 10, "(GOSUB 100+A*10)"},
      {"an indented line", "10 GOTO 30 / 20 PRINT \"NO\" /    30 PRINT \"YES\"", 10, 10, nullptr},
      {"a tab after the number", "10 GOTO 30 / 20 PRINT \"NO\" / 30\tPRINT \"YES\"", 10, 10, nullptr},
      {"a glued line", "10 GOSUB 45 / 20 END / 45PRINT 1 / 50 RETURN", 10, 10, nullptr},
      {"a target past 32767", "10 A=1 / 20 A=2 / 30 A=3 / 40 A=4 / 50 A=5 / 60 PRINT A", 10, 32760, "32767"},
      {"a leading-zero target", "10 GOTO 030 / 20 PRINT \"NO\" / 30 PRINT \"YES\"", 10, 100, nullptr},
      {"a hexadecimal target", "10 GOSUB #1E / 20 END / 30 PRINT \"S\":RETURN", 10, 100, nullptr},
      {"unsorted lines", "20 PRINT A / 10 A=5", 10, 10, "Line 10"},
      {"a duplicated line", "10 PRINT 1 / 10 PRINT 2 / 20 END", 10, 10, "Line 10 is numbered twice"},
      {"a missing target that would land", "10 PRINT 1:IF 0 GOTO 25 / 20 PRINT 2", 20, 5, "goes to 25"},
      {"jumps in IF, ELSE and after colons",
       "10 A=0 / 20 A=A+1:IF A<3 GOTO 20 ELSE GOSUB 40 / 30 END / 40 PRINT A:GSB 50:RETURN / 50 PRINT \"IN\":RETURN",
       7, 3, nullptr},
      {"lower case and glued words", "10 a=2:goto30 / 20 print \"no\" / 30 print a:gosub 40:end / 40 ?\"sub\":return",
       10, 10, nullptr},
      // A label line runs the statements after its first colon; the board skips the rest.
      {"a label line holding statements", "10 A=0 / 20 @L:A=A+1:PRINT A / 30 IF A<3 GOTO @L", 10, 10, nullptr},
      {"a label statement before the colon", "10 A=1 / 20 @L A=5:PRINT A / 30 A=A+1:IF A<3 GOTO @L", 10, 10, nullptr},
      {"a label comment on the last line, by GOSUB", "10 PRINT \"A\" / 20 GOSUB 40 / 30 END / 40 '@SUB", 10, 10,
       nullptr},
      {"a label comment on the last line, by GOTO", "10 PRINT \"A\" / 20 GOTO 40 / 30 PRINT \"B\" / 40 '@END", 10, 10,
       nullptr},
      {"two label comments at the end", "10 GOSUB 30 / 20 GOTO 40 / 30 '@A / 40 '@B", 10, 10, nullptr},
      // Letters of a label are no keyword: REM in one starts no comment.
      {"a label holding REM", "10 A=0 / 20 @PREMIUM:A=A+1:PRINT A:IF A<3 GOTO 20", 10, 100, nullptr},
      {"a jump to a label holding REM", "10 GOSUB @REMAIN:GOTO 40 / 20 PRINT 2 / 30 @REMAIN:PRINT 1:RETURN / 40 END",
       10, 100, nullptr},
      // The board tells labels apart by letter case.
      {"labels differing in letter case", "10 GOTO @b / 20 @B / 30 PRINT 1 / 40 @b / 50 PRINT 2", 10, 10, nullptr},
      {"label lines differing in letter case", "10 GOSUB @a:END / 20 @A:PRINT 1:RETURN / 30 @a:PRINT 2:RETURN", 10, 10,
       nullptr},
      {"a generated label in another case", "10 @lv0030 / 20 GOTO 30 / 30 PRINT 1", 10, 10, nullptr},
      // A generated label may already stand in the program; only where its jumps land anyway may
      // the label line serve them.
      {"a generated label after its target", "10 A=A+1:PRINT A / 20 @LV0010 / 30 IF A<3 GOTO 10", 10, 10, nullptr},
      {"a generated label before its target, a line between",
       "10 A=0 / 20 @LV0040 / 30 A=A+1 / 40 A=A+1:PRINT A:IF A<5 GOTO 40", 10, 10, nullptr,
       "line 40 (GOTO 40) would go to line 20"},
      {"a generated label before its target", "10 A=0 / 20 @LV0030 / 30 A=A+1:PRINT A / 40 IF A<3 GOTO 30", 10,
       10, nullptr},
      {"a generated label on its target", "10 A=0 / 20 '@LV0020 / 30 A=A+1:PRINT A / 40 IF A<3 GOTO 20", 10, 10,
       nullptr},
      {"a generated label in another case after its target", "10 A=A+1:PRINT A / 20 @lv0010 / 30 IF A<3 GOTO 10",
       10, 10, nullptr},
      {"a generated label holding statements before its target",
       "10 A=0 / 20 @LV0030:A=A+5 / 30 A=A+1:PRINT A / 40 IF A<9 GOTO 30", 10, 10, nullptr,
       "line 40 (GOTO 30) would go to line 20"},
      {"a generated label on a missing target", "10 PRINT 1:IF A GOTO 50 / 20 END / 30 @LV0050:PRINT 2", 10, 10,
       nullptr, "line 10 (GOTO 50) would go to line 30"},
      // The board takes a label line for every jump whose label begins with its label.
      {"a label a generated one begins with", "10 @L / 20 A=A+1:PRINT A / 30 IF A<3 GOTO 20", 10, 10, nullptr,
       "line 30 (GOTO 20) would go to line 10"},
      {"targets whose labels begin alike", "10 GOSUB 10000:GOSUB 1000:END / 1000 PRINT 1:RETURN / 10000 PRINT 2:RETURN",
       10, 10, nullptr},
      {"a label jump a generated label would take",
       "10 A=A+1:GOSUB @LV0010:IF A<2 GOTO 10 / 20 END / 30 @LV0010:PRINT A:RETURN", 10, 10, nullptr,
       "line 10 (GOSUB @LV0010) would go to the label line written for line 10"},
      // The board runs GO TO and GO SUB, in any letter case, with blanks inside the word or none
      // before the target, as it runs GOTO and GOSUB; so are they followed.
      {"GO TO and GO SUB", "10 GO TO 30 / 20 PRINT 1 / 25 PRINT 2 / 30 PRINT 3:GO SUB 50:END / 50 PRINT \"S\":RETURN",
       10, 10, nullptr},
      {"jump words spelt apart and glued",
       "10 go  to40 / 20 PRINT 1 / 40 G OSUB 60:gS b 70:IF 1 GO TO 90 / 60 PRINT 6:RETURN / 70 PRINT 7:RETURN / "
       "80 PRINT 8 / 90 PRINT 9",
       10, 100, nullptr},
      {"blanks between a target's digits", "10 GOTO 3 0 / 20 PRINT 1 / 30 PRINT 3", 10, 100, nullptr},
      // A label ends where the line that catches it ends it; what follows is an expression, whose
      // value moves with the numbers.
      {"a label jump going on as an expression", "10 GOSUB @L+0 / 20 PRINT \"BACK\":END / 30 @L / 40 PRINT \"SUB\":RETURN",
       10, 10, "(GOSUB @L+0) goes to a computed line"},
      {"an unnumbered label jump going on as an expression",
       "GOSUB @L+0 / PRINT \"BACK\":END / @L / PRINT \"SUB\":RETURN", 10, 10, "(GOSUB @L+0) goes to a computed line",
       nullptr, "10 GOSUB @L+0 / 20 PRINT \"BACK\":END / 30 @L / 40 PRINT \"SUB\":RETURN"},
      // A label that something other than a jump reads keeps its label line.
      {"a label read by an expression", "A=0 / @L / Z=@L:PRINT \"Z\" / A=A+1:PRINT A / IF A<2 GOTO @L", 10, 10,
       nullptr, nullptr, "10 A=0 / 20 @L / 30 Z=@L:PRINT \"Z\" / 40 A=A+1:PRINT A / 50 IF A<2 GOTO @L"},
      {"a label read by an expression, its line running statements",
       "A=0 / @L:A=A+1 / Z=@L:IF A<3 GOTO @L / PRINT A;\" \";Z>0", 10, 10, nullptr, nullptr,
       "10 A=0 / 20 @L:A=A+1 / 30 Z=@L:IF A<3 GOTO @L / 40 PRINT A;\" \";Z>0"},
      // A label comment turned back into a label line: the board runs what follows the line's
      // first colon, so that stays a comment.
      {"a label comment with text after the label",
       "10 GOSUB 30 / 20 END / 30 '@MAIN: the main part / 40 PRINT \"S\":RETURN", 10, 10, nullptr},
      {"a label comment with a statement after the label", "10 GOSUB 30 / 20 END / 30 '@M:PRINT 9 / 40 PRINT 4:RETURN",
       10, 10, nullptr},
      // Every label line, numbered or not, can be the one the board takes for a jump.
      {"a label jump to a label comment", "10 GOSUB @A / 20 END / 30 '@A / 40 PRINT 4:RETURN", 10, 10, nullptr,
       "line 10 (GOSUB @A) would go to line 30, which holds the label @A, though it names no line now", nullptr, true},
      {"a numbered label line catching a jump", "10 GOSUB @LV0010 / 20 END / 134 @L:C=C+1 / @LV0010:PRINT \"X\":RETURN",
       10, 10, nullptr, nullptr, "10 GOSUB @LV0010 / 20 END / 30 @L:C=C+1 / 40 @LV0010:PRINT \"X\":RETURN", true},
      {"a label jump stopping at a label line running statements", "GOTO @LOOP / @L:PRINT 1 / @LOOP:PRINT 2", 10, 10,
       nullptr, nullptr, "10 GOTO @LOOP / 20 @L:PRINT 1 / 30 @LOOP:PRINT 2", true},
      // A line of nothing but its number is no line to the board: a jump to it stops there with
      // "Line error", and must stop so after every renumbering.
      {"a call to a line of nothing but its number",
       "10 PRINT \"START\" / 20 GOSUB 100 / 30 PRINT \"END\":END / 100 / 110 PRINT \"SUB\":RETURN", 10, 10, nullptr,
       nullptr, nullptr, true},
      {"a jump back to a line of nothing but its number", "10 PRINT \"A\" / 20 / 30 GOTO 20", 10, 10, nullptr, nullptr,
       nullptr, true, "10 PRINT \"A\" / 20 GOTO 99"},
      {"a jump to it, a line after it", "10 PRINT \"A\" / 20 GOTO 25 / 25 / 30 PRINT \"B\"", 10, 10, nullptr, nullptr,
       nullptr, true},
      {"a deleted label line before it", "GOTO @L / @L / 100 / PRINT 1", 10, 10, nullptr, nullptr,
       "10 GOTO @L / 20 @L / 30 PRINT 1"},
      // The board has no RESTORE: the line stops with "Syntax error", and no line is its target.
      {"RESTORE to a line of nothing but its number", "10 RESTORE 30 / 20 PRINT 1 / 30", 10, 10, nullptr, nullptr,
       nullptr, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString program = lines(c.program);
    const std::string before = runOnBoard(c.board ? lines(c.board) : program);
    ASSERT_EQ(before.find("error") != std::string::npos, c.stops) << "the program itself runs otherwise:\n" << before;
    const std::string afterDenum = c.afterDenum ? runOnBoard(lines(c.afterDenum)) : before;
    const auto judge = [&](const char* path, const QString& input, const RenumResult& result, const char* refusal,
                           const std::string& runs) {
      SCOPED_TRACE(path);
      if (result.status != RenumStatus::Ok || refusal) {
        EXPECT_NE(result.status, RenumStatus::Ok) << result.text.toStdString();
        EXPECT_EQ(result.text, input);
        EXPECT_TRUE(result.message.contains(QLatin1String(refusal ? refusal : "Nothing was changed.")))
            << result.message.toStdString();
        return;
      }
      EXPECT_EQ(runOnBoard(result.text), runs) << result.text.toStdString();
    };
    for (const bool deleteLabels : {true, false})
      judge(deleteLabels ? "RENUM deleting labels" : "RENUM keeping labels", program,
            renumber(program, {false, c.step, c.start, 1, deleteLabels}), c.refusal, before);
    // The command pads' form follows numbers only; it may refuse what it cannot follow.
    if (!c.board) judge("plain RENUM", program, renumberPlain(program, c.step), nullptr, before);
    const RenumResult denumbered = removeLineNumbers(program);
    if (denumbered.status != RenumStatus::Ok || c.denumRefusal) {
      EXPECT_TRUE(c.refusal || c.denumRefusal)
          << "DENUM refused a program RENUM keeps: " << denumbered.message.toStdString();
      judge("DENUM", program, denumbered, c.denumRefusal, before);
      continue;
    }
    for (const bool deleteLabels : {true, false})
      judge(deleteLabels ? "DENUM, then RENUM deleting labels" : "DENUM, then RENUM keeping labels", denumbered.text,
            renumber(denumbered.text, {false, c.step, c.start, 1, deleteLabels}), nullptr, afterDenum);
    judge("DENUM, then RENUM in label mode", denumbered.text,
          renumber(denumbered.text, {true, c.step, c.start, 1, false}), nullptr, afterDenum);
  }
}

// The label lookup the renumbering relies on, judged by the board: a jump to a label goes to the
// first line whose label begins the jump's; a shorter one leaves the rest over, a "Syntax error".
TEST(RenumberOnBoard, LabelLandingIsTheBoards) {
  struct Case {
    const char* jump;
    std::vector<const char*> labels;  // of lines 20, 30, ...
  };
  const Case cases[] = {
      {"@LV0010", {"@LV0020", "@LV0010"}},
      {"@LV0010", {"@lv0010", "@LV0010"}},
      {"@LV0010", {"@L", "@LV0010"}},
      {"@LV0010", {"@LV0010", "@L"}},
      {"@LV10000", {"@LV1000", "@LV10000"}},
      {"@LV0010", {"@LV00100", "@LV0010 'a note"}},
      {"@LV0010", {"@", "@LV0010"}},
      {"@AB", {"@ABC", "@lv"}},
  };
  for (const Case& c : cases) {
    const QString jump = QString::fromLatin1(c.jump);
    QString program = QStringLiteral("10 GOTO %1\n").arg(jump);
    LabelIndex index;
    QStringList texts;
    for (const char* label : c.labels) {
      texts << QStringLiteral("%1:PRINT %2:END").arg(QLatin1String(label)).arg(20 + 10 * texts.size());
      index.add(texts.size() - 1, texts.back());
      program += QStringLiteral("%1 %2\n").arg(10 + 10 * texts.size()).arg(texts.back());
    }
    SCOPED_TRACE(program.toStdString());
    std::string expected = "Line error in 10";
    if (const std::optional<qsizetype> lands = index.landing(jump))
      expected = sameLabel(jump, definedLabel(texts[*lands])) ? std::to_string(20 + 10 * *lands) + "\n"
                                                                : "Syntax error in 10";
    EXPECT_NE(runOnBoard(program).find(expected), std::string::npos) << expected;
  }
}

// Generated programs with lines of nothing but their number, judged by the board: calls and
// forward jumps go to lines that run, to such lines, to label comments with such lines after them
// and to lines inside those; every main line prints where it is, so what a run prints tells how
// far it got. Every renumbering prints the same and stops the same, or is refused naming the line.
// Without line numbers such lines are gone, so after DENUM the stop's line number may move: there
// the report is compared without it.
TEST(RenumberOnBoard, GeneratedProgramsWithLinesOfNothingButTheirNumber) {
  std::mt19937 rng(81);
  const auto pick = [&rng](int n) { return int(rng() % uint32_t(n)); };
  const auto withoutLine = [](std::string run) {
    const std::size_t in = run.rfind(" in ");
    return in == std::string::npos ? run : run.substr(0, in);
  };
  int stopped = 0, renumbered = 0, refused = 0;
  for (int n = 0; n < 30; ++n) {
    // Subroutine blocks at 500, 600, 700: one that runs, a line of nothing but its number, or a
    // label comment, such a line and then the one that runs.
    std::vector<std::string> calls;  // numbers a call may name
    std::string subs;
    for (int i = 0; i < 3; ++i) {
      const int at = 500 + 100 * i;
      const std::string runs = " PRINT \"S" + std::to_string(i) + "\":RETURN\n";
      switch (pick(3)) {
        case 0: subs += std::to_string(at) + runs; break;
        case 1: subs += std::to_string(at) + "\n"; break;
        default:
          subs += std::to_string(at) + " '@S" + std::to_string(i) + "\n" + std::to_string(at + 10) + "\n" +
                  std::to_string(at + 20) + runs;
          calls.push_back(std::to_string(at + 10));
          break;
      }
      calls.push_back(std::to_string(at));
    }
    const int mains = 4 + pick(5);
    std::string program;
    for (int k = 1; k <= mains; ++k) {
      const std::string number = std::to_string(10 * k);
      if (pick(5) == 0) {
        program += number + "\n";
        continue;
      }
      program += number + " PRINT " + std::to_string(k);
      if (pick(3) == 0) program += ":GOSUB " + calls[std::size_t(pick(int(calls.size())))];
      if (k < mains && pick(4) == 0) program += ":GOTO " + std::to_string(10 * (k + 1 + pick(mains - k)));
      program += "\n";
    }
    program += std::to_string(10 * (mains + 1)) + " END\n" + subs;
    const QString text = QString::fromLatin1(program);
    SCOPED_TRACE(program);
    const std::string before = runOnBoard(text);
    stopped += before.find(" in ") != std::string::npos;
    const auto judge = [&](const char* path, const QString& input, const RenumResult& result, bool numbersMove) {
      SCOPED_TRACE(path);
      if (result.status != RenumStatus::Ok) {
        EXPECT_EQ(result.text, input);
        EXPECT_TRUE(result.message.contains(QLatin1String("line "), Qt::CaseInsensitive)) << result.message.toStdString();
        ++refused;
        return;
      }
      ++renumbered;
      const std::string after = runOnBoard(result.text);
      if (numbersMove)
        EXPECT_EQ(withoutLine(after), withoutLine(before)) << result.text.toStdString();
      else
        EXPECT_EQ(after, before) << result.text.toStdString();
    };
    for (const bool deleteLabels : {true, false})
      judge("RENUM", text, renumber(text, {false, 10, 10, 1, deleteLabels}), false);
    judge("plain RENUM", text, renumberPlain(text, 10), false);
    const RenumResult denumbered = removeLineNumbers(text);
    if (denumbered.status != RenumStatus::Ok) {
      judge("DENUM", text, denumbered, true);
      continue;
    }
    for (const bool labelMode : {true, false})
      judge("DENUM, then RENUM", denumbered.text, renumber(denumbered.text, {labelMode, 10, 10, 1, true}), true);
  }
  // The programs both ran to their ends and stopped, and were renumbered.
  EXPECT_GT(stopped, 5);
  EXPECT_LT(stopped, 25);
  EXPECT_GT(renumbered, 100);
  RecordProperty("refused", refused);
}
