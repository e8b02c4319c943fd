// The board's words in a typed line, as the monitor reads them to follow a command, and the
// program as its lines were typed.
#include "monitor/BoardWords.h"

#include <gtest/gtest.h>

#include <string>

using monitor::Piece;
using monitor::readStatements;
using monitor::Statement;
using monitor::TypedProgram;

namespace {

// A statement in a few words: its kind and what it writes (text quoted, # a number, * anything,
// . one byte, ? an INPUT's answer, [n the next n pieces may be missing), then its flags.
std::string described(const Statement& s) {
  static const char* const kinds[] = {"",    "IF",  "ELSE", "GOTO", "GOSUB", "RETURN", "FOR",
                                      "NEXT", "END", "RESET", "OK", "RUN",  "LRUN",   "CONT"};
  std::string out = kinds[int(s.kind)];
  if (s.kind == Statement::Kind::Goto || s.kind == Statement::Kind::Gosub) out += " " + std::to_string(s.target);
  if (s.kind == Statement::Kind::Ok) out += " " + std::to_string(s.quiet);
  for (const Piece& p : s.writes) {
    switch (p.kind) {
      case Piece::Kind::Text:
        out += " \"";
        for (const char c : p.text) out += c == '\n' ? std::string("\\n") : std::string(1, c);
        out += "\"";
        break;
      case Piece::Kind::Run: out += p.cls == Piece::Class::Number ? " #" : p.cls == Piece::Class::Any ? " *" : " %"; break;
      case Piece::Kind::Byte: out += " ."; break;
      case Piece::Kind::Skip: out += " [" + std::to_string(p.count); break;
      case Piece::Kind::Check: break;
      case Piece::Kind::Answer: out += " ?"; break;
    }
  }
  if (s.takesKeys) out += " +keys";
  if (s.loads) out += " +loads";
  if (s.clears) out += " +clears";
  return out;
}

std::string described(const std::string& line) {
  std::string out;
  for (const Statement& s : readStatements(line)) out += "(" + described(s) + ")";
  return out;
}

}  // namespace

TEST(BoardWords, ALineReadsAsTheStatementsTheBoardRuns) {
  struct Case {
    const char* name;
    const char* line;
    const char* statements;
  };
  constexpr Case cases[] = {
      {"a plain command", "?1", "( # \"\\n\")"},
      {"PRINT items and separators", "PRINT \"A\";B,HEX$(C);", "( \"A\" # \" \" %)"},
      {"a trailing comma still ends the line", "?1,", "( # \" \" \"\\n\")"},
      {"CHR$ and STR$ write what the text does not tell", "?CHR$(65,66);STR$(#700)", "( * * \"\\n\")"},
      {"a separator inside parentheses belongs to the item", "?DEC$(A,3);\"X\"", "( % \"X\" \"\\n\")"},
      {"INKEY in a loop", "FOR I=1 TO 9:K=INKEY():NEXT", "(FOR)( +keys)(NEXT)"},
      {"CLK, in lower case", "clk", "( +keys)"},
      {"INPUT with a prompt text", "input \"N\",a", "( \"N\" ?)"},
      {"INPUT without one", "INPUT A", "( \"?\" ?)"},
      {"RUN", "RUN", "(RUN)"},
      {"LRUN with a slot", "LRUN 3", "(LRUN +loads)"},
      {"LOAD ends the command", "LOAD 2", "(END [3 \"Loaded \" # \"byte\\n\" +loads)"},
      {"NEW", "NEW", "(END +clears)"},
      {"GSB and GOTO with their lines", "GSB 10:GOTO 20", "(GOSUB 10)(GOTO 20)"},
      {"a GOTO to no number", "GOTO A*10", "(GOTO -1)"},
      {"RESET", "RESET", "(RESET)"},
      {"OK", "OK", "(OK 0)"},
      {"OK 2", "OK 2", "(OK 1)"},
      {"OK 1", "ok1", "(OK 0)"},
      {"OK with an expression", "OK A", "(OK -1)"},
      {"after a statement", "?1:OK 2", "( # \"\\n\")(OK 1)"},
      {"LOCATE and CLS codes may be missing", "LOCATE 1,2:CLS", "( [3 \"\x15\" . .)( [1 \"\x13\x0c\")"},
      {"IF with THEN and ELSE", "IF A THEN ?1 ELSE ?2", "(IF)( # \"\\n\")(ELSE)( # \"\\n\")"},
      {"IF without THEN", "IF A=1 GOTO 10", "(IF)(GOTO 10)"},
      {"IF with INKEY in its condition", "IF INKEY()=32 END", "(IF +keys)(END)"},
      {"POKE holds no OK", "POKE #700,1", "()"},
      {"words in a string are text", "?\"RUN INKEY( OK\"", "( \"RUN INKEY( OK\" \"\\n\")"},
      {"words in a remark are text", "?1:REM RUN", "( # \"\\n\")"},
      {"words after an apostrophe are text", "?1:'OK", "( # \"\\n\")"},
      {"an unclosed string runs to the end", "?\"OK", "( \"OK\" \"\\n\")"},
      // The board's own words, read by its own rule.
      {"INKEY with a space before its bracket", "K=INKEY ()", "( +keys)"},
      {"GO TO with a space", "GO TO 20", "(GOTO 20)"},
      {"CHR$ with a space before its bracket", "?CHR$ (65);1", "( * # \"\\n\")"},
      {"spaces between a line number's digits", "GOTO 1 0", "(GOTO 10)"},
      {"a hexadecimal line number", "GOSUB #14", "(GOSUB 20)"},
      {"a jump to an expression goes to any line", "GOTO 10+5", "(GOTO -1)"},
      {"U before PRINT reads as UP, so no PRINT runs", "IF A=U PRINT 1", "(IF)"},
      {"spaces inside a statement's word", "L RUN", "(LRUN +loads)"},
      // Where an operand is expected only an expression's words are tried: a letter there is a
      // variable, and a statement's word may follow it.
      {"L then RUN in a condition", "IFLRUN", "(IF)(RUN)"},
      {"L then CLK after a comparison", "IFA=LCLK", "(IF)( +keys)"},
      {"P then OK: POKE holds OK", "IF A=POKE", "(IF)(OK -1)"},
      {"T then OK: no TO in a condition", "IF TOK 2", "(IF)(OK 1)"},
      {"C then LOAD: no CLO in a condition", "IF CLOAD", "(IF)(END [3 \"Loaded \" # \"byte\\n\" +loads)"},
  };
  for (const Case& c : cases) EXPECT_EQ(described(c.line), c.statements) << c.name;
}

TEST(BoardWords, TheTypedProgramKeepsTheLinesAsTheLineEditorStoresThem) {
  TypedProgram program;
  EXPECT_FALSE(program.whole());  // lines never seen may be there
  program.replace(true);          // NEW: the program is empty
  EXPECT_TRUE(program.whole());
  program.enter("10 K=INKEY()");
  program.enter("20 INPUT A");
  ASSERT_EQ(program.lines().size(), 2u);
  EXPECT_TRUE(program.lines().at(10).at(0).takesKeys);
  program.enter("1 0 ?1");  // line 10 again, a space between its digits
  EXPECT_FALSE(program.lines().at(10).at(0).takesKeys);
  program.enter("20");  // deleted
  EXPECT_EQ(program.lines().count(20), 0u);
  program.enter("0 CLK");  // no line: the board reports a syntax error
  program.enter("40000 CLK");
  EXPECT_EQ(program.lines().size(), 1u);
  program.enter("30 CLK");
  program.replace(false);  // a load: lines never seen
  EXPECT_TRUE(program.lines().empty());
  EXPECT_FALSE(program.whole());
}
