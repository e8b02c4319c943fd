// The monitor's screen model against the board itself: the real Orvane_App prints each case's
// bytes onto its own screen and down its serial output; the model is fed that output, as the
// terminal hands it over, and both screens (cells and cursor) must agree.
#include "monitor/MonModel.h"
#include "TerminalLineEnds.h"
#include "support/OvProcess.h"

#include <gtest/gtest.h>

#include <string>

using monitor::MonModel;

namespace {

constexpr int kColumns = 32, kRows = 24;

// The board's screen after a case: its cells, row by row, and its cursor (row -1: hidden).
struct BoardScreen {
  std::string cells;
  int x = 0, y = 0;
};

// A screen drawn for a failure message: one line per row, '.' for an empty cell.
std::string picture(const std::string& cells, int x, int y) {
  std::string out = "cursor " + std::to_string(x) + "," + std::to_string(y) + "\n";
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kColumns; ++c) {
      const auto code = static_cast<unsigned char>(cells[std::size_t(r * kColumns + c)]);
      out.push_back(code == 0 ? '.' : code < 32 || code > 126 ? '#' : char(code));
    }
    out.push_back('\n');
  }
  return out;
}

// Orvane_App with a routine at line 900 that reads its own screen and cursor back: it hides the
// cursor first (LOCATE 0,-1, so the screen takes no more output), then prints a marker, the
// cursor and every cell in hexadecimal down the serial output only. It clears the screen last,
// so the next case is typed onto an empty one.
class Board {
public:
  bool start() {
    if (!mApp.started() || !mApp.readUntil("OK\n")) return false;
    mApp.take();
    mApp.write(
        "900 X=POS(1):Y=POS(2):LOCATE 0,-1:PRINT \"@@\";X;\",\";Y;\",\";"
        ":FOR I=0 TO 767:PRINT HEX$(PEEK(#900+I),2);:NEXT:PRINT:CLS\n");
    return true;
  }
  // Runs statements after a CLS; what the serial output carried up to the read-back, and the
  // screen the board then showed.
  bool run(const std::string& statements, std::string& output, BoardScreen& screen) {
    mApp.write("10 CLS:" + statements + ":GOTO 900\nRUN\n");
    if (!mApp.readUntil("OK\n")) return false;
    const std::string all = mApp.take();
    const std::string marker = "\x15\x20\x1f@@";
    const std::size_t at = all.find(marker);
    if (at == std::string::npos) return false;
    output = all.substr(0, at);
    std::size_t p = at + marker.size();
    std::size_t comma = all.find(',', p);
    screen.x = std::stoi(all.substr(p, comma - p));
    p = comma + 1;
    comma = all.find(',', p);
    screen.y = std::stoi(all.substr(p, comma - p));
    p = comma + 1;
    screen.cells.clear();
    for (int i = 0; i < kColumns * kRows; ++i)
      screen.cells.push_back(static_cast<char>(std::stoi(all.substr(p + std::size_t(2 * i), 2), nullptr, 16)));
    return true;
  }
  ~Board() {
    mApp.closeInput();
    mApp.wait();
  }

private:
  kwtest::OvProcess mApp;
};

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
  };
  Board board;
  ASSERT_TRUE(board.start());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string output;
    BoardScreen shown;
    ASSERT_TRUE(board.run(c.statements, output, shown));
    MonModel model;
    model.mInsert = true;  // as the monitor window starts
    model.DrawString(montest::asTerminalHandsIt(output));
    std::string cells;
    for (int r = 0; r < kRows; ++r)
      for (int col = 0; col < kColumns; ++col) cells.push_back(static_cast<char>(model.vram(col, r)));
    const int modelY = model.mHidden ? -1 : int(model.mYcp);
    EXPECT_EQ(picture(cells, int(model.mXcp), modelY), picture(shown.cells, shown.x, shown.y));
  }
}
