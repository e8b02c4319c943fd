// Orvane_App with every cache of decoded program text on and off: generated programs (loops,
// GOSUB, IF/ELSE, arithmetic at the 16-bit edges, self-modifying POKE and COPY into the program
// area, RENUM, NEW and line entry while running) must print the same bytes and leave the same
// memory either way.
#include "SimHarness.h"

#include "simulator/OvExprCode.h"
#include "simulator/OvState.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using simtest::Sim;

namespace {

class ProgramMaker {
public:
  explicit ProgramMaker(uint32_t seed) : mRng(seed) {}
  int pick(int n) { return int(mRng() % uint32_t(n)); }

  std::string var() { return std::string(1, "ABCIJNSX"[pick(8)]); }
  std::string number() {
    static const char* const edges[] = {"32767", "-32768", "32766", "-1", "0", "1", "255", "#7FFF", "#8000", "#FFFF", "`101"};
    return pick(3) ? std::to_string(pick(20) - 5) : edges[pick(11)];
  }
  std::string operand() {
    switch (pick(9)) {
      case 0: return "[" + std::to_string(pick(110) - 4) + "]";
      case 1: return "RND(" + std::to_string(pick(9)) + ")";
      case 2: return "PEEK(#C" + std::to_string(pick(4)) + std::to_string(pick(10)) + ")";
      case 3: return "(" + expr(1) + ")";
      case 4: return "ABS(" + var() + ")";
      case 5: return "\"AB\"";
      case 6: return number();
      default: return var();
    }
  }
  std::string expr(int depth = 0) {
    static const char* const ops[] = {"+", "-", "*", "/", "%", "=", "<>", "<", ">=", "AND", "OR", "&", "|", "^", ">>", "<<", " MOD "};
    std::string s = (pick(6) == 0 ? "-" : "") + operand();
    for (int i = depth > 1 ? 0 : pick(3); i > 0; --i) s += std::string(ops[pick(17)]) + (depth > 1 ? operand() : expr(depth + 1));
    return s;
  }
  std::string line() { return std::to_string(10 * (1 + pick(12))); }

  std::string statement() {
    switch (pick(22)) {
      case 0:
      case 1:
      case 2: return var() + "=" + expr();
      case 3: return "[" + std::to_string(pick(106) - 2) + "]=" + expr();
      case 4: return "IF " + expr() + " THEN " + var() + "=" + expr() + " ELSE PRINT " + expr();
      case 5: return "IF " + expr() + " GOTO " + line();
      case 6: return "GOSUB " + line();
      case 7: return "RETURN";
      case 8: return "FOR " + var() + "=" + number() + " TO " + number() + (pick(2) ? " STEP " + number() : "");
      case 9:
      case 10: return "NEXT";
      case 11: return "PRINT " + expr() + (pick(2) ? ";" : "," + expr());
      case 12: return "POKE #C" + std::to_string(pick(4)) + std::to_string(pick(10)) + "," + expr();
      case 13: return "COPY #C" + std::to_string(pick(3)) + "0,#C" + std::to_string(pick(3)) + "8," + std::to_string(pick(9) - 4);
      case 14: return "RENUM " + std::to_string(1 + pick(30)) + "," + std::to_string(1 + pick(20));
      case 15: return "GOTO " + line();
      case 16: return "END";
      case 17: return "GOTO " + var() + "*10";
      case 18: return "?CHR$(65+" + var() + "&7)";
      case 19: return "POKE #C00+" + var() + "&#3FF," + number();
      case 20: return "LET [" + std::to_string(pick(100)) + "]," + expr() + "," + expr();
      default: return var() + "=" + var() + "+" + number();
    }
  }

  // A simple expression most of the time, so that programs run on instead of stopping at
  // their first error.
  std::string value() { return pick(4) ? var() + "+" + number() : expr(); }

  // A skeleton with loops, a subroutine and self-modifying lines, its statements drawn at
  // random; some lines are left out or replaced.
  std::vector<std::string> program() {
    const std::string s1 = statement(), s2 = statement();
    std::vector<std::string> lines = {
        "10 A=" + number() + ":B=" + number() + ":I=0:N=" + std::to_string(2 + pick(5)),
        "20 FOR J=1 TO N:" + var() + "=" + value() + ":" + (pick(2) ? s1 : "S=S+J") + ":NEXT",
        "30 GOSUB 100:IF I<" + std::to_string(2 + pick(6)) + " GOTO 20",
        "40 " + s2 + ":" + var() + "=" + value(),
        "50 IF " + value() + " THEN " + var() + "=" + value() + " ELSE " + statement(),
        "60 POKE #C" + std::to_string(pick(2)) + std::to_string(pick(10)) + ",48+RND(10):COPY #C" +
            std::to_string(pick(3)) + "0,#C" + std::to_string(pick(3)) + "8," + std::to_string(pick(7) - 3),
        "70 PRINT " + value() + ";" + var() + ":X=X+1:IF X<" + std::to_string(1 + pick(4)) + " GOTO " + line(),
        "80 " + std::string(pick(3) ? "END" : pick(2) ? "RENUM " + std::to_string(1 + pick(30)) + ",10" : statement()),
        "100 I=I+1:" + statement() + ":RETURN",
    };
    for (auto& l : lines)
      if (pick(8) == 0) l = l.substr(0, l.find(' ')) + " " + statement();
    std::erase_if(lines, [&](const std::string&) { return pick(12) == 0; });
    return lines;
  }

private:
  std::mt19937 mRng;
};

struct Outcome {
  std::string output;
  std::vector<uint8_t> ram;
};

Outcome runOnce(const std::vector<std::string>& program, const std::string& extra, bool caches) {
  ov::caches_set(caches);
  Sim sim;
  sim.budget = 3000;
  std::string text;
  for (const std::string& l : program) text += l + "\n";
  Outcome o;
  o.output = sim.type(text + "RUN\n" + extra + "CONT\nLIST\n");
  o.ram.assign(ov::g.ram, ov::g.ram + ov::RAM_SIZE);
  o.ram.push_back(uint8_t(ov::g.scr.cx));
  o.ram.push_back(uint8_t(ov::g.scr.cy));
  return o;
}

class CachesOnAndOff : public ::testing::Test {
protected:
  void TearDown() override { ov::caches_set(true); }
};

}  // namespace

TEST_F(CachesOnAndOff, GeneratedProgramsBehaveTheSame) {
  ProgramMaker m(14);
  static const char* const extras[] = {"", "15 A=A+1:GOTO 10\n", "NEW\n10 PRINT 1\n", "RENUM\n", "POKE #C03,65\n"};
  for (int i = 0; i < 400; ++i) {
    const std::vector<std::string> program = m.program();
    const std::string extra = extras[m.pick(5)];
    const Outcome with = runOnce(program, extra, true);
    const Outcome without = runOnce(program, extra, false);
    std::string listing;
    for (const std::string& l : program) listing += l + "\n";
    ASSERT_EQ(with.output, without.output) << "program " << i << ":\n" << listing << extra;
    ASSERT_TRUE(with.ram == without.ram) << "program " << i << ":\n" << listing << extra;
  }
}

// Lines of random words, numbers, operators and bytes: text that the evaluator mostly rejects,
// in every odd form (unclosed strings and brackets, "#" without digits, labels, keywords run
// together), so the compiler must give way exactly where the evaluator would fail.
TEST_F(CachesOnAndOff, RandomTextBehavesTheSame) {
  std::mt19937 rng(1216);
  auto pick = [&](int n) { return int(rng() % uint32_t(n)); };
  static const char* const words[] = {"IF", "THEN", "ELSE", "GOTO", "GOSUB", "RETURN", "FOR", "TO", "STEP", "NEXT",
                                      "PRINT", "A", "B", "I", "[", "]", "(", ")", "=", "+", "-", "*", "/", "%",
                                      "<", ">", "AND", "!", "~", ",", ";", ":", "\"", "@L", "#", "#1F", "`10",
                                      "RND(", "ABS(", "PEEK(", "SCR(", "POS(", "LEN(", "LINE()", "FREE()", "10",
                                      "20", "32767", " ", "END", "POKE #C05,", "CONSOLE.LOG", "'", "LET"};
  constexpr int kWords = int(std::size(words));
  // Each line is also started on its own, as an error ends a run at its first line.
  const std::string starts = "GOTO 20\nGOTO 30\nGOTO 40\nGOTO 50\nGOTO 60\n";
  for (int i = 0; i < 1000; ++i) {
    std::vector<std::string> program;
    for (int n = 1; n <= 6; ++n) {
      std::string l = std::to_string(10 * n) + " ";
      for (int k = 2 + pick(10); k > 0; --k) l += pick(12) ? words[pick(kWords)] : std::string(1, char(33 + pick(90)));
      program.push_back(l);
    }
    const Outcome with = runOnce(program, starts, true);
    const Outcome without = runOnce(program, starts, false);
    std::string listing;
    for (const std::string& l : program) listing += l + "\n";
    ASSERT_EQ(with.output, without.output) << listing;
    ASSERT_TRUE(with.ram == without.ram) << listing;
  }
}

// Hand-written cases where a stale decoded statement would show: each rewrites its own text.
TEST_F(CachesOnAndOff, SelfModifyingPrograms) {
  static const std::vector<std::string> programs[] = {
      // The loop body's constant is POKEd to another digit while the loop runs.
      {"10 FOR I=1 TO 5:A=A+1:PRINT A;:POKE #C0B,49+I:NEXT"},
      // The GOTO target's digits change, so the cached line search must not be used.
      {"10 A=A+1:IF A>3 END", "20 PRINT A;:POKE #C1A,49:GOTO 20", "21 PRINT \"X\";:GOTO 10"},
      // COPY writes a whole statement over another.
      {"10 A=A+1:PRINT A;:IF A>4 END", "20 COPY #C00+3,#C2F,4:GOTO 10", "30 B=9"},
      // RENUM while running: the next GOTO finds the renumbered line.
      {"10 A=A+1:IF A=2 RENUM 100,5", "20 IF A<4 GOTO 10", "30 PRINT A"},
      // A line entered by a program line? Not possible: a running program types nothing; NEW ends it.
      {"10 A=A+1:PRINT A;:IF A<3 GOTO 10 ELSE NEW"},
      // Writes into the end mark: the program may no longer be read as cached text.
      {"10 A=A+1:POKE #1000,A&1:IF A<6 GOTO 10", "20 PRINT A"},
  };
  for (const auto& p : programs) {
    const Outcome with = runOnce(p, "", true);
    const Outcome without = runOnce(p, "", false);
    EXPECT_EQ(with.output, without.output) << p[0];
    EXPECT_TRUE(with.ram == without.ram) << p[0];
  }
}

// After four thousand million changes of the program the generation numbers come round: what
// was decoded under a number before must not pass for new when it comes round.
TEST_F(CachesOnAndOff, GenerationWrapForgetsDecodedStatements) {
  Sim sim;
  ov::g_cache_gen = 0;
  sim.type("10 A=1:PRINT A");
  EXPECT_EQ(sim.type("RUN"), "1\nOK\n");
  ov::g_cache_gen = UINT32_MAX;
  sim.type("10 A=2:PRINT A");
  EXPECT_EQ(sim.type("RUN"), "2\nOK\n");
}
