// The board's text screen as the monitor mirrors it: a character memory of one board code per
// cell, a cursor, insert mode and the board's direct and program-running modes, and the
// interpreter of the board screen's control codes. Plain C++: what it paints, rebuilds and
// switches goes to a sink (the monitor's picture and bar), so tests drive it directly.
//
// Nothing here throws: every index is bounded, so the end-of-call steps always run.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace monitor {

// Where the model's results go. All calls come at the end of, or inside, one model call.
class ScreenSink {
public:
  virtual ~ScreenSink() = default;
  // The cell was stored and should be painted now.
  virtual void paintCell(std::int64_t column, std::int64_t row, std::uint8_t code) = 0;
  // The memory changed without painting: redraw every cell, then repaint.
  virtual void rebuildAll() = 0;
  // Cells were painted: ask the screen canvas to repaint.
  virtual void repaintScreen() = 0;
  // The memory was cleared: blank the picture and repaint.
  virtual void blankScreen() = 0;
  // Direct or program-running mode was entered (mCursor tells which).
  virtual void modeChanged() = 0;
};

class MonModel {
public:
  MonModel();

  // ---- Fields (the screen container's model)
  std::int64_t mMx = 32, mMy = 24;    // columns and rows
  std::int64_t mMxx = 31, mMyy = 23;  // last column and row
  double mMxd = 32.0, mMyd = 24.0;
  std::int64_t mXcp = 0, mYcp = 0;    // cursor column and row
  bool mCursor = true;                // direct mode
  bool mInsert = false;               // insert mode of the board's line editor
  bool mKeyDw = false;                // a key was typed since the last text
  bool mShift = true;                 // the screen scrolls (false: character-LCD modes)
  std::string mRemain;                // an unfinished code-21 sequence
  bool mTermMonitor = false;          // the monitor mirrors the terminal
  // The board's cursor row is off the screen (a position with a row below 0): it draws nothing
  // until a position on the screen or a home (19) brings its cursor back.
  bool mHidden = false;

  ScreenSink* sink = nullptr;

  // The cell's code; 0 outside the memory.
  std::uint8_t vram(std::int64_t column, std::int64_t row) const;
  // The memory's bounds: mMx + 2 columns by mMy + 2 rows (two spare cells each way).
  std::int64_t memoryColumns() const { return mMx + 2; }
  std::int64_t memoryRows() const { return mMy + 2; }
  const std::vector<std::uint8_t>& memory() const { return mVram; }

  // Interprets board bytes (line ends as LF) as the board's screen does.
  void DrawString(std::string_view bytes) { MakeVramPic(bytes); }
  void MakeVramPic(std::string_view text);
  // Stores one cell and has it painted; cells off the screen are ignored.
  void MakeVramPic(std::int64_t column, std::int64_t row, std::uint8_t code);

  // Edit operations: 1 (true) when they painted (changed the memory). Those that delete, clear
  // or insert work on the cursor's logical line, as the board does.
  std::int64_t BackspaceVram();
  std::int64_t DeleteVram();
  std::int64_t HolizontalTab();
  std::int64_t DeleteAfter();
  std::int64_t ShiftSpace();
  bool ShiftEnter();
  std::int64_t DeleteLine();
  std::int64_t InsertChar(std::uint8_t code);
  bool ScrollVram();
  bool ScrollView(std::int64_t direction);

  void DoESC();
  void DoRUN();
  void DoINS() { mInsert = !mInsert; }
  void ResetDisplay();

  // A new screen size (the screen-mode change): sizes, scrolling, cursor home, memory
  // re-dimensioned and cleared (without painting; the caller resets the display).
  void setScreenSize(std::int64_t columns, std::int64_t rows, bool scrolls);

private:
  std::uint8_t& at(std::int64_t column, std::int64_t row) {
    return mVram[static_cast<std::size_t>(row * (mMx + 2) + column)];
  }
  std::uint8_t get(std::int64_t column, std::int64_t row) const {
    return mVram[static_cast<std::size_t>(row * (mMx + 2) + column)];
  }
  void copyRow(std::int64_t from, std::int64_t to);
  void clearRow(std::int64_t row);
  bool cursorOnScreen() const { return mXcp >= 0 && mXcp <= mMxx && mYcp >= 0 && mYcp <= mMyy; }

  // Cells numbered through the screen row by row (the board's logical lines run this way).
  std::int64_t cells() const { return mMx * mMy; }
  std::int64_t cursorCell() const { return mYcp * mMx + mXcp; }
  std::uint8_t cell(std::int64_t p) const;
  std::uint8_t& flat(std::int64_t p) { return at(p % mMx, p / mMx); }
  void paintCellAt(std::int64_t p, std::uint8_t code);
  void setCursorCell(std::int64_t p);
  // The first cell of the logical line through p, and the first empty cell from p on (cells()
  // when the rest of the screen is full).
  std::int64_t lineStart(std::int64_t p) const;
  std::int64_t lineEnd(std::int64_t p) const;

  // One call's state.
  struct Call {
    bool rebuild = false;
    bool repaint = false;
  };
  void put(Call& call, std::uint8_t code);
  void nextRow(Call& call);
  void lineFeed(Call& call);
  void advance(Call& call);
  // Codes 30 and 31: a row up or down within the screen; typing keeps to the row's text.
  void upDown(std::int64_t step, bool typing);

  std::vector<std::uint8_t> mVram;
};

}  // namespace monitor
