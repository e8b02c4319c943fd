// Orvane_App screen in process: control codes and escape sequences, typing modes, block
// graphics, with the cells and the cursor compared after each row of input bytes.
#include "SimHarness.h"

#include "simulator/OvScreen.h"
#include "simulator/OvState.h"

#include <gtest/gtest.h>

using simtest::Sim;

namespace {

void putBytes(const std::string& bytes) {
  for (char c : bytes) ov::screen_putc(uint8_t(c));
}

std::string row(int y) {
  std::string s;
  for (int x = 0; x < ov::SCREEN_W; ++x) {
    const int c = ov::screen_cell(x, y);
    s += c ? char(c) : '.';
  }
  while (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

void clearScreen() {
  std::memset(ov::vram(), 0, ov::SCREEN_CELLS);
  ov::g.scr.cx = ov::g.scr.cy = 0;
}

}  // namespace

TEST(Screen, EscapeSequencesAndCursor) {
  struct Case {
    const char* name;
    std::string bytes;
    int x, y;
  };
  const Case cases[] = {
      {"position", "\x15\x2a\x25", 10, 5},
      {"column clamped", std::string("\x15\x7f\x21", 3), 31, 1},
      {"row clamped", "\x15\x20\x7f", 0, 23},
      {"row above 127 hides", "\x15\x20\xc8", 0, -1},
      {"row below 32 hides", "\x15\x20\x05", 0, -1},
      {"home", "\x15\x2a\x25\x13", 0, 0},
      {"bottom", "\x14", 0, 23},
      {"tab", "\x09", 2, 0},
      {"carriage return ignored", "AB\r", 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Sim sim;
    clearScreen();
    putBytes(c.bytes);
    EXPECT_EQ(ov::g.scr.cx, c.x);
    EXPECT_EQ(ov::g.scr.cy, c.y);
  }
}

TEST(Screen, HiddenCursorIgnoresAllButEscape) {
  Sim sim;
  clearScreen();
  putBytes("\x15\x20\xc8" "ABC\n\x0c");
  EXPECT_EQ(row(0), "");
  EXPECT_EQ(ov::g.scr.cy, -1);
  putBytes("\x15\x21\x22" "X");
  EXPECT_EQ(row(2), ".X");
}

TEST(Screen, ScrollsAndLineFeeds) {
  Sim sim;
  clearScreen();
  putBytes("TOP\n\x14" "BOTTOM");
  putBytes("\x15\x1e");  // 21, 30: up one row
  EXPECT_EQ(row(0), "");
  EXPECT_EQ(row(22), "BOTTOM");
  putBytes("\x15\x1f");  // down
  EXPECT_EQ(row(1), "");
  EXPECT_EQ(row(23), "BOTTOM");
  putBytes("\x15\x1d");  // right
  EXPECT_EQ(row(23), ".BOTTOM");
  putBytes("\x15\x1c\x15\x1c");  // left twice
  EXPECT_EQ(row(23), "OTTOM");
  // A line feed on the bottom row scrolls and stays on the bottom row, column 0.
  ov::g.scr.cx = 3;
  ov::g.scr.cy = 23;
  putBytes("\n");
  EXPECT_EQ(row(22), "OTTOM");
  EXPECT_EQ(ov::g.scr.cx, 0);
  EXPECT_EQ(ov::g.scr.cy, 23);
  // A line feed skips the continued rows of a logical line.
  clearScreen();
  ov::g.scr.overwrite = 1;
  putBytes(std::string(40, 'X'));
  ov::g.scr.cx = 2;
  ov::g.scr.cy = 0;
  putBytes("\n");
  EXPECT_EQ(ov::g.scr.cy, 2);
}

TEST(Screen, EditingCodesInInsertAndOverwrite) {
  struct Case {
    const char* name;
    bool overwrite;
    std::string bytes;
    const char* row0;
    int x;
  };
  const Case cases[] = {
      {"insert in the middle", false, "ABCD\x1c\x1c" "X", "ABXCD", 3},
      {"overwrite in the middle", true, "ABCD\x1c\x1c" "X", "ABXD", 3},
      {"backspace", false, "ABCD\x08", "ABC", 3},
      {"backspace in the middle", false, "ABCD\x1c\x1c\x08", "ACD", 1},
      {"delete", false, "ABCD\x1c\x1c\x7f", "ABD", 2},
      {"insert a space", false, "ABCD\x1c\x1c\x0e", "AB CD", 2},
      {"start and end of line", false, "ABCD\x12", "ABCD", 0},
      {"end of line", false, "ABCD\x12\x17", "ABCD", 4},
      {"clear logical line", false, "ABCD\x1c\x18", "", 0},
      {"clear to end of screen", false, "ABCD\x1c\x1c\x0c", "AB", 2},
      {"right stops at text end in insert mode", false, "AB\x1d", "AB", 2},
      {"right moves on in overwrite mode", true, "AB\x1d", "AB", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Sim sim;
    clearScreen();
    ov::g.scr.overwrite = c.overwrite ? 1 : 0;
    putBytes(c.bytes);
    EXPECT_EQ(row(0), c.row0);
    EXPECT_EQ(ov::g.scr.cx, c.x);
    EXPECT_EQ(ov::g.scr.cy, 0);
  }
}

TEST(Screen, InsertWrapsAndSplits) {
  Sim sim;
  clearScreen();
  ov::g.scr.overwrite = 0;
  // Typing past the row's end continues on the next row: one logical line.
  putBytes(std::string(31, 'A') + "BC");
  EXPECT_EQ(row(0), std::string(31, 'A') + "B");
  EXPECT_EQ(row(1), "C");
  EXPECT_EQ(ov::g.scr.cy, 1);
  // Inserting at the start pushes the text along both rows.
  ov::g.scr.cx = 0;
  ov::g.scr.cy = 0;
  putBytes("Z");
  EXPECT_EQ(row(0), "Z" + std::string(31, 'A'));
  EXPECT_EQ(row(1), "BC");
  // A text below is kept: a full row at the end of the line opens a blank row under it.
  clearScreen();
  putBytes("\x15\x20\x21" "NEXT\x13" + std::string(32, 'Q'));
  EXPECT_EQ(row(0), std::string(32, 'Q'));
  EXPECT_EQ(row(1), "");
  EXPECT_EQ(row(2), "NEXT");
  EXPECT_EQ(ov::g.scr.cy, 1);
  // Code 16 splits the logical line at the cursor.
  clearScreen();
  putBytes("HELLOWORLD\x1c\x1c\x1c\x1c\x1c\x10");
  EXPECT_EQ(row(0), "HELLO");
  EXPECT_EQ(row(1), "WORLD");
  EXPECT_EQ(ov::g.scr.cx, 0);
  EXPECT_EQ(ov::g.scr.cy, 1);
  // Code 17 toggles the typing mode.
  const uint16_t before = ov::g.key_flg & ov::KF_OVERWRITE;
  putBytes("\x11");
  EXPECT_NE(ov::g.key_flg & ov::KF_OVERWRITE, before);
}

TEST(Screen, UpAndDownInInsertModeLandAfterTheText) {
  Sim sim;
  clearScreen();
  ov::g.scr.overwrite = 0;
  putBytes("AB\n" + std::string(10, 'C'));
  putBytes("\x1e");
  EXPECT_EQ(ov::g.scr.cy, 0);
  EXPECT_EQ(ov::g.scr.cx, 2);
  putBytes("\x1f");
  EXPECT_EQ(ov::g.scr.cy, 1);
  EXPECT_EQ(ov::g.scr.cx, 2);
}

TEST(Screen, PrintControlBytesThroughTheInterpreter) {
  Sim sim;
  sim.type("PRINT \"JUNK\"");
  EXPECT_EQ(sim.type("PRINT CHR$(19,12);"), std::string("\x13\x0cOK\n"));
  EXPECT_EQ(row(0), "OK");
  EXPECT_EQ(row(1), "");
  // A hidden row: output still goes out, the screen stays as it is.
  sim.type("CLS");
  EXPECT_EQ(sim.type("LOCATE 0,-1:PRINT \"AB\""), "\x15\x20\x1f" "AB\nOK\n");
  EXPECT_EQ(row(0), "OK");
  clearScreen();
  EXPECT_EQ(sim.type("SCROLL 0"), "\x15\x1eOK\n");
  EXPECT_EQ(sim.type("SCROLL 1:SCROLL 2:SCROLL 3:SCROLL 9"), "\x15\x1d\x15\x1f\x15\x1cOK\n");
}

TEST(BlockGraphics, PixelsInCells) {
  Sim sim;
  sim.type("CLS");
  sim.type("DRAW 0,0");
  EXPECT_EQ(sim.cell(0, 0), 129);
  sim.type("DRAW 1,1");
  EXPECT_EQ(sim.cell(0, 0), 137);
  EXPECT_EQ(sim.eval("POINT(1,1);POINT(1,0)"), "10");
  sim.type("DRAW 1,1,2");
  EXPECT_EQ(sim.cell(0, 0), 129);
  sim.type("DRAW 0,0,0");
  EXPECT_EQ(sim.cell(0, 0), 128);
  // LOCATE keeps the prompt away from the cells under test.
  sim.type("CLS:LOCATE 0,10:DRAW 0,0,3,1");
  EXPECT_EQ(sim.cell(0, 0), 131);
  EXPECT_EQ(sim.cell(1, 0), 137);
  // Off the 64 x 48 grid nothing is drawn; a line is clipped pixel by pixel.
  sim.type("CLS:LOCATE 0,10:DRAW -1,0:DRAW 64,0:DRAW 0,48:DRAW 62,47,66,47");
  EXPECT_EQ(sim.cell(31, 23), 140);
  EXPECT_EQ(sim.eval("POINT(-1,0);POINT(64,0)"), "00");
  // A character cell reads as all pixels set; mode 5 makes it a block without pixels.
  sim.type("CLS:PRINT \"A\";:DRAW 0,0,5");
  EXPECT_EQ(sim.cell(0, 0), 128);
  EXPECT_EQ(sim.eval("POINT(0,0)"), "0");
  // Lines step along the longer axis, from the smaller end.
  sim.type("CLS:LOCATE 0,10:DRAW 1,3,0,0");
  EXPECT_EQ(sim.cell(0, 0), 128 + 1 + 4);
  EXPECT_EQ(sim.cell(0, 1), 128 + 1 + 8);
}
