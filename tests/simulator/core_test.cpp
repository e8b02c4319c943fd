// Orvane_App interpreter core, in process: expressions, errors, control flow, statements and the
// program store, each typed through the line editor with the output bytes compared exactly.
#include "SimHarness.h"

#include "simulator/OvCharPattern.h"
#include "simulator/OvState.h"

#include <gtest/gtest.h>

using simtest::Sim;

namespace {

struct Row {
  const char* name;
  const char* input;
  const char* output;
};

void runRows(const Row* rows, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    SCOPED_TRACE(rows[i].name);
    Sim sim;
    EXPECT_EQ(sim.type(rows[i].input), rows[i].output);
  }
}

std::string memBytes(int addr, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += char(ov::peek(addr + i));
  return s;
}

}  // namespace

TEST(Expressions, ValuesThroughPrint) {
  static constexpr struct {
    const char* expr;
    const char* value;
  } rows[] = {
      {"1 0", "10"},          {"#ff", "255"},        {"`101", "5"},          {"40000", "-25536"},
      {"32767+1", "-32768"},  {"-32768/-1", "-32768"}, {"-7/2", "-3"},       {"-7%2", "-1"},
      {"7 MOD -2", "1"},      {"1+2*3", "7"},        {"1+3&2", "3"},         {"5|3-1", "6"},
      {"3>2>1", "0"},         {"5 AND 6", "1"},      {"0 OR 7", "1"},        {"1 OR 0 AND 0", "1"},
      {"-1>>1", "32767"},     {"1<<16", "0"},        {"1>>-2", "4"},         {"1<<32", "1"},
      {"SIN(90)", "256"},     {"SIN(30)", "128"},    {"SIN(1)", "4"},        {"SIN(-90)", "-256"},
      {"SIN(360)", "0"},      {"SIN(450)", "256"},   {"COS(0)", "256"},      {"VER()", "14328"},
      {"VER(1)", "10"},       {"VER(9)", "10"},      {"RND(1)", "0"},        {"RND(0)", "0"},
      {"INKEY()", "0"},       {"ABS(-32768)", "-32768"}, {"!0+NOT 5", "1"},  {"~0", "-1"},
      {"#1ELSE", "1"},        {"#FFAND 1", "1"},     {"2<>3", "1"},          {"2><2", "0"},
      {"FREE()", "1024"},     {"LEFT+SPACE", "60"},  {"POS(3)*POS(4)", "768"}, {"LEN(\"ABC\")", "3"},
      {"ASC(\"A\")", "65"},   {"PEEK(#1180)", "0"},  {"PEEK(-1)", "0"},      {"1/0", "Divide by 0"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.expr);
    Sim sim;
    const std::string out = sim.type(std::string("PRINT ") + r.expr);
    EXPECT_EQ(out.substr(0, out.find('\n')), r.value);
  }
}

TEST(Expressions, SyntaxAndIndexErrors) {
  static constexpr Row rows[] = {
      {"hash alone", "PRINT #", "Syntax error\n"},
      {"backquote alone", "PRINT `", "Syntax error\n"},
      {"index 102", "PRINT [102]", "Index out of range\n"},
      {"index -1", "PRINT [-1]", "Index out of range\n"},
      {"missing bracket", "PRINT [1", "Syntax error\n"},
      {"missing paren", "PRINT ABS(1", "Syntax error\n"},
      {"IOT.IN", "PRINT IOT.IN()", "Syntax error\n"},
      {"missing label", "PRINT @NOPE", "Line error\n"},
  };
  runRows(rows, std::size(rows));
}

TEST(Expressions, VariablesKeywordsWithoutSpacesAndStrings) {
  Sim sim;
  EXPECT_EQ(sim.type("A=7:PRINTA"), "7\nOK\n");
  EXPECT_EQ(sim.type("10 G OTO 30\n20 PRINT 2\n30 PRINT 3\nRUN"), "3\nOK\n");
  // A string literal in a direct command lives in the command buffer at #1082 onwards.
  EXPECT_EQ(sim.eval("PEEK(\"Q\")"), "81");
  EXPECT_EQ(sim.eval("0+\"Q\""), std::to_string(0x1082 + 9));
  EXPECT_EQ(sim.type("[0]=5:PRINT [0]*2"), "10\nOK\n");
  EXPECT_EQ(sim.type("100 @LOOP:PRINT 1\nPRINT @LOOP"), "100\nOK\n");
}

TEST(Expressions, RandomGeneratorFollowsItsSeeds) {
  Sim sim;
  // SRND resets x to the argument and y, z, w to the published seeds: the same sequence again.
  const std::string a = sim.type("SRND 7:PRINT RND(1000);\",\";RND(1000)");
  const std::string b = sim.type("SRND 7:PRINT RND(1000);\",\";RND(1000)");
  EXPECT_EQ(a, b);
  EXPECT_NE(a, sim.type("SRND 8:PRINT RND(1000);\",\";RND(1000)"));
}

TEST(Errors, MessageBlock) {
  static constexpr struct {
    int code;
    const char* text;
  } rows[] = {{1, "Syntax error"},      {14, "Out of memory"},       {28, "Stack overflow"},
              {43, "Not match"},        {53, "Line error"},          {64, "Divide by 0"},
              {76, "Index out of range"}, {95, "File error"},        {106, "Segmentation Fault"},
              {125, "Complex expression"}, {144, "Illegal argument"}, {161, "Break"}};
  for (const auto& r : rows) EXPECT_STREQ(ov::error_message(uint8_t(r.code)), r.text);
}

TEST(Errors, ReportsInProgramAndCont) {
  Sim sim;
  EXPECT_EQ(sim.type("10 PRINT 1\n20 A=1/0\n30 PRINT 3\nRUN"), "1\nDivide by 0 in 20\n20 A=1/0\n");
  // CONT restarts line 20 from its beginning: the same error again.
  EXPECT_EQ(sim.type("CONT"), "Divide by 0 in 20\n20 A=1/0\n");
  EXPECT_EQ(sim.type("20 A=5\nCONT"), "3\nOK\n");
  EXPECT_EQ(sim.type("20 GOTO 1000\nRUN"), "1\nLine error in 20\n20 GOTO 1000\n");
  EXPECT_EQ(sim.type("PRINT LINE()"), "20\nOK\n");
  EXPECT_EQ(sim.type("STOP"), "Syntax error\n");
  EXPECT_EQ(sim.type("40 STOP\nGOTO 40"), "Syntax error in 40\n40 STOP\n");
  EXPECT_EQ(sim.type("END:PRINT 9"), "OK\n");
}

TEST(ControlFlow, Loops) {
  static constexpr Row rows[] = {
      {"for 1 to 3", "FOR I=1 TO 3:PRINT I:NEXT:PRINT I", "1\n2\n3\n3\nOK\n"},
      {"step 4", "FOR I=1 TO 10 STEP 4:PRINT I;:NEXT:PRINT I", "1599\nOK\n"},
      {"step -1", "FOR I=3 TO 1 STEP -1:PRINT I;:NEXT", "321OK\n"},
      {"empty range", "FOR I=3 TO 1:NEXT", "Illegal argument\n"},
      {"next with variable", "FOR I=1 TO 2:NEXT I", "Syntax error\n"},
      {"lone next", "NEXT", "Not match\n"},
      {"lone return", "RETURN", "Not match\n"},
      {"seventh for", "FOR A=1 TO 1:FOR B=1 TO 1:FOR C=1 TO 1:FOR D=1 TO 1:FOR E=1 TO 1:FOR F=1 TO 1:FOR G=1 TO 1",
       "Stack overflow\n"},
      {"comma for equals", "FOR [3],1 TO 2:PRINT [3];:NEXT", "12OK\n"},
      {"if else", "IF 0 PRINT 1 ELSE PRINT 2", "2\nOK\n"},
      {"if then else", "IF 1 THEN PRINT 1 ELSE PRINT 2", "1\nOK\n"},
      {"nested if skips all", "IF 0 PRINT 1:IF 1 PRINT 3 ELSE PRINT 2", "OK\n"},
      {"else in string skipped", "IF 0 PRINT \"ELSE\" ELSE PRINT 4", "4\nOK\n"},
      {"let equals", "LET A=5", "Syntax error\n"},
      {"let array", "LET [0],1,2,3:PRINT [0];[1];[2]", "123\nOK\n"},
      {"let two values", "LET A,1,2", "Syntax error\n"},
      {"let past 101", "LET [101],1,2", "Index out of range\n"},
  };
  runRows(rows, std::size(rows));
}

TEST(ControlFlow, GosubDepthAndProgramLoops) {
  Sim sim;
  EXPECT_EQ(sim.type("10 A=A+1:GOSUB 10\nRUN"), "Stack overflow in 10\n10 A=A+1:GOSUB 10\n");
  EXPECT_EQ(sim.var('A'), 31);
  EXPECT_EQ(sim.type("NEW\n10 GOSUB 100:PRINT \"B\":END\n100 PRINT \"A\";:RETURN\nRUN"), "OK\nAB\nOK\n");
  EXPECT_EQ(sim.type("NEW\n10 I=I+1:IF I<5 GOTO 10\n20 PRINT I\nRUN"), "OK\n5\nOK\n");
}

TEST(Statements, PrintForms) {
  static constexpr Row rows[] = {
      {"comma and semicolon", "PRINT 1,2;3", "1 23\nOK\n"},
      {"trailing semicolon", "PRINT 1;", "1OK\n"},
      {"trailing comma", "PRINT 1,", "1 \nOK\n"},
      {"digits join across spaces", "PRINT 1 2", "12\nOK\n"},
      {"two items", "PRINT 1 A", "1Syntax error\n"},
      {"dec", "PRINT DEC$(5,3);DEC$(12345,3);DEC$(-5,3);DEC$(-123,3);DEC$(7)", "  5345 -51237\nOK\n"},
      {"hex and bin", "PRINT HEX$(255);\" \";HEX$(255,4);\" \";HEX$(-1);\" \";HEX$(4660,2);BIN$(5);HEX$(1,-1)",
       "FF 00FF FFFF 34101\nOK\n"},
      {"chr and str", "PRINT CHR$(65,66);STR$(\"XYZ\");STR$(\"XYZ\",2)", "ABXYZXY\nOK\n"},
      {"console log", "CONSOLE.LOG 5", "console.log: 5\nOK\n"},
      {"help", "HELP", "#000 CHAR\n#700 PCG\n#800 VAR\n#900 VRAM\n#C00 LIST\nOK\n"},
  };
  runRows(rows, std::size(rows));
}

// Addresses are signed: a negative value lies below #700, so no text is read from it.
TEST(Statements, NegativeTextAddressesReadNoText) {
  static constexpr Row rows[] = {
      {"console log -2", "CONSOLE.LOG -2", "console.log: -2\nOK\n"},
      {"console log -32768", "CONSOLE.LOG -32768", "console.log: -32768\nOK\n"},
      {"console log of a text", "CONSOLE.LOG \"AB\"", "console.log: 4239\nAB\nOK\n"},
      {"play -1", "PLAY -1:PRINT SOUND()", "0\nOK\n"},
      {"play -32768", "PLAY -32768:PRINT SOUND()", "0\nOK\n"},
      {"play a text", "PLAY #800:PRINT SOUND()", "1\nOK\n"},
  };
  runRows(rows, std::size(rows));
}

TEST(Statements, QuietModeAndReset) {
  Sim sim;
  EXPECT_EQ(sim.type("OK 2\nPRINT 1\nOK\nPRINT 2"), "1\n2\nOK\n");
  EXPECT_EQ(sim.type("OK 2\nA=1/0\nOK\nPRINT A"), "0\nOK\n");
  EXPECT_EQ(sim.type("RESET"), "");
}

TEST(Statements, LocateAndClsTellTheTerminal) {
  // Each in a fresh screen: the cursor moves, and the next typed line would land elsewhere.
  static constexpr Row rows[] = {
      {"locate", "LOCATE 3,4", "\x15\x23\x24OK\n"},
      {"one argument", "LC 40", "\x15\x28\x21OK\n"},
      {"cls", "CLS", "\x13\x0cOK\n"},
      {"clamped", "LOCATE 99,99:PRINT POS(1);POS(2)", "\x15\x3f\x37" "3123\nOK\n"},
      {"hidden row", "LOCATE 0,-1:PRINT POS(2)", "\x15\x20\x1f-1\nOK\n"},
  };
  runRows(rows, std::size(rows));
}

TEST(Statements, InputEvaluatesTheTypedText) {
  Sim sim;
  sim.type("10 A=21:INPUT B:PRINT B");
  // RUN clears keys typed ahead: the answer comes while the program waits.
  EXPECT_EQ(sim.type("RUN", "A*2\n"), "?\n42\nOK\n");
  sim.type("10 INPUT \"N\",[5]:PRINT [5]");
  EXPECT_EQ(sim.type("RUN", "#10\n"), "N\n16\nOK\n");
  // Errors in the typed text are quiet: what was evaluated so far stands.
  EXPECT_EQ(sim.type("RUN", "7/0\n"), "N\n7\nOK\n");
  // Left and backspace stop at the start of the answer; escape is ignored there.
  EXPECT_EQ(sim.type("RUN", "\x1c\x08" "12\x08" "3\x1b\n"), "N\n13\nOK\n");
}

TEST(ProgramStore, RecordsAndFreeBytes) {
  Sim sim;
  sim.type("10 PRINT");
  EXPECT_EQ(sim.eval("FREE()"), "1014");
  EXPECT_EQ(memBytes(0xC00, 10), std::string("\x0a\x00\x06PRINT\x00\x00", 10));
  // Spaces inside and after the number; one separating space dropped.
  sim.type("1 0  A=1\n20A=2");
  EXPECT_EQ(sim.type("LIST"), "10  A=1\n20 A=2\nOK\n");
  sim.type("10\n10");
  EXPECT_EQ(sim.type("LIST"), "20 A=2\nOK\n");
  EXPECT_EQ(sim.type("0 PRINT"), "Syntax error\n");
  EXPECT_EQ(sim.type("40000 PRINT"), "Syntax error\n");
}

TEST(ProgramStore, OrderAndListRanges) {
  Sim sim;
  sim.type("30 PRINT 3\n10 PRINT 1\n20 PRINT 2\n40 PRINT 4");
  static constexpr Row rows[] = {
      {"all", "LIST", "10 PRINT 1\n20 PRINT 2\n30 PRINT 3\n40 PRINT 4\nOK\n"},
      {"one", "LIST 20", "20 PRINT 2\nOK\n"},
      {"up to", "LIST -20", "10 PRINT 1\n20 PRINT 2\nOK\n"},
      {"from", "LIST 20,0", "20 PRINT 2\n30 PRINT 3\n40 PRINT 4\nOK\n"},
      {"range", "LIST 15,30", "20 PRINT 2\n30 PRINT 3\nOK\n"},
      {"below first", "LIST -5", "OK\n"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(sim.type(r.input), r.output);
  }
}

TEST(ProgramStore, ExactlyFullThenOutOfMemory) {
  Sim sim;
  // Records of L + 4 bytes: seven of 140 (L = 136) and one of 44 (L = 40) make 1024.
  for (int i = 1; i <= 7; ++i) sim.type(std::to_string(i) + " '" + std::string(135, 'B'));
  EXPECT_EQ(sim.eval("FREE()"), "44");
  EXPECT_EQ(sim.type("8 '" + std::string(39, 'C')), "");
  EXPECT_EQ(sim.eval("FREE()"), "0");
  EXPECT_EQ(sim.type("9 '"), "Out of memory\n");
  // Replacing a line by a longer one removes the old line first.
  EXPECT_EQ(sim.type("8 '" + std::string(45, 'C')), "Out of memory\n");
  EXPECT_EQ(sim.eval("FREE()"), "44");
}

TEST(ProgramStore, RenumRewritesTargets) {
  Sim sim;
  sim.type("100 PRINT 1\n200 PRINT 2\n300 GOTO 100");
  EXPECT_EQ(sim.type("RENUM\nLIST"), "OK\n10 PRINT 1\n20 PRINT 2\n30 GOTO  10\nOK\n");
  // The first target grows into the pad byte, the second into the space after GOTO; strings
  // and remarks keep their numbers.
  sim.type("NEW\n1 GOSUB 2:GOTO 3:' GOTO 1\n2 PRINT \"GOTO 1\"\n3 GSB 9");
  EXPECT_EQ(sim.type("RENUM 10,5\nLIST"),
            "OK\n10 GOSUB 15:GOTO20:' GOTO 1\n15 PRINT \"GOTO 1\"\n20 GSB 25\nOK\n");
  EXPECT_EQ(sim.type("RENUM 0"), "Illegal argument\n");
}

TEST(ProgramStore, RenumThatDoesNotFitChangesNothing) {
  Sim sim;
  // "GOTO1:" has no space before the number and an even text: 10000 has no room.
  sim.type("1 GOTO1:\n2 PRINT");
  const std::string before = memBytes(0xC00, 24);
  EXPECT_EQ(sim.type("RENUM 10000"), "Illegal argument\n");
  EXPECT_EQ(memBytes(0xC00, 24), before);
  // Numbers past 32767 are refused too.
  EXPECT_EQ(sim.type("RENUM 32767,1"), "Illegal argument\n");
  EXPECT_EQ(memBytes(0xC00, 24), before);
  // An odd text gives the pad byte: "GOTO 1:" grows into it and the space before the number.
  sim.type("NEW\n1 GOTO 1:\n2 PRINT");
  EXPECT_EQ(sim.type("RENUM 100\nLIST"), "OK\n100 GOTO100:\n110 PRINT\nOK\n");
}

TEST(ProgramStore, MemoryMapAccess) {
  Sim sim;
  sim.type("A=-2");
  EXPECT_EQ(sim.eval("PEEK(#8CC);PEEK(#8CD)"), "254255");
  EXPECT_EQ(sim.eval("PEEK(#1180)"), "0");
  sim.type("POKE #600,1");
  EXPECT_EQ(sim.eval("PEEK(#600)"), std::to_string(CHAR_PATTERN_JP[0x600]));
  sim.type("POKE #8FE,9,0");
  EXPECT_EQ(sim.eval("Z"), "9");
  sim.type("COPY #800,#8FE,2");
  EXPECT_EQ(sim.eval("[0]"), "9");
  // The built-in font: "A" starts with #38, character 1 is a full block.
  EXPECT_EQ(sim.eval("PEEK(#208)"), "56");
  EXPECT_EQ(sim.eval("PEEK(8);PEEK(15)"), "255255");
  // The user-definable characters start as the font's 224-255, and CLP restores them.
  sim.type("POKE #700,1");
  EXPECT_EQ(sim.eval("PEEK(#700)"), "1");
  sim.type("CLP");
  EXPECT_EQ(sim.eval("PEEK(#700)"), std::to_string(CHAR_PATTERN_JP[0x700]));
}

TEST(InvisibleCaching, ProgramEditsAreSeen) {
  Sim sim;
  EXPECT_EQ(sim.type("10 PRINT 1\nRUN"), "1\nOK\n");
  EXPECT_EQ(sim.type("10 PRINT 2\nRUN"), "2\nOK\n");
  EXPECT_EQ(sim.type("POKE #C09,51\nRUN"), "OK\n3\nOK\n");
  // A program that rewrites its own text while it runs.
  EXPECT_EQ(sim.type("NEW\n10 PRINT 1:POKE #C09,ASC(\"9\")\n20 IF A<1 A=1:GOTO 10\nRUN"), "OK\n1\n9\nOK\n");
  EXPECT_EQ(sim.type("NEW\n10 FOR I=1 TO 5:PRINT I;:NEXT\nRUN\nRENUM 1\nRUN"), "OK\n12345OK\nOK\n12345OK\n");
}
