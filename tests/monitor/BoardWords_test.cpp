// The board's words in a typed line, as the monitor reads them to follow a command, and the
// program as its lines were typed.
#include "monitor/BoardWords.h"
#include "simulator/BoardScreen.h"
#include "support/OvProcess.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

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

// The board's messages, in the order of their report bits.
std::vector<std::string_view> messages() {
  std::vector<std::string_view> out;
  const std::string_view block(ov::kBoardMessages, sizeof ov::kBoardMessages - 1);
  for (std::size_t at = 1; at < block.size(); at += out.back().size() + 1) out.emplace_back(block.data() + at);
  return out;
}

// Every report the reading of a line expects anywhere in it.
monitor::Errors expectedReports(const std::string& line) {
  monitor::Errors all;
  for (const Statement& s : readStatements(line)) {
    all |= s.errors;
    for (const Piece& p : s.writes)
      if (p.kind == Piece::Kind::Check) all |= p.errors;
  }
  return all;
}

// Reports as the names of their messages, "+" between.
std::string named(monitor::Reports reports) {
  std::string out;
  const std::vector<std::string_view> all = messages();
  for (std::size_t bit = 0; bit < all.size(); ++bit)
    if (reports & (1u << bit)) out += (out.empty() ? "" : "+") + std::string(all[bit]);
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

// Where the board can report an error: a report is expected only where a statement can raise it,
// so program output that reads like one is not taken for it; where the reading cannot vouch for a
// statement, every report may come.
TEST(BoardWords, AReportIsExpectedOnlyWhereTheBoardCanRaiseIt) {
  ASSERT_EQ(messages().size(), std::size_t(monitor::report::kCount));
  ASSERT_EQ(messages().back(), "Break");
  struct Case {
    const char* line;
    const char* may;
  };
  constexpr Case cases[] = {
      {"PRINT \"Break\"", ""},
      {"PRINT \"Syntax error in 10\"", ""},
      {"PRINT \"A\";\"Divide by 0\"", ""},
      {"WAIT 60:END", ""},
      {"K=INKEY():IF K=0 THEN ?\"N\" ELSE ?K", ""},
      {"LOCATE 1,2:CLS:?CHR$(65,66);DEC$(A,3);HEX$(B)", ""},
      {"?1/0", "Divide by 0"},
      {"?A/B", "Divide by 0"},
      {"?A/2;A%3;A MOD 5", ""},
      {"A=[5]+[101]", ""},
      {"A=[200]", "Index out of range"},
      {"[B]=1", "Index out of range"},
      {"GOTO 10", "Line error"},
      {"GOSUB 10", "Stack overflow+Line error"},
      {"RETURN", "Not match"},
      {"FOR I=1 TO 9", "Stack overflow"},
      {"FOR I=9 TO 1", "Stack overflow+Illegal argument"},
      {"FOR I=9 TO 1 STEP -1", "Stack overflow"},
      {"FOR I=1 TO N", "Stack overflow+Illegal argument"},
      {"NEXT", "Not match+Divide by 0+Index out of range"},
      {"INPUT \"N\",A", "Not match"},
      {"PRINT 1+", "every report"},
      {"PRINT 1 A", "every report"},
      {"PRINT 1'X", "Syntax error"},
      {"CLS 1", "every report"},
      {"LOCATE 1,2,3,4", "every report"},
      {"?ABS(1,2)", "every report"},
      {"?INKEY(1)", "every report"},
  };
  for (const Case& c : cases) {
    const monitor::Reports may = expectedReports(c.line).may;
    EXPECT_EQ(may == monitor::report::kErrors ? "every report" : named(may), c.may) << c.line;
  }
}

// The reading judged by the board itself: lines drawn at random from the board's words, run by
// the real Orvane_App as commands. Every report the board writes must be one the reading
// expects somewhere in the line.
TEST(BoardWords, EveryReportTheBoardWritesIsExpected) {
  const std::vector<std::string> starts = {
      "PRINT ", "?", "A=", "[1]=", "[B]=", "LET A,", "LET [100],", "IF ", "FOR A=", "NEXT", "GOTO ", "GOSUB ",
      "RETURN", "LOCATE ", "CLS", "END", "CLK", "K=INKEY()", "SCROLL ", "DRAW ", "LC ", "COPY ", "BEEP ",
      "SRND ", "VIDEO ", "CONSOLE.LOG ", "RTN", "GSB ", "CLV", "@L"};
  const std::vector<std::string> words = {
      "A", "B", "0", "1", "2", "7", "101", "102", "-", "+", "*", "/", "%", " MOD ", "(", ")", "[", "]", ",",
      ";", "=", "<", "AND", "NOT ", "!", "~", "ABS(", "RND(", "INKEY()", "POS(", "SCR(", "VPEEK(", "POINT(",
      "USR(", "TICK(", "LEN(", "I2CR(", "IOT.IN()", "FILE()", "LEFT", "\"X\"", " TO ", " STEP ", " THEN ",
      " ELSE ", ":", "'", " REM", "@", "#", "`", "HEX$(", "DEC$(", "CHR$(", "STR$(", "BIN$("};
  std::mt19937 random(74);
  const auto draw = [&random](const std::vector<std::string>& from) { return from[random() % from.size()]; };
  kwtest::OvProcess board;
  ASSERT_TRUE(board.started());
  ASSERT_TRUE(board.readUntil("OK\n"));
  board.take();
  const std::vector<std::string_view> all = messages();
  int reported = 0, vouched = 0;
  for (int n = 0; n < 3000; ++n) {
    // A statement that starts with a number stores a program line: after a ":", THEN or ELSE a
    // statement starts.
    std::string line = draw(starts);
    for (int k = int(random() % 7); k > 0; --k) {
      const std::string word = draw(words);
      line += word;
      if (word == ":" || word == " THEN " || word == " ELSE ") line += draw(starts);
    }
    // The line editor reads the line from the screen: each is typed on a screen the keys home
    // and clear (19, 12).
    board.write("\x13\x0c" + line + "\n");
    // The command has ended at the prompt or at a report's first line; a loop without end is
    // broken with the break key, whose report is no error of the line. (A statement that starts
    // with a number, after an IF's condition, stores a line and ends without a word.)
    bool broken = false;
    std::string report, written;
    for (;;) {
      std::string out;
      if (!board.readLine(out, 300)) {
        if (broken) break;
        board.write("\x1b");
        broken = true;
        continue;
      }
      written += out + "|";
      if (out.size() >= 2 && out.compare(out.size() - 2, 2, "OK") == 0) break;
      const auto found = std::find_if(all.begin(), all.end(), [&](std::string_view m) {
        return out.size() >= m.size() && out.compare(out.size() - m.size(), m.size(), m) == 0;
      });
      if (found != all.end()) {
        report = std::string(*found);
        break;
      }
    }
    board.take();
    const monitor::Errors errors = expectedReports(line);
    if (errors.may == 0) ++vouched;
    if (report.empty() || broken) continue;
    ++reported;
    const std::size_t bit = std::size_t(std::find(all.begin(), all.end(), report) - all.begin());
    EXPECT_TRUE(errors.may & (1u << bit)) << line << ": the board reports " << report << " (" << written
                                          << "), the reading expects " << named(errors.may);
  }
  // The lines drawn reach both sides.
  EXPECT_GT(reported, 100);
  EXPECT_GT(vouched, 50);
}
