// Generated programs run on the real Orvane_App as the judge, then given to its check run: a
// program that runs to its end gets no error from the check, and a line the run stops at (the
// generator only ever plants syntax faults) is named by the check as "Syntax error".
#include "SimHarness.h"
#include "support/OvProcess.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Programs the board runs to their end: jumps only go forward or to subroutines that return,
// loops are bounded, divisions are by constants that are not 0 and array indices are in range.
// Statements come in the forms a check is easily misled by: IF without THEN before a statement,
// ELSE, nested IF, INKEY(), variables next to keyword letters, kana and mixed-case labels, jump
// words in strings and remarks, jump words spelt apart, computed targets, labels an expression
// goes on from.
class ProgramMaker {
public:
  explicit ProgramMaker(uint32_t seed) : mRng(seed) {}
  int pick(int n) { return int(mRng() % uint32_t(n)); }

  // Labels of the subroutines after END; none is the start of another, as the board reads a
  // label only as far as the line's own label.
  static constexpr const char* kSubs[] = {"@SUB", "@sub", "@Qx", "@\xb1\xb2", "@\xb3", "@S_9"};
  static constexpr int kSubCount = 6;

  // A variable in an expression: never one that the board reads together with what follows
  // the expression as a keyword ("U P" is UP, "O R" OR, "I F" IF, "F OR" FOR).
  std::string var() { return std::string(1, "ABCDEGHJKLMNPQRSTVWXYZ"[pick(22)]); }
  // An assignment never touches I, the loops' variable.
  std::string target() { return std::string(1, "ABCDEFGHJKLMNOPQRSTUVWXY"[pick(24)]); }

  std::string expr(int depth = 0) {
    if (depth > 1) return pick(2) ? var() : std::to_string(pick(100));
    switch (pick(14)) {
      case 0: return var() + " OR " + expr(depth + 1);
      case 1: return var() + " AND " + expr(depth + 1);
      case 2: return "INKEY()";
      case 3: return "ABS(" + expr(depth + 1) + ")";
      case 4: return "(" + expr(depth + 1) + ")*" + std::to_string(pick(5));
      case 5: return expr(depth + 1) + "/" + std::to_string(1 + pick(9));
      case 6: return expr(depth + 1) + (pick(2) ? "=" : "<>") + expr(depth + 1);
      case 7: return "[" + std::to_string(pick(102)) + "]";
      case 8: return "(#" + std::string(1, "0123456789ABCDEF"[pick(16)]) + "F)";  // spaces and letters go on a hex number
      case 9: return "RND(" + std::to_string(1 + pick(9)) + ")";
      case 10: return "T" + std::string(pick(2) ? " " : "") + "OR " + std::to_string(pick(3));
      case 11: return "NOT " + var();
      case 12: return var() + "-" + expr(depth + 1);
      default: return pick(2) ? var() : std::to_string(pick(1000));
    }
  }

  // A statement that runs and goes on to the next.
  std::string simple() {
    switch (pick(11)) {
      case 9: return std::string(pick(2) ? "GO SUB " : "g o sub") + kSubs[pick(kSubCount)] + (pick(2) ? "+0" : " - 0");
      case 10: return "G SB " + std::to_string(900 + 10 * pick(kSubCount));
      case 0: return target() + "=" + expr();
      case 1: return "[" + std::to_string(pick(102)) + "]=" + expr();
      case 2: return "PRINT " + expr() + (pick(2) ? ";" : "," + expr());
      case 3: return "? \"GOTO " + std::to_string(pick(99)) + ":GOSUB\";" + var();
      case 4: return "CONSOLE.LOG " + expr();
      case 5: return "LET [" + std::to_string(pick(99)) + "]," + expr() + "," + expr();
      case 6: return "GOSUB " + std::string(kSubs[pick(kSubCount)]);
      case 7: return "GOSUB " + std::to_string(900 + 10 * pick(kSubCount)) + "+" + var() + "*0";
      default: return target() + "=" + var() + "+1";
    }
  }

  std::string statement() {
    switch (pick(8)) {
      case 0: return "IF " + expr() + " " + simple();
      case 1: return "IF " + expr() + " " + simple() + " ELSE " + simple();
      case 2: return "IF " + expr() + " THEN " + simple();
      case 3: return "IF " + expr() + " IF " + expr() + " " + simple();
      case 4: return "FOR I=1 TO " + std::to_string(1 + pick(3)) + ":" + simple() + ":NEXT";
      default: return simple();
    }
  }

  // A program of numbered lines; with a fault, one statement the board cannot read is planted.
  std::string program(bool fault) {
    static const char* const faults[] = {"A B",     "PRINT 1 A",   "NEXT I", "FOR I=1 TO 3)", "LET A=5",
                                         "X=",      "? ABS(3",     "STOP",   "CLS 5",         "A=1)",
                                         "IF 1 C D", "GOSUB 900 B"};
    const int lines = 1 + pick(10);
    const int faultLine = fault ? pick(lines) : -1;
    std::string p;
    for (int n = 0; n < lines; ++n) {
      std::string text = n > 0 ? "@L" + std::to_string(n + 1) + ":" : "";
      // Room for the subroutines: a last short line (a jump before it may land there).
      if (p.size() > 550) {
        p += std::to_string(10 * (n + 1)) + " " + text + "A=1\n";
        break;
      }
      const int statements = 1 + pick(3);
      for (int s = 0; s < statements; ++s) {
        std::string st = n == faultLine && s == statements - 1 ? faults[pick(12)] : statement();
        // Lines stay well inside the 200 characters the line editor takes.
        while (st.size() > 60) st = simple();
        text += (s ? ":" : "") + st;
      }
      if (n != faultLine && pick(6) == 0) text += pick(2) ? ":REM GOTO 1" : ":' GOSUB 99";
      p += std::to_string(10 * (n + 1)) + " " + text + "\n";
      // A jump forward over the next line, to its number or to its label.
      if (n + 3 < lines && pick(8) == 0) {
        ++n;
        p += std::to_string(10 * (n + 1)) + " GOTO " + (pick(2) ? "@L" + std::to_string(n + 2) : std::to_string(10 * (n + 2))) + "\n";
      }
    }
    p += "800 END\n";
    for (int i = 0; i < kSubCount; ++i) p += std::to_string(900 + 10 * i) + " " + kSubs[i] + ":Z=Z+1:RETURN\n";
    return p;
  }

private:
  std::mt19937 mRng;
};

std::string checkRun(const std::string& program, const std::vector<std::string>& env) {
  kwtest::OvProcess p({"--check"}, env);
  p.write(program);
  p.closeInput();
  EXPECT_TRUE(p.readToEnd());
  EXPECT_EQ(p.wait(), 0);
  return p.take();
}

// The ERR lines of a check run.
std::string errorsOf(const std::string& check) {
  std::string errors;
  for (size_t i = 0, nl; (nl = check.find('\n', i)) != std::string::npos; i = nl + 1)
    if (check.compare(i, 4, "ERR:") == 0) errors += check.substr(i, nl + 1 - i);
  return errors;
}

}  // namespace

TEST(CheckAgreesWithTheBoard, GeneratedPrograms) {
  ProgramMaker m(6502);
  const std::string home = simtest::tempDir();
  const std::vector<std::string> env = {"HOME=" + home, "XDG_DATA_HOME=" + home + "/data"};
  int clean = 0, stopped = 0;
  for (int run = 0; run < 60; ++run) {
    const bool fault = run % 2 == 1;
    const std::string program = m.program(fault);
    SCOPED_TRACE(program);
    const kwtest::ProgramRun board = kwtest::runProgramOnBoard(program, 5000, env);
    ASSERT_TRUE(board.ended);
    const std::string errors = errorsOf(checkRun(program, env));
    if (!fault) {
      // The generator's own promise: these programs run to their end.
      ASSERT_EQ(board.errorLine, "");
      EXPECT_EQ(errors, "");
      ++clean;
    } else if (!board.errorLine.empty()) {
      EXPECT_NE(errors.find("ERR:" + board.errorLine + ":Syntax error\n"), std::string::npos) << errors;
      ++stopped;
    }
  }
  // Both kinds were judged in numbers.
  EXPECT_EQ(clean, 30);
  EXPECT_GE(stopped, 20);
}
