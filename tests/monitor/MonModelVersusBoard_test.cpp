// The monitor's screen model against the board itself: the real Orvane_App prints each case's
// bytes onto its own screen and down its serial output; the model is fed that output, as the
// terminal hands it over, and both screens (cells and cursor) must agree.
#include "BoardReadBack.h"

#include "monitor/MonModel.h"
#include "support/OvProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

using monitor::MonModel;

namespace {

using montest::BoardCells;
using montest::picture;

// Orvane_App with the read-back routine at line 900.
class Board {
public:
  bool start() {
    if (!mApp.started() || !mApp.readUntil("OK\n")) return false;
    mApp.take();
    mApp.write(std::string(montest::kReadBackLine) + "CLS\n");
    if (!mApp.readUntil("OK\n")) return false;
    mApp.take();
    return true;
  }
  // Runs statements after a CLS; what the serial output carried up to the read-back, and the
  // screen the board then showed.
  bool run(const std::string& statements, std::string& output, BoardCells& screen) {
    return readBack("10 CLS:" + statements + ":GOTO 900\nRUN\n", output, screen);
  }
  // Types keys and waits until the output holds until; the output. Keys the board answers with
  // nothing (until empty) are given time to be read before anything else is typed.
  bool type(const std::string& keys, const std::string& until, std::string& output) {
    mApp.write(keys);
    if (until.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    else if (!mApp.readUntil(until)) return false;
    output = mApp.take();
    return true;
  }
  // Types keys that run the read-back; the output up to it, and the screen it reports.
  bool readBack(const std::string& keys, std::string& output, BoardCells& screen) {
    mApp.write(keys);
    if (!mApp.readUntil(std::string(montest::kReadBackStart))) return false;
    const std::string before = mApp.take();
    const std::size_t at = before.find(montest::kReadBackStart);
    output = before.substr(0, at);
    mApp.unread(before.substr(at));
    if (!mApp.readUntil("OK\n")) return false;
    return montest::parseReadBack(mApp.take(), screen) == 0;
  }
  ~Board() {
    mApp.closeInput();
    mApp.wait();
  }

private:
  kwtest::OvProcess mApp;
};

// What the terminal echoes of keys typed in the monitor: the model reads it as typed.
void typed(MonModel& model, const std::string& keys) {
  model.mKeyDw = true;
  model.DrawString(keys);
}

std::string repeat(char c, int n) { return std::string(std::size_t(n), c); }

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

// Keys typed in the monitor go to the board and, echoed by the terminal, to the model; the
// board's answers follow them. Each step is typed once the last one's answer is in (until).
TEST(ScreenModelVersusBoard, TypedKeysAndAnswersLandAsOnTheBoard) {
  struct Step {
    std::string keys;
    std::string until;  // the answer to wait for; empty: none
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
  const std::string line40 = "?\"" + repeat('C', 37) + "\"";   // two rows
  const std::string line80 = "?\"" + repeat('D', 77) + "\"";   // three rows
  const std::string left5 = repeat('\x1c', 5);
  const Case cases[] = {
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
       {{"FOR I=1 TO 20:WAIT 1:NEXT\n", ""}, {"?1\n?2\n", ""}, {"", "2\nOK\n"}}},
      {"keys typed after output that stops mid-line are no INPUT answer",
       {{"10 CLS:?\"AB\";:FOR I=1 TO 30:WAIT 1:NEXT:?\"CD\":END\n", ""}, {"RUN\n", "AB"}, {"?7\n", ""}, {"", "7\nOK\n"}}},
      {"an INPUT answer typed at its prompt, then keys typed while the program goes on",
       {{"10 INPUT A:?A*2:FOR I=1 TO 30:WAIT 1:NEXT:END\n", ""},
        {"RUN\n", "?"},
        {"21\n", "42\n"},
        {"?5\n", ""},
        {"", "5\nOK\n"}}},
      {"a burst of commands", {{"?1\n?2\n", "2\nOK\n"}}},
      {"a burst of three commands", {{"?1\n?\"AB\";\n?3\n", "3\nOK\n"}}},
      // Commands that end without a prompt.
      {"RESET, then a command", {{"RESET\n", ""}, {"?4\n", "OK\n"}}},
      {"RESET and a command in one burst", {{"RESET\n?4\n", "OK\n"}}},
      {"OK, then a command", {{"OK\n", ""}, {"?4\n", "OK\n"}}},
      {"OK 2, commands in the quiet mode, OK",
       {{"OK 2\n", ""}, {"?4\n", "4\n"}, {"?5\n", "5\n"}, {"OK\n", ""}, {"?6\n", "OK\n"}}},
      // The typing mode switched by a typed 17, and switched back.
      {"code 17 typed switches to overwrite and back",
       {{"\x11?\"12345\"\x1c\x1c\x1cX\n", "OK\n"}, {"\x11?\"12345\"\x1c\x1c\x1cX\n", "OK\n"}}},
  };
  Board board;
  ASSERT_TRUE(board.start());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MonModel model;
    model.mInsert = true;  // as the monitor window starts, and as the board types
    model.DrawString("OK\n");  // where the last read-back left the board
    for (const Step& step : c.steps) {
      std::string output;
      ASSERT_TRUE(board.type(step.keys, step.until, output)) << step.keys;
      typed(model, step.keys);
      model.DrawString(output);
    }
    std::string output;
    BoardCells shown;
    ASSERT_TRUE(board.readBack("GOTO900\n", output, shown));
    typed(model, "GOTO900\n");
    model.DrawString(output);
    EXPECT_EQ(picture(model), picture(shown));
  }
}
