// The monitor's screen model against the board itself: the real Orvane_App prints each case's
// bytes onto its own screen and down its serial output; the model is fed that output, as the
// terminal hands it over, and both screens (cells and cursor) must agree.
#include "ReadBackBoard.h"

#include "monitor/MonModel.h"
#include "support/OvProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using monitor::MonModel;

namespace {

using montest::Board;
using montest::BoardCells;
using montest::picture;
using montest::typed;

std::string repeat(char c, int n) { return std::string(std::size_t(n), c); }

// What a session carried down the serial line: per step the keys typed, then the board's output
// that followed them.
struct Recorded {
  std::string keys, output;
};

// The monitor's screen after a recorded session, the model fed as the terminal feeds it. The
// output of step split (if any) arrives in reads cut at the offsets in cuts; every other step's
// output in one read, or (odd) in reads of uneven sizes. byKey: each key typed in a call of its
// own (a Return as CR LF is one key), as the terminal and the monitor window hand them over.
std::string replayed(const std::vector<Recorded>& steps, std::size_t split = std::size_t(-1),
                     const std::vector<std::size_t>& cuts = {}, bool byKey = false, bool odd = false) {
  static constexpr std::size_t kOdd[] = {3, 1, 4, 1, 5, 9, 2, 6, 7};
  std::size_t oddAt = 0;
  MonModel model;
  model.mInsert = true;      // as the monitor window starts, and as the board types
  model.DrawString("OK\n");  // where the last read-back left the board
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const std::string& keys = steps[i].keys;
    for (std::size_t k = 0; byKey && k < keys.size();) {
      const std::size_t n = keys.compare(k, 2, "\r\n") == 0 ? 2 : 1;
      typed(model, keys.substr(k, n));
      k += n;
    }
    if (!byKey) typed(model, keys);
    const std::string& output = steps[i].output;
    std::size_t from = 0;
    if (i == split)
      for (const std::size_t cut : cuts) {
        model.DrawString(output.substr(from, cut - from));
        from = cut;
      }
    for (; odd && from < output.size(); ++oddAt) {
      const std::size_t n = kOdd[oddAt % std::size(kOdd)];
      model.DrawString(output.substr(from, n));
      from = std::min(output.size(), from + n);
    }
    model.DrawString(output.substr(from));
  }
  return picture(model);
}

// The board's screen against the monitor's after the session, its output read whole, cut once
// at every offset of every step but the read-back, and cut into single bytes throughout. A read
// that differs is told with the first such screen and how many reads differ.
// aheadOfTheOutput: also with every key in a call of its own, the board's output coming only after
// a step's last key (keys typed faster than the board answers).
void expectTheBoardsScreenInEveryRead(const std::vector<Recorded>& steps, const BoardCells& shown,
                                      bool aheadOfTheOutput) {
  const std::string board = picture(shown);
  EXPECT_EQ(replayed(steps), board) << "fed whole";
  EXPECT_EQ(replayed(steps, std::size_t(-1), {}, false, true), board) << "in odd reads";
  std::vector<std::size_t> everyByte;
  std::size_t longest = 0;
  for (std::size_t step = 0; step + 1 < steps.size(); ++step)
    if (steps[step].output.size() > steps[longest].output.size()) longest = step;
  for (std::size_t cut = 1; cut < steps[longest].output.size(); ++cut) everyByte.push_back(cut);
  if (aheadOfTheOutput) {
    EXPECT_EQ(replayed(steps, std::size_t(-1), {}, true), board) << "a key a call, fed whole";
    EXPECT_EQ(replayed(steps, longest, everyByte, true), board)
        << "a key a call, step " << longest << " byte by byte";
  }
  std::string first;
  int differ = 0, reads = 0;
  const auto judge = [&](const std::string& screen, const std::string& how) {
    ++reads;
    if (screen == board) return;
    if (differ++ == 0) first = how + ":\n" + screen;
  };
  for (std::size_t step = 0; step + 1 < steps.size(); ++step) {
    std::vector<std::size_t> bytes;
    for (std::size_t cut = 1; cut < steps[step].output.size(); ++cut) {
      judge(replayed(steps, step, {cut}), "step " + std::to_string(step) + " cut at " + std::to_string(cut));
      bytes.push_back(cut);
    }
    if (bytes.size() > 1) judge(replayed(steps, step, bytes), "step " + std::to_string(step) + " byte by byte");
  }
  EXPECT_EQ(differ, 0) << differ << " of " << reads << " reads differ from the board's\n" << board << "first "
                       << first;
}

// Keys typed in the monitor go to the board and, echoed by the terminal, to the model; the
// board's answers follow them. Each step is typed once the last one's answer is in (until).
struct Step {
  std::string keys;
  std::string until;  // the answer to wait for; empty: none
  // Typed to the board before the monitor opened: the model sees none of it. Such a step ends
  // with a CLS, so the board's screen is the one the model starts from.
  bool unseen = false;
  // Time the board is given after the answer before the next step is typed.
  int pauseMs = 0;
};
struct Session {
  const char* name;
  std::vector<Step> steps;
  // Also fed with each key in a call of its own ahead of the board's output.
  bool aheadOfTheOutput = false;
  // Why the board's output cannot tell what the board did with the keys (the monitor takes its
  // one default there): the session is played but its screen is not held against the model's.
  const char* undecided = nullptr;
};

Session undecided(Session s, const char* why) {
  s.undecided = why;
  return s;
}

// Where a program never seen runs, the board's output cannot tell how many of the keys typed to it
// it read when nothing it or the line editor wrote depends on them: the monitor takes it to have
// read them all.
constexpr char kNothingPrintedDepends[] =
    "a Return or a space typed to a program that reads no keys: nothing printed depends on it";
constexpr char kOneKeyOfABurst[] =
    "a game that reads one key, typed more at once: the line editor takes the rest and writes no word for them";

// Each session typed to the board two ways, a step's keys at once and one key at a time, each
// time its screen read back and the model's, fed what the session carried as the terminal feeds
// it (one call per key in the second), compared with it.
void expectEverySessionAsOnTheBoard(const std::vector<Session>& sessions) {
  Board board;
  ASSERT_TRUE(board.start());
  for (const Session& c : sessions) {
    for (const bool byKey : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (byKey ? ", one key at a time" : ", each step's keys at once"));
      std::vector<Recorded> session;
      for (const Step& step : c.steps) {
        std::vector<std::pair<std::string, std::string>> keys;
        if (byKey && !step.unseen) {
          ASSERT_TRUE(board.typeByKey(step.keys, step.until, keys)) << step.keys;
        } else {
          std::string output;
          ASSERT_TRUE(board.type(step.keys, step.until, output)) << step.keys;
          keys.emplace_back(step.keys, output);
        }
        if (step.pauseMs > 0) {
          std::this_thread::sleep_for(std::chrono::milliseconds(step.pauseMs));
          std::string more;
          ASSERT_TRUE(board.type("", "", more));
          keys.back().second += more;
        }
        if (!step.unseen)
          for (auto& [k, output] : keys) session.push_back({k, output});
      }
      session.push_back({"GOTO900\n", {}});
      BoardCells shown;
      ASSERT_TRUE(board.readBack(session.back().keys, session.back().output, shown));
      if (c.undecided == nullptr) expectTheBoardsScreenInEveryRead(session, shown, c.aheadOfTheOutput && !byKey);
    }
  }
}

}  // namespace

TEST(ScreenModelVersusBoard, ProgramOutputLandsAsOnTheBoard) {
  struct Case {
    const char* name;
    const char* statements;
  };
  const Case cases[] = {
      {"text and line ends", "PRINT \"HELLO\":PRINT \"AB\";:PRINT CHR$(10);\"C\""},
      {"8 at column 0 after a full row", "FOR I=1 TO 32:PRINT \"X\";:NEXT:PRINT CHR$(8);"},
      {"28 at column 0 after a full row", "FOR I=1 TO 32:PRINT \"X\";:NEXT:PRINT CHR$(28);"},
      {"28 at column 0 under a short row", "PRINT \"AB\":PRINT CHR$(28);"},
      {"8 at column 0 under a short row", "PRINT \"AB\":PRINT CHR$(8);"},
      {"8 at column 0 on text", "PRINT \"AB\":PRINT \"CD\";:LOCATE 0,1:PRINT CHR$(8);"},
      {"8 pulls a continued line left", "FOR I=0 TO 39:PRINT CHR$(65+I%26);:NEXT:LOCATE 5,0:PRINT CHR$(8);"},
      {"29 at the last column of a continued line", "FOR I=1 TO 40:PRINT \"X\";:NEXT:LOCATE 31,0:PRINT CHR$(29);"},
      {"29 over an empty cell", "PRINT \"AB\";:PRINT CHR$(29,29);\"C\";"},
      {"30 keeps the column", "PRINT \"AB\":LOCATE 10,1:PRINT CHR$(30);"},
      {"31 keeps the column", "PRINT \"ABCDEFGHIJ\":PRINT \"A\":LOCATE 8,0:PRINT CHR$(31);"},
      {"30 on row 0 and 31 on the last row stay", "LOCATE 7,0:PRINT CHR$(30);:LOCATE 9,23:PRINT CHR$(31);"},
      {"18 on a continued row", "FOR I=1 TO 40:PRINT \"X\";:NEXT:PRINT CHR$(18);"},
      {"18 after a gap", "PRINT \"AB\";:LOCATE 6,0:PRINT \"CD\";:PRINT CHR$(18);"},
      {"23 to the end of a continued line", "FOR I=1 TO 40:PRINT \"X\";:NEXT:LOCATE 3,0:PRINT CHR$(23);"},
      {"16 splits and moves to the new row", "PRINT \"ABCDEF\":PRINT \"NEXT\";:LOCATE 2,0:PRINT CHR$(16);"},
      {"16 on a continued line", "FOR I=0 TO 39:PRINT CHR$(65+I%26);:NEXT:PRINT:PRINT \"Z\";:LOCATE 5,0:PRINT CHR$(16);"},
      {"16 on the bottom row scrolls first", "PRINT \"TOP\":LOCATE 0,23:PRINT \"ABCDEF\";:LOCATE 3,23:PRINT CHR$(16);"},
      {"16 with the bottom row in use", "PRINT \"TOP\":LOCATE 0,23:PRINT \"LAST\";:LOCATE 2,0:PRINT CHR$(16);"},
      {"24 clears the logical line and goes to its start",
       "PRINT \"KEEP\":FOR I=1 TO 40:PRINT \"Y\";:NEXT:PRINT:PRINT \"KEEP\";:LOCATE 5,2:PRINT CHR$(24);"},
      {"24 stops at a gap", "PRINT \"AB\";:LOCATE 6,0:PRINT \"CD\";:LOCATE 7,0:PRINT CHR$(24);"},
      {"127 pulls a continued line left", "FOR I=0 TO 39:PRINT CHR$(65+I%26);:NEXT:LOCATE 4,0:PRINT CHR$(127);"},
      {"127 on an empty cell", "PRINT \"AB\";:LOCATE 4,0:PRINT CHR$(127);:LOCATE 6,0:PRINT \"CD\";:LOCATE 3,0:PRINT CHR$(127);"},
      {"14 on a full row", "FOR I=0 TO 31:PRINT CHR$(65+I%26);:NEXT:LOCATE 3,0:PRINT CHR$(14);"},
      {"10 from a continued row", "FOR I=1 TO 40:PRINT \"X\";:NEXT:LOCATE 3,0:PRINT CHR$(10);\"NEXT\";"},
      {"LOCATE 0,-1 draws nothing", "LOCATE 0,-1:PRINT \"HIDDEN\""},
      {"a later LOCATE shows output again", "LOCATE 0,-1:PRINT \"HIDDEN\":LOCATE 2,3:PRINT \"SHOWN\";"},
      {"CLS ends the hidden row", "LOCATE 4,-1:PRINT \"HIDDEN\":CLS:PRINT \"AFTER\";"},
      {"scrolling past the last row", "FOR I=1 TO 30:PRINT I:NEXT"},
      {"5, 11, 13 and 27 are characters", "PRINT \"AB\";CHR$(5,11,13,27);\"CD\":PRINT \"E\";CHR$(13);\"F\""},
      {"21 0 scrolls up", "PRINT \"AB\":PRINT \"CD\";:PRINT CHR$(21,0);\"E\";"},
      {"21 1 scrolls right", "PRINT \"AB\":PRINT \"CD\";:PRINT CHR$(21,1);\"E\";"},
      {"21 2 scrolls down", "PRINT \"AB\":PRINT \"CD\";:PRINT CHR$(21,2);\"E\";"},
      {"21 3 scrolls left", "PRINT \"AB\":PRINT \"CD\";:PRINT CHR$(21,3);\"E\";"},
      {"hidden to the end of the program", "LOCATE 5,-1:PRINT \"X\":PRINT \"Y\";:LOCATE 0,-1"},
      {"CLS while hidden", "LOCATE 5,-1:PRINT \"X\":PRINT CHR$(19,12);:LOCATE 3,-1:CLS:PRINT \"Z\";"},
  };
  Board board;
  ASSERT_TRUE(board.start());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string output;
    BoardCells shown;
    ASSERT_TRUE(board.run(c.statements, output, shown));
    MonModel model;
    model.mInsert = true;  // as the monitor window starts
    model.DrawString(output);
    EXPECT_EQ(picture(model), picture(shown));
  }
}

TEST(ScreenModelVersusBoard, TypedKeysAndAnswersLandAsOnTheBoard) {
  const std::string line40 = "?\"" + repeat('C', 37) + "\"";   // two rows
  const std::string line80 = "?\"" + repeat('D', 77) + "\"";   // three rows
  const std::string left5 = repeat('\x1c', 5);
  const std::vector<Session> cases = {
      {"a command ending hidden, then typed commands",
       {{"locate 5,-1:?\"x\"\n", "OK\n"}, {"?123\n", "error\n"}, {"\x14list 900\n", "OK\n"}}},
      {"a program ending hidden", {{"10 locate 5,-1:?\"x\":?\"y\"\nrun\n", "OK\n"}, {"\x14?4\n", "OK\n"}}},
      {"an error while hidden", {{"locate 5,-1:?\"x\":?1/0\n", "Divide by 0\n"}, {"\x14?7\n", "OK\n"}}},
      {"a program error while hidden",
       {{"10 locate 3,-1:?\"a\";:?1/0\nrun\n", "?1/0\n"}, {"\x14?8\n", "OK\n"}}},
      {"5 printed, then an insert typed",
       {{"?chr$(5)\n", "OK\n"}, {"?\"12345\"" + repeat('\x1c', 3) + "X\n", "OK\n"}}},
      {"27 printed, then typed", {{"?\"A\";chr$(27);\"B\"\n", "OK\n"}, {"?\"Q\"\n", "OK\n"}}},
      {"an insert into a line of two rows", {{line40 + repeat('\x1c', 10) + "XYZ\n", "OK\n"}}},
      {"an insert into a line of 80 characters", {{line80 + "\x12" + repeat('\x1d', 5) + "Q\n", "OK\n"}}},
      {"an insert into a line of three rows at its second row",
       {{line80 + "\x12" + repeat('\x1d', 40) + "RS\n", "OK\n"}}},
      {"a row filled above empty rows",
       {{"locate 0,20:?\"LOW\";:locate 0,3\n", "OK\n"}, {"?\"" + repeat('E', 28) + "\"" + repeat('\x1c', 3) + "Z\n", "OK\n"}}},
      {"an INPUT answer", {{"input a:?a*2\n", "?"}, {"21\n", "OK\n"}, {"?5\n", "OK\n"}}},
      {"an INPUT answer with CR", {{"input a:?a+1\r", "?"}, {"31\r", "OK\n"}, {"?6\r", "OK\n"}}},
      {"an INPUT answer with CR LF", {{"input \"N\",a:?a+1\n", "N"}, {"31\r\n", "OK\n"}, {"?6\r\n", "OK\n"}}},
      {"Return as CR LF", {{"?1\r\n", "OK\n"}, {"?2\r\n", "OK\n"}}},
      {"Return as CR", {{"?1\r", "OK\n"}, {"?2\r", "OK\n"}}},
      // The LF of a CR LF waits while a line never seen typed runs: the prompt's line feed is
      // no INPUT's, though an INPUT there could have written "OK".
      {"Return as CR LF to a line never seen typed", {{"GOTO900\r\n", "OK\n"}, {"?2\r\n", "OK\n"}}},
      {"typed 8 on a long line", {{line40 + left5 + "\x08\x08\x08#\n", "\n"}}},
      {"typed 14 on a long line", {{line40 + "\x12" + repeat('\x1d', 30) + "\x0e\x0e#\n", "OK\n"}}},
      {"typed 16 on a long line", {{line40 + "\x12" + repeat('\x1d', 20) + "\x10#\n", "\n"}}},
      {"typed 18 on a long line", {{line80 + "\x12#\n", "\n"}}},
      {"typed 23 on a long line", {{line80 + "\x12\x17#\n", "\n"}}},
      {"typed 24 on a long line", {{line80 + left5 + "\x18?5\n", "OK\n"}}},
      {"typed 127 on a long line", {{line80 + "\x12" + repeat('\x1d', 31) + "\x7f\x7f#\n", "\n"}}},
      {"typed 127 and 8 over row ends", {{line40 + "\x12" + repeat('\x1d', 32) + "\x7f\x08\x08\n", "\n"}}},
      // Keys typed while a command runs wait in the board's key ring.
      {"keys typed during an INKEY loop are taken, never drawn",
       {{"10 CLS:LOCATE 0,5:?\"ABCDEFGH\";:LOCATE 2,5:FOR I=1 TO 120:K=INKEY():WAIT 1:NEXT:END\n", ""},
        {"RUN\n", "ABCDEFGH\x15\x22\x25"},
        {"  \x1dx", ""},
        {"", "OK\n"}}},
      {"keys typed during a WAIT loop run after its prompt",
       {{"10 CLS:?\"GO\":FOR I=1 TO 30:WAIT 1:NEXT:END\n", ""}, {"RUN\n", "GO\n"}, {"?7\n", ""}, {"", "7\nOK\n"}}},
      {"keys typed before CLK are dropped",
       {{"10 CLS:?\"GO\":FOR I=1 TO 90:WAIT 1:NEXT:CLK:END\n", ""}, {"RUN\n", "GO\n"}, {"?7\n", ""}, {"", "OK\n"}}},
      {"keys typed while a direct command waits",
       {{"FOR I=1 TO 20:WAIT 1:NEXT\n", ""}, {"?1\n?2\n", ""}, {"", "2\nOK\n"}},
       true},
      {"keys typed after output that stops mid-line are no INPUT answer",
       {{"10 CLS:?\"AB\";:FOR I=1 TO 30:WAIT 1:NEXT:?\"CD\":END\n", ""}, {"RUN\n", "AB"}, {"?7\n", ""}, {"", "7\nOK\n"}}},
      {"an INPUT answer typed at its prompt, then keys typed while the program goes on",
       {{"10 INPUT A:?A*2:FOR I=1 TO 30:WAIT 1:NEXT:END\n", ""},
        {"RUN\n", "?"},
        {"21\n", "42\n"},
        {"?5\n", ""},
        {"", "5\nOK\n"}}},
      // INPUT answers typed before the INPUT writes its prompt wait in the key ring; the INPUT
      // draws them after its prompt, though prompt, answer's line feed and "OK" come in one read.
      {"an INPUT answer typed ahead",
       {{"10 FOR I=1 TO 90:WAIT 1:NEXT:INPUT A:?A*2:END\n", ""}, {"RUN\n", ""}, {"21\n", ""}, {"", "OK\n"}}},
      {"two INPUT answers typed ahead",
       {{"10 FOR I=1 TO 90:WAIT 1:NEXT:INPUT A:INPUT B:?A+B:END\n", ""},
        {"RUN\n", ""},
        {"21\n5\n", ""},
        {"", "OK\n"}}},
      {"an INPUT answer typed ahead of a prompt text",
       {{"10 FOR I=1 TO 90:WAIT 1:NEXT:INPUT \"N?\",A:?A*2:END\n", ""}, {"RUN\n", ""}, {"21\n", ""}, {"", "OK\n"}}},
      {"INPUT answers typed ahead of an INPUT in a loop",
       {{"10 FOR I=1 TO 90:WAIT 1:NEXT:FOR J=1 TO 3:INPUT A:?A*J:NEXT:END\n", ""},
        {"RUN\n", ""},
        {"4\n5\n6\n", ""},
        {"", "OK\n"}}},
      {"an INPUT answer typed ahead of a direct FOR, then INPUT",
       {{"FOR I=1 TO 90:WAIT 1:NEXT:INPUT A:?A*2\n", ""}, {"21\n", ""}, {"", "OK\n"}}},
      {"an INPUT answer typed ahead of a program run from a slot",
       {{"10 FOR I=1 TO 90:WAIT 1:NEXT:INPUT A:?A*2:END\n", ""},
        {"SAVE 1\n", "OK\n"},
        {"LRUN 1\n", ""},
        {"21\n", ""},
        {"", "OK\n"}}},
      // A program the monitor has not seen typed: an INPUT may wait after any text, but only
      // keys typed while the output stands there answer it, unless its prompt is the "?".
      {"keys typed while a program never seen prints lines wait for its end",
       {{"10 FOR I=1 TO 3:?\"LINE\";I:WAIT 20:NEXT:END\n", ""},
        {"SAVE 2\n", "OK\n"},
        {"LRUN 2\n", "LINE1\n"},
        {"?5\n", ""},
        {"", "5\nOK\n"}}},
      {"an INPUT answer typed at the prompt text of a program never seen",
       {{"10 INPUT \"N\",A:?A*2:END\n", ""}, {"SAVE 2\n", "OK\n"}, {"LRUN 2\n", "N"}, {"21\n", "OK\n"}}},
      // Output that ends like the board's prompt or one of its reports is no end when the
      // program cannot have ended there.
      {"a program that prints a word ending in OK, keys typed after it",
       {{"10 ?\"LOOK\":FOR I=1 TO 60:WAIT 1:NEXT:END\n", ""}, {"RUN\n", "LOOK\n"}, {"?3\n", ""}, {"", "3\nOK\n"}}},
      {"a program that prints the words of a report, keys typed after it",
       {{"10 ?\"TAKE A Break\":FOR I=1 TO 60:WAIT 1:NEXT:END\n", ""},
        {"RUN\n", "Break\n"},
        {"?3\n", ""},
        {"", "3\nOK\n"}}},
      // INKEY and CLK take the keys typed before they run, and only those.
      {"keys typed after the INKEY ran are kept",
       {{"10 K=INKEY():?\"GO\":FOR I=1 TO 60:WAIT 1:NEXT:END\n", ""}, {"RUN\n", "GO\n"}, {"?7\n", ""}, {"", "7\nOK\n"}}},
      {"keys typed after CLK ran are kept",
       {{"10 CLK:?\"GO\":FOR I=1 TO 60:WAIT 1:NEXT:END\n", ""}, {"RUN\n", "GO\n"}, {"?7\n", ""}, {"", "7\nOK\n"}}},
      {"keys typed after an INKEY loop has ended are kept",
       {{"10 FOR J=1 TO 9:K=INKEY():NEXT:?\"GO\":FOR I=1 TO 60:WAIT 1:NEXT:END\n", ""},
        {"RUN\n", "GO\n"},
        {"?7\n", ""},
        {"", "7\nOK\n"}}},
      {"keys typed during a subroutine's wait answer its INPUT",
       {{"10 GOSUB 20:?A*2:END\n20 FOR I=1 TO 90:WAIT 1:NEXT:INPUT A:RETURN\n", ""},
        {"RUN\n", ""},
        {"21\n", ""},
        {"", "OK\n"},
        {"20\n", ""}}},
      {"keys typed ahead of an INPUT after ELSE",
       {{"10 FOR I=1 TO 90:WAIT 1:NEXT:IF 0 ?\"NO\" ELSE INPUT A:?A*2:END\n", ""},
        {"RUN\n", ""},
        {"21\n", ""},
        {"", "OK\n"}}},
      {"a program that prints OK where it cannot have ended, keys typed after it",
       {{"10 ?\"OK\":FOR I=1 TO 60:WAIT 1:NEXT:END\n", ""}, {"RUN\n", "OK\n"}, {"?3\n", ""}, {"", "3\nOK\n"}}},
      {"an INKEY on a line never reached takes no key",
       {{"10 ?\"GO\":FOR I=1 TO 60:WAIT 1:NEXT:END\n20 K=INKEY()\n", ""},
        {"RUN\n", "GO\n"},
        {"?7\n", ""},
        {"", "7\nOK\n"},
        {"20\n", ""}}},
      {"a burst of commands", {{"?1\n?2\n", "2\nOK\n"}}, true},
      {"a burst of three commands", {{"?1\n?\"AB\";\n?3\n", "3\nOK\n"}}, true},
      // Commands that end without a prompt.
      {"RESET, then a command", {{"RESET\n", ""}, {"?4\n", "OK\n"}}},
      {"RESET and a command in one burst", {{"RESET\n?4\n", "OK\n"}}, true},
      {"OK, then a command", {{"OK\n", ""}, {"?4\n", "OK\n"}}},
      {"OK 2, commands in the quiet mode, OK",
       {{"OK 2\n", ""}, {"?4\n", "4\n"}, {"?5\n", "5\n"}, {"OK\n", ""}, {"?6\n", "OK\n"}}},
      {"a program that runs OK 2, commands in the quiet mode, OK",
       {{"10 OK 2:?1:END\n", ""},
        {"RUN\n", "1\n"},
        {"?5\n", "5\n"},
        {"?6\n", "6\n"},
        {"LIST 10\n", "END\n"},
        {"OK\n", ""},
        {"?7\n", "OK\n"},
        {"?8\n", "OK\n"}}},
      {"a program ending in RESET, then commands",
       {{"10 ?1:RESET\n", ""}, {"RUN\n", "1\n"}, {"?5\n", "OK\n"}, {"?6\n", "OK\n"}}},
      // The typing mode switched by a typed 17, and switched back.
      {"code 17 typed switches to overwrite and back",
       {{"\x11?\"12345\"\x1c\x1c\x1cX\n", "OK\n"}, {"\x11?\"12345\"\x1c\x1c\x1cX\n", "OK\n"}}},
  };
  expectEverySessionAsOnTheBoard(cases);
}

// Lines whose words the board reads in ways a list of a few words would not: spaces inside a
// word, number forms, a variable glued to a statement's word inside an expression. The monitor
// must follow what the board runs, so it reads them with the board's own keyword table and rule.
TEST(ScreenModelVersusBoard, TypedLinesAreReadWithTheBoardsWords) {
  const std::vector<Session> cases = {
      {"INKEY with a space before its bracket takes the keys typed during its loop",
       {{"10 CLS:?\"GO\":FOR I=1 TO 60:K=INKEY ():WAIT 1:NEXT:END\n", ""},
        {"RUN\n", "GO\n"},
        {"?7\n", ""},
        {"", "OK\n"}}},
      {"GO TO with a space jumps over a line with INKEY, so the keys stay",
       {{"10 CLS:?\"GO\":FOR I=1 TO 60:WAIT 1:NEXT:GO TO 30\n20 K=INKEY()\n30 END\n", ""},
        {"RUN\n", "GO\n"},
        {"?7\n", ""},
        {"", "7\nOK\n"},
        {"20\n", ""}}},
      {"a hexadecimal GOTO target jumps over a line with INKEY",
       {{"10 CLS:?\"GO\":FOR I=1 TO 60:WAIT 1:NEXT:GOTO #1E\n20 K=INKEY()\n30 END\n", ""},
        {"RUN\n", "GO\n"},
        {"?7\n", ""},
        {"", "7\nOK\n"},
        {"20\n", ""}}},
      {"CHR$ with a space prints a word ending in OK where the program cannot end",
       {{"10 CLS:?CHR$ (76,79,79,75):FOR I=1 TO 60:WAIT 1:NEXT:END\n", ""},
        {"RUN\n", "LOOK\n"},
        {"?3\n", ""},
        {"", "3\nOK\n"}}},
      // Where an expression needs an operand the board tries only the expression's words, so a
      // letter there is a variable and a statement's word may start right after it.
      {"L before CLK in a condition is a variable, so CLK takes the keys",
       {{"10 CLS:?\"GO\":FOR I=1 TO 60:WAIT 1:NEXT:IFA=LCLK\n", ""},
        {"RUN\n", "GO\n"},
        {"?7\n", ""},
        {"", "OK\n"}}},
      {"P before OK in a condition is a variable, so OK ends the command without a word",
       {{"IF A=POKE\n", ""}, {"?5\n", "OK\n"}}},
      {"T before OK in a condition is a variable, not the start of TO",
       {{"T=1:IF TOK\n", ""}, {"?5\n", "OK\n"}}},
      {"L before RUN in a condition is a variable, so RUN runs the typed program and its INKEY",
       {{"10 CLS:?\"GO\":FOR I=1 TO 60:K=INKEY():WAIT 1:NEXT:END\n", ""},
        {"L=1:IFLRUN\n", "GO\n"},
        {"?7\n", ""},
        {"", "OK\n"}}},
      // The line editor takes a line whose first word is a number in any of the board's forms.
      {"a line numbered in hexadecimal is stored, not run",
       {{"10 ?\"GONE\"\n", ""}, {"#A\n", ""}, {"?5\n", "OK\n"}}},
      {"a line numbered in binary is stored, not run",
       {{"`1010 ?1\n", ""}, {"?5\n", "OK\n"}}},
  };
  expectEverySessionAsOnTheBoard(cases);
}

// Keys typed while a program never seen runs may be taken by it: the monitor replays them as
// typed, and where the board's output shows the board did not run the line they make, it takes
// more of them as read and follows the board.
TEST(ScreenModelVersusBoard, KeysAProgramNeverSeenMayHaveRead) {
  const std::string inkeyLoop = "20 PRINT \"AGAIN?\"\n30 K=INKEY():IF K=0 GOTO 30\n40 END\n";
  const std::vector<Session> cases = {
      {"a program never seen typed that reads keys with INKEY, then commands",
       {{inkeyLoop + "CLS\n", "\x0cOK\n", true},
        {"GOTO 20\n", "AGAIN?\n"},
        {"N", "OK\n"},
        {"\n", ""},
        {"?6\n", "OK\n"},
        {"?7\n", "OK\n"}}},
      {"a program loaded from a slot that reads keys with INKEY, then commands",
       {{inkeyLoop + "SAVE 5\nCLS\n", "\x0cOK\n", true},
        {"LOAD 5\n", "OK\n"},
        {"RUN\n", "AGAIN?\n"},
        {"N", "OK\n"},
        {"\n", ""},
        {"?6\n", "OK\n"},
        {"?7\n", "OK\n"}}},
      undecided({"a program never seen whose INKEY takes a key and a Return typed at once",
                 {{inkeyLoop + "CLS\n", "\x0cOK\n", true}, {"GOTO 20\n", "AGAIN?\n"}, {"N\n", "OK\n"}, {"?6\n", "OK\n"}}},
                kOneKeyOfABurst),
      {"a program never seen whose INKEY takes a key, then a command typed after it",
       {{inkeyLoop + "CLS\n", "\x0cOK\n", true}, {"GOTO 20\n", "AGAIN?\n"}, {"N", "OK\n"}, {"?6\n", "OK\n"}}},
      {"a program never seen that reads two keys, a command typed with them",
       {{"50 K=INKEY():IF K=0 GOTO 50\n60 K=INKEY():IF K=0 GOTO 60\nCLS\n", "\x0cOK\n", true},
        {"GOTO 50\n", ""},
        {"AB?6\n", "OK\n6\nOK\n"},
        {"?7\n", "OK\n"}}},
      {"a program never seen whose INKEY takes a key, then a command that writes only the prompt",
       {{inkeyLoop + "CLS\n", "\x0cOK\n", true},
        {"GOTO 20\n", "AGAIN?\n"},
        {"N", "OK\n"},
        {"\n", ""},
        {"A=1\n", "OK\n"},
        {"?6\n", "OK\n"},
        {"?7\n", "OK\n"}}},
      {"keys a program never seen leaves for the line editor",
       {{"70 FOR I=1 TO 30:WAIT 1:NEXT:?\"DONE\"\nCLS\n", "\x0cOK\n", true},
        {"GOTO 70\n", ""},
        {"?6\n", ""},
        {"", "6\nOK\n"},
        {"?7\n", "OK\n"}}},
  };
  expectEverySessionAsOnTheBoard(cases);
}

// A program's output that reads like the board's error report where the board cannot raise
// one is no end: the keys typed after it wait for the board's prompt.
TEST(ScreenModelVersusBoard, WordsOfAReportWhereNoneCanComeAreNoEnd) {
  const std::vector<Session> cases = {
      {"a program that prints Break, keys typed during its wait",
       {{"10 WAIT 20:PRINT \"Break\":WAIT 30:END\n", ""}, {"RUN\n", "Break\n"}, {"?3\n", ""}, {"", "3\nOK\n"}}},
      {"a program that prints a syntax error's words, keys typed during its wait",
       {{"10 WAIT 20:PRINT \"Syntax error in 10\":WAIT 30:END\n", ""},
        {"RUN\n", "in 10\n"},
        {"?3\n", ""},
        {"", "3\nOK\n"}}},
      {"a program that prints a division's report after its own text, keys typed during its wait",
       {{"10 WAIT 20:PRINT \"A\";\"Divide by 0\":WAIT 30:END\n", ""},
        {"RUN\n", "by 0\n"},
        {"?3\n", ""},
        {"", "3\nOK\n"}}},
      // The break key typed in the monitor ends the program with the board's report.
      {"the break key typed during a wait, after other keys",
       {{"10 ?\"GO\":WAIT 60:?\"NO\"\n", ""}, {"RUN\n", "GO\n"}, {"?5\n\x1b", "\"NO\"\n"}, {"?6\n", "OK\n"}}},
      // In the quiet mode an error ends a command without a word: where the line makes it likely,
      // or after the break key.
      {"a line the board cannot read in the quiet mode, then commands",
       {{"OK 2\n", ""}, {"PRINT 1+\n", ""}, {"?5\n", "5\n"}, {"OK\n", ""}, {"?6\n", "OK\n"}}},
      // An error only a run's values bring ends it unseen: the board's answer to the keys typed
      // next shows it had ended.
      {"a program that stops on an error only its values bring in the quiet mode, then commands",
       {{"OK 2\n", ""},
        {"10 ?\"A\":RETURN\n", ""},
        {"RUN\n", "A\n"},
        {"?5\n", "5\n"},
        {"?6\n", "6\n"},
        {"OK\n", ""},
        {"?7\n", "OK\n"}}},
      {"a program that stops on an index out of range in the quiet mode, then commands",
       {{"OK 2\n", ""},
        {"B=200\n", ""},
        {"10 ?\"A\":[B]=1:?\"B\"\n", ""},
        {"RUN\n", "A\n"},
        {"?5\n", "5\n"},
        {"?6\n", "6\n"},
        {"OK\n", ""},
        {"?7\n", "OK\n"}}},
      {"the break key typed during a wait in the quiet mode, after other keys",
       {{"OK 2\n", ""},
        {"10 ?\"GO\":WAIT 60:?\"NO\"\n", ""},
        {"RUN\n", "GO\n"},
        {"?5\n\x1b", ""},
        {"?6\n", "6\n"},
        {"OK\n", ""},
        {"?7\n", "OK\n"}}},
  };
  expectEverySessionAsOnTheBoard(cases);
}

// Where the output cannot order a statement at a program's start against a key typed after RUN,
// the statement ran first: an INKEY there takes none of them, and OK 2 there does not end the
// program before it has run.
TEST(ScreenModelVersusBoard, AStatementAtAProgramsStartRunsBeforeKeysTypedAfterRun) {
  const std::vector<Session> cases = {
      // (The keys come well after RUN: a person types them, and nothing the board writes
      // orders them against the INKEY.)
      {"INKEY at a program's start, keys typed during its wait",
       {{"10 K=INKEY():WAIT 30:?\"X\":END\n", ""}, {"RUN\n", ""}, {"", ""}, {"?7\n", ""}, {"", "7\nOK\n"}}},
      {"OK 2 at the start of a screen program, keys typed during its wait",
       {{"10 OK 2:CLS:?\"A\":WAIT 30:?\"B\":OK:END\n", ""}, {"RUN\n", "A\n"}, {"?7\n", ""}, {"", "7\nOK\n"}}},
  };
  expectEverySessionAsOnTheBoard(cases);
}

// Where the board writes no prompt (a program never seen typed switched to the quiet mode, an
// error ended a command in the quiet mode) or its output cannot tell what a program never seen
// did with the keys: each command typed at the board's prompt is drawn above its own output, and
// no key a program may have read shifts, indents or overdraws what comes after.
TEST(ScreenModelVersusBoard, CommandsAfterAnEndTheOutputDoesNotShowLandAsOnTheBoard) {
  const std::string quietGame =
      "20 OK 2:CLS:LOCATE 2,2:PRINT \"SCORE\";:WAIT 30:LOCATE 2,3:PRINT \"BYE\";\n30 END\n";
  const std::vector<Session> cases = {
      {"a program loaded from a slot that starts with OK 2, then commands",
       {{quietGame + "SAVE 6\nCLS\n", "\x0cOK\n", true},
        {"LOAD 6\n", "OK\n"},
        {"RUN\n", "BYE"},
        {"?6\n", ""},
        {"?7\n", "7\n"},
        {"LIST\n", "CLS\n"},
        {"OK\n", ""},
        {"?8\n", "OK\n"},
        {"20\n30\n", ""}}},
      {"a program loaded from a slot that switches the quiet mode on and prints while a command is typed",
       {{"20 OK 2:FOR I=1 TO 5:?I:WAIT 10:NEXT\n30 END\nSAVE 6\nCLS\n", "\x0cOK\n", true},
        {"LOAD 6\n", "OK\n"},
        {"RUN\n", "1\n"},
        {"?7\n", "7\n"},
        {"?8\n", "8\n"},
        {"OK\n", ""},
        {"?9\n", "OK\n"},
        {"20\n30\n", ""}}},
      {"a typed command that stops on a run-time error in the quiet mode, then commands",
       {{"OK 2\n", ""}, {"A=0:?1/A\n", ""}, {"?6\n", "6\n"}, {"?7\n", "7\n"}, {"OK\n", ""}, {"?8\n", "OK\n"}}},
      {"a program in the quiet mode that stops on an error after a WAIT, keys typed during it",
       {{"OK 2\n", ""},
        {"10 B=0:?\"A\":WAIT 30:?1/B\n", ""},
        {"RUN\n", "A\n"},
        {"?5\n", "", false, 600},
        {"?6\n", "6\n"},
        {"OK\n", ""},
        {"?7\n", "OK\n"},
        {"10\n", ""}}},
      {"a program in the quiet mode that stops on an error after a WAIT, keys typed one by one during it",
       {{"OK 2\n", ""},
        {"10 B=0:?\"A\":WAIT 30:?1/B\n", ""},
        {"RUN\n", "A\n"},
        {"?", ""},
        {"5", ""},
        {"\n", "", false, 500},
        {"?6\n", "6\n"},
        {"OK\n", ""},
        {"?7\n", "OK\n"},
        {"10\n", ""}}},
      {"a program in the quiet mode that prints after a WAIT, then stops on an error, keys typed during it",
       {{"OK 2\n", ""},
        {"10 B=0:?\"A\":WAIT 30:?\"B\":?1/B\n", ""},
        {"RUN\n", "A\n"},
        {"?5\n", "B\n", false, 100},
        {"?6\n", "6\n"},
        {"OK\n", ""},
        {"?7\n", "OK\n"},
        {"10\n", ""}}},
  };
  expectEverySessionAsOnTheBoard(cases);
}

// Keys typed while a program the monitor never saw runs, a program that reads none of them: the
// board's line editor takes them after the program's prompt, each line a command with its own
// output and prompt, and the quiet mode stays off. A LOADed INKEY game that eats the first key
// leaves the rest to the line editor, and the commands after it land as on the board.
TEST(ScreenModelVersusBoard, KeysTypedWhileALoadedProgramRunsLandAfterItsPrompt) {
  const std::string program = "20 FOR I=1 TO 90:WAIT 1:NEXT:PRINT \"DONE\":END\n";
  const Step saved{program + "SAVE 5\nNEW\nCLS\n", "\x0cOK\n", true};
  const std::vector<Step> after = {
      {"?6\n", "OK\n"}, {"?7\n", "OK\n"}, {"CLS\n", "OK\n"}, {"?8\n", "OK\n"}, {"PRINT 123\n", "OK\n"}};
  const auto session = [&](const char* name, const Step& typedWhileItRuns) {
    Session s{name, {saved, {"LOAD 5\n", "OK\n"}, {"RUN\n", ""}, typedWhileItRuns}};
    s.steps.insert(s.steps.end(), after.begin(), after.end());
    return s;
  };
  const std::string short30 = "20 FOR I=1 TO 30:WAIT 1:NEXT:PRINT \"DONE\":END\n";
  const Step saved30{short30 + "SAVE 5\nNEW\nCLS\n", "\x0cOK\n", true};
  const auto typedAhead = [&](const char* name, const std::vector<Step>& keys, bool ahead = false) {
    Session s{name, {saved30, {"LOAD 5\n", "OK\n"}, {"RUN\n", ""}}, ahead};
    s.steps.insert(s.steps.end(), keys.begin(), keys.end());
    s.steps.push_back({"?9\n", "OK\n"});
    return s;
  };
  const std::string game = "20 PRINT \"AGAIN?\"\n30 K=INKEY():IF K=0 GOTO 30\n40 END\n";
  Session eaten{"a LOADed INKEY game eats the L of LIST",
                {{game + "SAVE 5\nNEW\nCLS\n", "\x0cOK\n", true},
                 {"LOAD 5\n", "OK\n"},
                 {"RUN\n", "AGAIN?\n"},
                 {"LIST\n", "OK\n", false, 300}}};
  eaten.steps.insert(eaten.steps.end(), after.begin(), after.end() - 1);
  const std::vector<Session> cases = {
      session("LIST typed while it runs", {"LIST\n", "CLS\nOK\n"}),
      session("RUN typed while it runs", {"RUN\n", "DONE\nOK\nDONE\nOK\n"}),
      session("FILES typed while it runs", {"FILES\n", "DONE\nOK\n", false, 400}),
      session("GOTO 20 typed while it runs", {"GOTO 20\n", "DONE\nOK\nDONE\nOK\n"}),
      session("LRUN 5 typed while it runs", {"LRUN 5\n", "DONE\nOK\nDONE\nOK\n"}),
      eaten,
      typedAhead("two commands typed ahead", {{"?5\n?6\n", "6\nOK\n"}}, true),
      undecided(typedAhead("a Return alone typed ahead", {{"\n", ""}, {"", "DONE\nOK\n"}}), kNothingPrintedDepends),
      undecided(typedAhead("a space typed ahead", {{" ", ""}, {"", "DONE\nOK\n"}}), kNothingPrintedDepends),
      typedAhead("an assignment typed ahead", {{"A=1\n", ""}, {"", "DONE\nOK\nOK\n"}}),
      {"a program typed in sight, LIST typed while it runs",
       {{"20 FOR I=1 TO 60:WAIT 1:NEXT:PRINT \"DONE\":END\n", ""},
        {"RUN\n", ""},
        {"LIST\n", "CLS\nOK\n"},
        {"?6\n", "OK\n"},
        {"20\n", ""}}},
  };
  expectEverySessionAsOnTheBoard(cases);
}

// A game loaded from a slot that waits for a key with INKEY: the board's prompt after it settles
// what it read, however the key was answered, so the commands typed next land where the board
// draws them.
TEST(ScreenModelVersusBoard, KeysALoadedGameReadLeaveNoTraceAfterItsPrompt) {
  const std::string game = "20 PRINT \"AGAIN?\"\n30 K=INKEY():IF K=0 GOTO 30\n40 END\n";
  const Step saved{game + "SAVE 5\nCLS\n", "\x0cOK\n", true};
  const std::vector<Step> loaded = {saved, {"LOAD 5\n", "OK\n"}, {"RUN\n", "AGAIN?\n"}};
  const std::vector<Step> commands = {{"?6\n", "OK\n"}, {"LIST\n", "OK\n"}};
  const auto session = [&](const char* name, const std::vector<Step>& answer) {
    Session s{name, loaded};
    s.steps.insert(s.steps.end(), answer.begin(), answer.end());
    s.steps.insert(s.steps.end(), commands.begin(), commands.end());
    return s;
  };
  const std::vector<Session> cases = {
      session("answered with Space", {{" ", "OK\n"}}),
      session("answered with Return", {{"\n", "OK\n"}}),
      session("answered with 12 and Return", {{"1", "OK\n"}, {"2", ""}, {"\n", ""}}),
      session("answered with ?5 and Return", {{"?", "OK\n"}, {"5", ""}, {"\n", ""}}),
      undecided(session("answered with 12 and Return at once", {{"12\n", "OK\n"}}), kOneKeyOfABurst),
      undecided(session("answered with ?5 and Return at once", {{"?5\n", "OK\n"}}), kOneKeyOfABurst),
      session("answered with the Up key, then run again and answered with Space",
              {{"\x1e", "OK\n"}, {"RUN\n", "AGAIN?\n"}, {" ", "OK\n"}}),
      {"a game loaded from a slot that reads keys with INKEY in a FOR loop, keys typed one by one",
       {{"20 PRINT \"GO\"\n30 FOR I=1 TO 60:K=INKEY():WAIT 1:NEXT\n40 END\nSAVE 5\nCLS\n", "\x0cOK\n", true},
        {"LOAD 5\n", "OK\n"},
        {"RUN\n", "GO\n"},
        {"?", ""},
        {"5", ""},
        {"\n", ""},
        {"", "OK\n"},
        {"?6\n", "OK\n"},
        {"LIST\n", "OK\n"}}},
  };
  expectEverySessionAsOnTheBoard(cases);
}
