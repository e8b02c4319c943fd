// Orvane_App's line protocols and line editor through the real program: check runs compared
// byte for byte, debug runs as scripted dialogues with a time-out on every read.
#include "support/OvProcess.h"
#include "SimHarness.h"

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <thread>
#include <vector>

using kwtest::OvProcess;

namespace {

std::vector<std::string> privateEnv() {
  const std::string home = simtest::tempDir();
  return {"HOME=" + home, "XDG_DATA_HOME=" + home + "/data"};
}

std::string checkRun(const std::string& input, std::vector<std::string> args = {"--check"}) {
  OvProcess p(args, privateEnv());
  p.write(input);
  p.closeInput();
  EXPECT_TRUE(p.readToEnd());
  EXPECT_EQ(p.wait(), 0);
  return p.take();
}

// The DBG_VARS line with A, B, C ... as given and the other letters 0.
std::string vars(std::vector<int> first) {
  std::string s = "DBG_VARS:";
  for (size_t i = 0; i < 26; ++i) s += (i ? "," : "") + std::to_string(i < first.size() ? first[i] : 0);
  return s + "\n";
}

// A debug session read line by line; every read has a time-out.
class Debugger {
public:
  Debugger() : mProc({"--debug"}, privateEnv()) { EXPECT_EQ(next(), "DBG_READY"); }
  void send(const std::string& lines) { mProc.write(lines); }
  // The next protocol line without its line feed ("<time-out>" when none comes).
  std::string next() {
    if (!mProc.readUntil("\n")) return "<time-out>";
    std::string all = mProc.take();
    const size_t nl = all.find('\n');
    mRest = all.substr(nl + 1);
    pushBack();
    return all.substr(0, nl);
  }
  // Lines up to and including the first that starts with prefix, joined with line feeds.
  std::string until(const std::string& prefix) {
    std::string got;
    for (int i = 0; i < 200; ++i) {
      const std::string l = next();
      got += l + "\n";
      if (l.rfind(prefix, 0) == 0 || l == "<time-out>") break;
    }
    return got;
  }
  OvProcess& proc() { return mProc; }

private:
  void pushBack() { mProc.unread(mRest); }
  OvProcess mProc;
  std::string mRest;
};

}  // namespace

TEST(CheckRun, Lines) {
  static constexpr struct {
    const char* name;
    const char* input;
    const char* output;
  } rows[] = {
      {"unnumbered and blank", "PRINT 1\n\n   \nREM\n", "CHECK_DONE:0:1024\n"},
      {"two values", "10 A B\n", "ERR:10:Syntax error\nCHECK_DONE:1:1016\n"},
      {"print items need a separator", "10 PRINT A B\n", "ERR:10:Syntax error\nCHECK_DONE:1:1010\n"},
      {"closing bracket at depth 0", "10 FOR I=1 TO 10)\n", "ERR:10:Syntax error\nCHECK_DONE:1:1006\n"},
      {"a function's bracket must close", "10 ? ABS(3\n", "ERR:10:Syntax error\nCHECK_DONE:1:1012\n"},
      {"line 0", "0 PRINT 1\n", "ERR:0:Syntax error\nCHECK_DONE:1:1024\n"},
      {"CR LF", "10 A B\r\n20 PRINT\r\n", "ERR:10:Syntax error\nCHECK_DONE:1:1006\n"},
      {"statements and labels", "10 @L:IF A THEN GOTO @L ELSE ?\"X\";:'C\n20 [1]=2:REM x y\n", "CHECK_DONE:0:968\n"},
      // The board's line editor reads "10 5" as line 105 without text, which stores nothing.
      {"number first (joins the line number)", "10 5\n", "CHECK_DONE:0:1024\n"},
      {"operator first", "10 +A\n", "ERR:10:Syntax error\nCHECK_DONE:1:1018\n"},
      {"array without =", "10 [1] 2\n", "ERR:10:Syntax error\nCHECK_DONE:1:1014\n"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(checkRun(r.input), r.output);
  }
}

TEST(CheckRun, LongLinesAndFullProgram) {
  const std::string longLine = "10 PRINT \"" + std::string(290, 'X') + "\"\n";
  EXPECT_EQ(checkRun(longLine), "ERR:10:Too long\nCHECK_DONE:1:1024\n");
  // Over 509 characters: the first piece gives "Too long" and the rest of the line is dropped,
  // never taken for a numbered line of its own.
  const std::string veryLong = "20 PRINT \"" + std::string(600, '7') + " 30 PRINT\"\n";
  EXPECT_EQ(checkRun(veryLong), "ERR:20:Too long\nCHECK_DONE:1:1024\n");
  // Lines of 140 bytes: seven fit (980), the eighth and ninth do not.
  std::string program;
  for (int i = 1; i <= 9; ++i) program += std::to_string(i) + " '" + std::string(135, 'B') + "\n";
  EXPECT_EQ(checkRun(program), "ERR:8:Out of memory\nERR:9:Out of memory\nCHECK_DONE:2:44\n");
  // A line number of 30 digits saturates in the report (the interpreter itself keeps 16 bits
  // and stores line 2770).
  EXPECT_EQ(checkRun("123456789012345678901234567890 A B\n"), "ERR:2147483647:Syntax error\nCHECK_DONE:1:1016\n");
}

// Control codes of the line editor inside a remark or a string are program text: nothing of a
// check line is ever run, and the run ends with its input.
TEST(CheckRun, ControlCodesAreStoredNotRun) {
  static constexpr struct {
    const char* name;
    const char* input;
    const char* output;
  } rows[] = {
      {"clear-line code before RUN", "10 GOTO 10\n20 REM\x18RUN\n", "CHECK_DONE:0:1000\n"},
      {"clear-line code before INPUT", "10 A=1\x18INPUT A\n20 PRINT\n", "ERR:10:Syntax error\nCHECK_DONE:1:998\n"},
      {"clear-line code before PRINT", "10 REM\x18PRINT 5\n", "CHECK_DONE:0:1008\n"},
      {"home and bottom codes", "10 REM\x13\x14\x15RUN\n20 GOTO 10\n", "CHECK_DONE:0:998\n"},
      {"string", "10 PRINT \"\x18\x08\x7f\"\n", "CHECK_DONE:0:1008\n"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(checkRun(r.input), r.output);
  }
}

// The program typed in and run as the judge: a check run reports an error exactly where running
// the program stops with "Syntax error", and nothing for a program that runs to its end. Each row
// also says how the run ends, so a row cannot drift into testing something else: jumps to labels
// of one letter and of several, in every place a label may stand, kana labels, labels that differ
// only in letter case, IF without THEN before a statement, words the board reads otherwise inside
// an expression, jump words in strings and remarks, computed targets, and line numbers and tabs as
// they are typed.
TEST(CheckRun, ErrorsAgreeWithARun) {
  static constexpr struct {
    const char* name;
    const char* program;
    const char* stops;  // the line the run stops at with "Syntax error", "" when it runs to its end
  } rows[] = {
      {"GOTO, one letter", "10 GOTO @A\n20 PRINT 1\n30 @A\n40 PRINT 2\n", ""},
      {"GOTO, several letters", "10 GOTO @HERE\n20 PRINT 1\n30 @HERE\n40 PRINT 2\n", ""},
      {"GOSUB, letters and digits", "10 GOSUB @SUB1\n20 PRINT 3\n30 END\n40 @SUB1:PRINT 4\n50 RETURN\n", ""},
      {"GSB with an underscore", "10 GSB @S_2\n20 END\n30 @S_2\n40 RETURN\n", ""},
      {"in IF and ELSE", "10 A=1\n20 IF A=1 GOTO @YES ELSE GOTO @NO\n30 @NO:PRINT 0:END\n40 @YES:PRINT 1\n", ""},
      {"IF THEN GOSUB", "10 IF 1 THEN GOSUB @TWO\n20 END\n30 @TWO:PRINT 2:RETURN\n", ""},
      {"after a colon", "10 A=2:GOTO @LOOP2\n20 PRINT 9\n30 @LOOP2:PRINT A\n", ""},
      {"in an expression", "10 A=@END2:PRINT A\n20 @END2\n", ""},
      {"lower case", "10 goto @here\n20 print 1\n30 @here:print 2\n", ""},
      {"RESTORE, no statement of the board", "10 RESTORE @DATA1\n20 @DATA1\n", "10"},
      {"a value after the label", "10 GOTO @A B\n20 @A\n", "10"},
      {"kana label", "10 GOTO @\xb1\xb2\n20 PRINT 1\n30 @\xb1\xb2\n40 PRINT 2\n", ""},
      {"kana label called, a value after it", "10 GOSUB @\xb1 B\n20 END\n30 @\xb1:RETURN\n", "10"},
      // The board compares labels exactly: @ab is not @A followed by b.
      {"labels differing in case", "10 GOTO @ab\n20 @A:END\n30 @ab:PRINT 1\n", ""},
      {"calls to labels differing in case", "10 GOSUB @Sub\n20 END\n30 @SUB:PRINT 1:RETURN\n40 @Sub:PRINT 2:RETURN\n", ""},
      {"a label read up to the line's own", "10 GOTO @AB\n20 @A\n30 @AB\n", "10"},
      {"a label jump going on as an expression", "10 GOSUB @L+0\n20 PRINT 2:END\n30 @L:PRINT 3:RETURN\n", ""},
      {"a label jump, an operator after a blank", "10 GO SUB @L + 0\n20 END\n30 @L:RETURN\n", ""},
      {"GO TO and GO SUB spelt apart", "10 GO SUB 30:G O TO 40\n20 END\n30 PRINT 3:RETURN\n40 go  to 60\n60 END\n", ""},
      {"IF without THEN before an assignment", "10 A=0\n20 IF A=0 B=2\n30 PRINT B\n", ""},
      {"IF without THEN, with ELSE", "10 IF 1 A=2 ELSE A=3\n20 IF 0 B=2 ELSE B=3\n30 PRINT A;B\n", ""},
      {"nested IF without THEN", "10 A=1\n20 IF A>0 IF A<5 B=7\n30 PRINT B\n", ""},
      {"IF INKEY without THEN", "10 IF INKEY()=0 B=3\n20 PRINT B\n", ""},
      {"IF without THEN before an array element", "10 IF 1 [3]=4:PRINT [3]\n", ""},
      {"T OR inside an expression", "10 T=0\n20 A=T OR 1\n30 PRINT A\n", ""},
      {"CONSOLE.LOG", "10 CONSOLE.LOG 5\n", ""},
      {"jump words in a string", "10 PRINT \"GOTO 99\"\n", ""},
      {"jump words in remarks", "10 REM GOTO 99\n20 ' GOSUB 99\n30 PRINT 1:' GOTO 99\n", ""},
      {"computed targets", "10 GOTO 5*10\n20 PRINT 9\n50 A=3:GOSUB A*10+70\n60 END\n100 RETURN\n", ""},
      {"after a jump nothing is read", "10 GOTO 30:A B\n30 END\n", ""},
      {"after a call the line goes on", "10 GOSUB 30:A B\n20 END\n30 RETURN\n", "10"},
      {"after a statement's ELSE nothing is read", "10 A=1 ELSE B C\n20 PRINT 1 ELSE D E\n", ""},
      {"a false IF goes on after ELSE", "10 IF 0 A=1 ELSE B C\n", "10"},
      {"a true IF goes on after its condition", "10 IF 1 THEN A B\n", "10"},
      {"values without a separator in PRINT", "10 PRINT A B\n", "10"},
      {"an unclosed function bracket", "10 ? ABS(3\n", "10"},
      {"NEXT with a variable", "10 FOR I=1 TO 2:NEXT I\n", "10"},
      {"a loop on one line", "10 FOR I=1 TO 3:S=S+I:NEXT:PRINT S\n", ""},
      {"LET of several elements", "10 LET [0],1,2,3:PRINT [2]\n", ""},
      {"a tab after the number", "10\tPRINT 5\n20 A=1:\tPRINT A\n", ""},
      {"a tab in front of the number", "\t10 PRINT 5\n", ""},
      {"a tab between the digits", "1\t0 PRINT 5\n", ""},
      {"a blank between the digits", "1 5 PRINT 1\n", ""},
      {"glued to its text", "10PRINT 1\n", ""},
      {"an error on a line of spaced digits", "1 5 A B\n", "15"},
      {"an error after a tab", "2\t0 PRINT 1\n3 0\tA B\n", "30"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    OvProcess board({}, privateEnv());
    ASSERT_TRUE(board.readUntil("OK\n"));
    board.take();
    board.write(std::string(r.program) + "RUN\n");
    // A run ends at the prompt, or at an error report, after which the board prints none.
    std::string run, line;
    while (board.readLine(line, 10000) && line != "OK" && line.find(" in ") == std::string::npos) run += line + "\n";
    board.closeInput();
    EXPECT_EQ(board.wait(), 0);
    // The report follows what the statement printed before it failed.
    const std::string stops = *r.stops ? "Syntax error in " + std::string(r.stops) : "OK";
    ASSERT_EQ(line.substr(*r.stops && line.size() > stops.size() ? line.size() - stops.size() : 0), stops) << run << line;
    // The check names that line once, and nothing else.
    const std::string check = checkRun(r.program);
    std::string errors;
    for (size_t i = 0, nl; (nl = check.find('\n', i)) != std::string::npos; i = nl + 1)
      if (check.compare(i, 4, "ERR:") == 0) errors += check.substr(i, nl + 1 - i);
    EXPECT_EQ(errors, *r.stops ? "ERR:" + std::string(r.stops) + ":Syntax error\n" : "") << check;
    EXPECT_NE(check.find("CHECK_DONE:"), std::string::npos) << check;
  }
}

TEST(CheckRun, BothOptions) {
  EXPECT_EQ(checkRun("10 A B\n0 PRINT 1\n", {"--check", "--debug"}), "ERR:10:Syntax error\nCHECK_DONE:1:1016\n");
}

TEST(DebugRun, StepsAndStops) {
  Debugger d;
  d.send("BRKS\n10 A=1:B=2:C=3\nRUN\n");
  EXPECT_EQ(d.next(), "DBG_POS:10");
  EXPECT_EQ(d.next() + "\n", vars({}));
  d.send("STEP\n");
  EXPECT_EQ(d.until("DBG_END"), vars({1, 2, 3}) + "DBG_END:OK\n");
  // A loop back to the same line stops again, with the variables of each pass.
  d.send("10 A=A+1:IF A<3 GOTO 10\nA=0\nRUN\n");
  for (int pass = 0; pass < 3; ++pass) {
    EXPECT_EQ(d.next(), "DBG_POS:10");
    EXPECT_EQ(d.next().substr(0, 11), "DBG_VARS:" + std::to_string(pass) + ",");
    d.send("STEP\n");
  }
  EXPECT_EQ(d.next().substr(0, 11), "DBG_VARS:3,");
  EXPECT_EQ(d.next(), "DBG_END:OK");
  // STOP at a stop ends the run; a later RUN works.
  d.send("RUN\n");
  EXPECT_EQ(d.until("DBG_VARS"), "DBG_POS:10\n" + vars({3, 2, 3}));
  d.send("STOP\n");
  EXPECT_EQ(d.until("DBG_END"), vars({3, 2, 3}) + "DBG_END:OK\n");
  d.send("RUN\n");
  EXPECT_EQ(d.next(), "DBG_POS:10");
  d.proc().closeInput();
  EXPECT_EQ(d.proc().wait(), 0);
}

TEST(DebugRun, ContOutputAndEmptyProgram) {
  Debugger d;
  d.send("RUN\n");
  EXPECT_EQ(d.until("DBG_END"), vars({}) + "DBG_END:OK\n");
  d.send("10 PRINT 123\nCONT\n");
  EXPECT_EQ(d.until("DBG_END"), "DBG_OUT:123\n" + vars({}) + "DBG_END:OK\n");
  // Lower-case run is typed: the program runs unseen, no DBG line.
  d.send("run\nBRKS 1\nCONT\n");
  EXPECT_EQ(d.until("DBG_END"), "DBG_OUT:123\n" + vars({}) + "DBG_END:OK\n");
  // STOP at the prompt ends the process, and so does the end of input there.
  d.send("STOP\n");
  EXPECT_EQ(d.proc().wait(), 0);
  EXPECT_EQ(d.proc().take(), "");
  Debugger e;
  e.send("10 PRINT 1\n");
  e.proc().closeInput();
  EXPECT_EQ(e.proc().wait(), 0);
  EXPECT_EQ(e.proc().take(), "");
}

TEST(DebugRun, EndContract) {
  static constexpr struct {
    const char* name;
    const char* program;
    const char* out;
    const char* end;
  } rows[] = {
      {"divide", "10 A=1/0\n", "", "DBG_END:ERR:Divide by 0 in 10\n"},
      {"line error", "10 A=1\n20 GOTO 99\n", "", "DBG_END:ERR:Line error in 20\n"},
      {"stack", "10 GOSUB 10\n", "", "DBG_END:ERR:Stack overflow in 10\n"},
      {"not match", "10 RETURN\n", "", "DBG_END:ERR:Not match in 10\n"},
      {"index", "10 A=[102]\n", "", "DBG_END:ERR:Index out of range in 10\n"},
      {"illegal", "10 FOR I=3 TO 1\n", "", "DBG_END:ERR:Illegal argument in 10\n"},
      {"file", "10 SAVE 10\n", "", "DBG_END:ERR:File error in 10\n"},
      {"quiet mode", "10 OK 2\n20 A=1/0\n", "", "DBG_END:ERR:Divide by 0 in 20\n"},
      {"reset", "10 RESET\n", "", "DBG_END:OK\n"},
      {"pending output", "10 PRINT 1;:A=1/0\n", "DBG_OUT:1\n", "DBG_END:ERR:Divide by 0 in 10\n"},
      {"output like a report", "10 PRINT \"OK\"\n20 PRINT \"no error\"\n", "DBG_OUT:OK\nDBG_OUT:no error\n", "DBG_END:OK\n"},
      {"input", "10 INPUT A\n", "DBG_OUT:?\n", "DBG_END:ERR:Break in 10\n"},
      {"last print without line feed", "10 PRINT 5;\n", "DBG_OUT:5\n", "DBG_END:OK\n"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    Debugger d;
    d.send(std::string(r.program) + "CONT\n");
    const std::string got = d.until("DBG_END");
    const size_t v = got.find("DBG_VARS:");
    ASSERT_NE(v, std::string::npos) << got;
    EXPECT_EQ(got.substr(0, v), r.out);
    EXPECT_EQ(got.substr(got.find('\n', v) + 1), r.end);
    // Back at the prompt: the report's second line was not sent and the next run works.
    d.send("NEW\n10 PRINT 7\nCONT\n");
    const std::string again = d.until("DBG_END");
    EXPECT_EQ(again.substr(0, 19), "DBG_OUT:7\nDBG_VARS:");
    EXPECT_EQ(again.substr(again.rfind('\n', again.size() - 2) + 1), "DBG_END:OK\n");
  }
}

// A program that loops for ever under CONT reaches no stop where the commands sent before the end
// of its input could be read: a little after that end it is broken off, as by the break key, and
// says so, and the process ends. An editor that only closes the pipe leaves no process behind.
// The processes run side by side; each has a time limit.
TEST(DebugRun, EndOfInputEndsARunningProgram) {
  std::string steps;
  for (int i = 0; i < 1000; ++i) steps += "STEP\n";
  const struct {
    const char* name;
    std::string input;
    std::string end;  // how the output ends
  } rows[] = {
      {"STOP pending", "10 GOTO 10\nCONT\nSTOP\n", "DBG_END:ERR:Break in 10\n"},
      {"nothing pending", "10 GOTO 10\nCONT\n", "DBG_END:ERR:Break in 10\n"},
      {"waiting loop", "10 WAIT 1:GOTO 10\nCONT\n", "DBG_END:ERR:Break in 10\n"},
      {"printing loop", "10 PRINT A:A=A+1:GOTO 10\nCONT\n", "DBG_END:ERR:Break in 10\n"},
      // The second CONT is read at the first stop; the end of input at the next stop ends it.
      {"after a stop", "BRKS 20\n10 A=1\n20 GOTO 20\nCONT\nCONT\n", "DBG_POS:20\n" + vars({1})},
      // More commands wait than one read of the input takes: the end behind them still counts.
      {"5 KB of commands waiting", "BRKS\n10 GOTO 10\nCONT\n" + steps, "DBG_END:ERR:Break in 10\n"},
      {"waiting loop, 5 KB waiting", "10 WAIT 1:GOTO 10\nCONT\n" + steps, "DBG_END:ERR:Break in 10\n"},
  };
  std::vector<std::unique_ptr<OvProcess>> runs;
  for (const auto& r : rows) {
    runs.push_back(std::make_unique<OvProcess>(std::vector<std::string>{"--debug"}, privateEnv()));
    runs.back()->write(r.input);
    runs.back()->closeInput();
  }
  for (size_t i = 0; i < runs.size(); ++i) {
    SCOPED_TRACE(rows[i].name);
    EXPECT_TRUE(runs[i]->readToEnd(10000));
    EXPECT_EQ(runs[i]->wait(), 0);
    const std::string out = runs[i]->take();
    const std::string& end = rows[i].end;
    EXPECT_EQ(out.substr(out.size() > end.size() ? out.size() - end.size() : 0), end)
        << out.substr(out.size() > 300 ? out.size() - 300 : 0);
  }
}

// More commands wait behind a running loop than a debug run keeps for its next stop: it takes in
// the rest as well, so the end of its input behind them still ends the process. The limit is
// only there so that a broken run fails instead of hanging the suite.
TEST(DebugRun, EndOfInputBehindMoreThanItKeeps) {
  std::string input = "BRKS\n10 GOTO 10\nCONT\n";
  input.reserve(size_t(17) << 20);
  while (input.size() < size_t(17) << 20) input += "STEP\n";
  OvProcess p({"--debug"}, privateEnv());
  std::thread writer([&] {
    p.write(input);
    p.closeInput();
  });
  const int status = p.wait(30000);
  if (status != 0 && p.pid() > 0) kill(p.pid(), SIGKILL);  // the writer's next write then fails
  writer.join();
  EXPECT_EQ(status, 0);
}

// A dialogue written whole with its input closed at once is carried out as with the input held
// open: every command sent before the end of input counts, and only then does that end end the
// process. The judge is the same dialogue read with the input open until its last run ends.
TEST(DebugRun, EndOfInputAfterWhatWasSent) {
  std::string steps;
  for (int i = 0; i < 600; ++i) steps += "STEP\n";
  const struct {
    const char* name;
    std::string input;
    int ends;            // DBG_END lines the dialogue gives
    std::string output;  // all it writes, where the row says
  } rows[] = {
      {"a breakpoint, then STOP", "BRKS 30\n10 A=A+1\n20 IF A<3000 GOTO 10\n30 B=1\nCONT\nSTOP\n", 1,
       "DBG_READY\nDBG_POS:30\n" + vars({3000}) + vars({3000}) + "DBG_END:OK\n"},
      {"a step session", "BRKS\n10 A=A+1\n20 IF A<300 GOTO 10\nRUN\n" + steps, 1},
      {"a run to its end", "10 FOR I=1 TO 3000:NEXT\n20 PRINT I\nCONT\n", 1},
      {"commands after a stop and a second run",
       "BRKS 20\n10 A=1\n20 B=2\n30 PRINT A+B\nCONT\nBRKS\nCONT\nPRINT 5\n40 PRINT 4\nCONT\n", 2},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    OvProcess open({"--debug"}, privateEnv());
    open.write(r.input);
    std::string expected, line;
    for (int ended = 0; ended < r.ends;) {
      ASSERT_TRUE(open.readLine(line, 10000)) << expected;
      expected += line + "\n";
      ended += line.rfind("DBG_END:", 0) == 0;
    }
    open.closeInput();
    EXPECT_TRUE(open.readToEnd());
    EXPECT_EQ(open.wait(), 0);
    expected += open.take();
    if (!r.output.empty()) EXPECT_EQ(expected, r.output);

    OvProcess closed({"--debug"}, privateEnv());
    closed.write(r.input);
    closed.closeInput();
    EXPECT_TRUE(closed.readToEnd(10000));
    EXPECT_EQ(closed.wait(), 0);
    EXPECT_EQ(closed.take(), expected);
  }
}

// STOP sent while a program runs is read at the next stop, where it ends the run.
TEST(DebugRun, StopSentWhileRunningActsAtTheNextStop) {
  Debugger d;
  d.send("BRKS 30\n10 A=A+1\n20 IF A<3000 GOTO 10\n30 B=1\nCONT\nSTOP\n");
  EXPECT_EQ(d.until("DBG_VARS"), "DBG_POS:30\n" + vars({3000}));
  EXPECT_EQ(d.until("DBG_END"), vars({3000}) + "DBG_END:OK\n");
  d.send("CONT\n");
  EXPECT_EQ(d.next(), "DBG_POS:30");
  d.proc().closeInput();
  EXPECT_EQ(d.proc().wait(), 0);
}

TEST(DebugRun, Breakpoints) {
  Debugger d;
  d.send("BRKS 10,20, 30\n10 A=1\n15 A=2\n20 A=3\n30 A=4\nCONT\n");
  EXPECT_EQ(d.until("DBG_VARS"), "DBG_POS:10\n" + vars({}));
  d.send("CONT\n");
  EXPECT_EQ(d.until("DBG_VARS"), "DBG_POS:20\n" + vars({2}));
  // BRKS at a stop replaces the list and keeps waiting; other lines are ignored.
  d.send("BRKS 15 123456789012345678901234567890\nnonsense\nCONT\n");
  EXPECT_EQ(d.until("DBG_END"), vars({4}) + "DBG_END:OK\n");
  d.send("CONT\n");
  EXPECT_EQ(d.until("DBG_VARS"), "DBG_POS:15\n" + vars({1}));
  d.send("BRKS\nCONT\n");
  EXPECT_EQ(d.until("DBG_END"), vars({4}) + "DBG_END:OK\n");
  // At most 64 breakpoints: the 65th number is ignored.
  std::string brks = "BRKS";
  for (int i = 1; i <= 65; ++i) brks += " " + std::to_string(i);
  d.send("NEW\n" + brks + "\n64 A=1\n65 A=2\nCONT\n");
  EXPECT_EQ(d.until("DBG_VARS"), "DBG_POS:64\n" + vars({4}));
  d.send("CONT\n");
  EXPECT_EQ(d.until("DBG_END"), vars({2}) + "DBG_END:OK\n");
  // End of input at a stop exits with status 0.
  d.send("RUN\n");
  EXPECT_EQ(d.next(), "DBG_POS:64");
  d.proc().closeInput();
  EXPECT_EQ(d.proc().wait(), 0);
}

TEST(LineEditor, TypedLinesThroughTheBinary) {
  OvProcess p({}, privateEnv());
  ASSERT_TRUE(p.readUntil("OK\n"));
  p.take();
  struct Case {
    const char* name;
    std::string keys;
    std::string output;
  };
  const Case cases[] = {
      {"two rows", "PRINT \"" + std::string(32, 'X') + "\"\n", std::string(32, 'X') + "\nOK\n"},
      {"left and insert", "PRINT 12\x1c\x1c" "3\n", "312\nOK\n"},
      {"overwrite", "PRINT 12\x1c\x1c\x11" "3\x11\n", "32\nOK\n"},
      {"backspace", "PRINT 12\x08\n", "1\nOK\n"},
      {"200 characters run", "?" + std::string(198, ' ') + "1\n", "1\nOK\n"},
      {"201 characters do not", "?" + std::string(199, ' ') + "1\n", "Too long\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    p.write("CLS\n");
    ASSERT_TRUE(p.readUntil("OK\n"));
    p.take();
    p.write(c.keys);
    ASSERT_TRUE(p.readUntil(c.output)) << p.output();
    EXPECT_EQ(p.take(), c.output);
  }
  // A line starting with "'" runs nothing: the next output is that of the following line.
  p.write("'PRINT 1\nPRINT 2\n");
  ASSERT_TRUE(p.readUntil("OK\n"));
  EXPECT_EQ(p.take(), "2\nOK\n");
}
