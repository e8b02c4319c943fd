// The board's character screen and its line editor's rules: how each byte changes the cells
// and the cursor, the escape sequences, block graphics, and the logical line a line feed
// hands to the interpreter. Orvane_App runs its 32 x 24 screen on it, and the desktop's monitor
// runs its mirror of a board's screen on it, so the two always draw alike.
//
// Plain C++ without exceptions, run-time types or heap: the cells belong to the caller.
#pragma once

#include "charset/LineEditorKeys.h"

#include <cstdint>

namespace ov {

// The cursor and the byte-stream state; plain data, so a caller may keep it in a block that is
// cleared with memset.
struct ScreenState {
  int8_t cx, cy;      // cursor column and row; row -1 hides the cursor
  uint8_t seq;        // escape-sequence state: 0, 2 after byte 21, 1 after the column
  uint8_t overwrite;  // 1: a character replaces the cell at the cursor; 0: it is inserted
};

// The most cells a screen may have.
inline constexpr int kMaxCells = 4096;

// The texts of the board's error reports, one block of NUL-terminated messages: an error code
// is the offset of its message.
inline constexpr char kBoardMessages[] =
    "\0Syntax error\0Out of memory\0Stack overflow\0Not match\0Line error\0Divide by 0"
    "\0Index out of range\0File error\0Segmentation Fault\0Complex expression"
    "\0Illegal argument\0Break";

// The prompt the line editor writes when a command has ended, line end included.
inline constexpr char kPromptLine[] = "OK\n";

// The key the board's keyboard reads for a byte of its serial input: CR is a Return.
inline uint8_t keyboard_key(uint8_t c) { return c == 13 ? 10 : c; }

// Whether INPUT puts a typed key (other than the Return that ends the answer) on the screen:
// no escape and no row change, and nothing that would move left of where the answer began.
inline bool input_takes(uint8_t k, int column, int start_column) {
  if (k == 27 || k == 30 || k == 31) return false;
  return !((k == 8 || k == 28) && column == start_column);
}

class BoardScreen {
public:
  // Codes 15 and 17 switch the line editor's modes, which the caller keeps.
  using ModeToggle = void (*)(void* context, uint8_t code);

  // cells: width x height bytes, row by row, 0 an empty cell. A screen that does not scroll
  // (a character LCD) overwrites its last row instead. width and height at most 127, and
  // width x height at most kMaxCells.
  BoardScreen(uint8_t* cells, int width, int height, ScreenState& state, bool scrolls = true,
              ModeToggle toggle = nullptr, void* context = nullptr)
      : v(cells), w(width), h(height), n(width * height), st(state), scrolls(scrolls), toggle(toggle),
        context(context) {}

  // One byte as the screen takes it (printed or typed).
  void putc(uint8_t c);
  // Scrolls the whole screen one cell: d 0 or 30 up, 1 or 29 right, 2 or 31 down, 3 or 28 left.
  // The code of the direction (30, 29, 31, 28), or 0 for any other d.
  int scroll(int d);
  // Column 0 of the next row; on the bottom row the screen scrolls up.
  void enter();
  // Opens a blank row below the row of cell; the bottom row is lost.
  void insert_line(int cell);
  // Block graphics on the 2w x 2h pixel grid: mode 0 clear, 1 set, 2 invert, 3 read.
  int pset(int x, int y, int mode);
  // Empties every cell and homes the cursor.
  void clear();
  // Cell at column x, row y, or 0 outside the screen.
  int cell(int x, int y) const;
  // The logical line a line feed has just ended, as the line editor reads it to run it: its
  // first cell, and its length (0: nothing to run: an empty line or a remark).
  int entered_line(int* start) const;
  // A command has ended (or an error is reported): a hidden cursor comes back on row 0.
  void show_cursor() {
    if (st.cy < 0) st.cy = 0;
  }

private:
  int cur() const { return st.cy * w + st.cx; }
  void set_cur(int p) {
    st.cx = int8_t(p % w);
    st.cy = int8_t(p / w);
  }
  int line_end(int p) const;
  int line_start(int p) const;
  bool scroll_up();
  void delete_at(int p);
  void line_feed();
  void split_line();
  void put_char(uint8_t c);
  void cursor_up_down(int dy);
  void control(uint8_t c);

  uint8_t* v;
  int w, h, n;
  ScreenState& st;
  bool scrolls;
  ModeToggle toggle;
  void* context;
};

}  // namespace ov
