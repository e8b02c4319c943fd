// The board's words in a typed line, as the monitor reads them to follow a command, and the
// program as its lines were typed.
#include "monitor/BoardWords.h"

#include <gtest/gtest.h>

using monitor::LineWords;
using monitor::readWords;
using monitor::TypedProgram;

TEST(BoardWords, ALineSaysWhatItDoesWithThePromptAndTheKeys) {
  struct Case {
    const char* name;
    const char* line;
    bool takesKeys, asks, runsProgram, noPrompt;
    int quiet;
  };
  constexpr Case cases[] = {
      {"a plain command", "?1", false, false, false, false, -1},
      {"INKEY in a loop", "FOR I=1 TO 9:K=INKEY():NEXT", true, false, false, false, -1},
      {"CLK, in lower case", "clk", true, false, false, false, -1},
      {"INPUT", "input \"N\",a", false, true, false, false, -1},
      {"RUN", "RUN", false, false, true, false, -1},
      {"LRUN with a slot", "LRUN 3", false, false, true, false, -1},
      {"GSB", "GSB 10", false, false, true, false, -1},
      {"RESET", "RESET", false, false, false, true, -1},
      {"OK", "OK", false, false, false, true, 0},
      {"OK 2", "OK 2", false, false, false, true, 1},
      {"OK 1", "ok1", false, false, false, true, 0},
      {"after a statement", "?1:OK 2", false, false, false, true, 1},
      {"POKE holds no OK", "POKE #700,1", false, false, false, false, -1},
      {"words in a string are text", "?\"RUN INKEY( OK\"", false, false, false, false, -1},
      {"words in a remark are text", "?1:REM RUN", false, false, false, false, -1},
      {"words after an apostrophe are text", "?1:'OK", false, false, false, false, -1},
      {"an unclosed string runs to the end", "?\"OK", false, false, false, false, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const LineWords words = readWords(c.line);
    EXPECT_EQ(words.takesKeys, c.takesKeys);
    EXPECT_EQ(words.asks, c.asks);
    EXPECT_EQ(words.runsProgram, c.runsProgram);
    EXPECT_EQ(words.noPrompt, c.noPrompt);
    EXPECT_EQ(words.quiet, c.quiet);
  }
  EXPECT_TRUE(readWords("NEW").clearsProgram);
  EXPECT_TRUE(readWords("LOAD 2").loadsProgram);
  EXPECT_TRUE(readWords("LRUN 2").loadsProgram);
}

TEST(BoardWords, TheTypedProgramKnowsWhatARunOfItMayDoWithKeys) {
  TypedProgram program;
  EXPECT_FALSE(program.takesKeys());
  EXPECT_TRUE(program.mayAsk());  // lines never seen may ask
  program.replace(true);          // NEW: the program is empty
  EXPECT_FALSE(program.mayAsk());
  program.enter("10 K=INKEY()");
  program.enter("20 INPUT A");
  EXPECT_TRUE(program.takesKeys());
  EXPECT_TRUE(program.mayAsk());
  program.enter("1 0 ?1");  // line 10 again, a space between its digits
  EXPECT_FALSE(program.takesKeys());
  program.enter("20");  // deleted
  EXPECT_FALSE(program.mayAsk());
  program.enter("30 CLK");
  program.replace(false);  // a load: lines never seen
  EXPECT_FALSE(program.takesKeys());
  EXPECT_TRUE(program.mayAsk());
}
