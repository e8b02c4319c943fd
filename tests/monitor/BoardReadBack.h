// The board's own screen read back, to judge the monitor by: a routine at line 900 that the
// real Orvane_App runs to print its cursor and every cell in hexadecimal down its serial output.
// It hides the cursor first (LOCATE 0,-1), so the screen takes nothing of what it prints, and
// clears the screen last, so the next case starts on an empty one with "OK" on its first row.
#pragma once

#include "monitor/MonModel.h"

#include <string>
#include <string_view>

namespace montest {

constexpr int kColumns = 32, kRows = 24;

inline constexpr char kReadBackLine[] =
    "900 X=POS(1):Y=POS(2):LOCATE 0,-1:PRINT \"@@\";X;\",\";Y;\",\";"
    ":FOR I=0 TO 767:PRINT HEX$(PEEK(#900+I),2);:NEXT:PRINT:CLS\n";
// The output the read-back starts with: the cursor hidden, then the marker.
inline constexpr std::string_view kReadBackStart = "\x15\x20\x1f@@";

// The board's screen: its cells row by row and its cursor (row -1: hidden).
struct BoardCells {
  std::string cells;
  int x = 0, y = 0;
};

// Reads the read-back out of output; where it starts, or npos when output holds no whole one.
inline std::size_t parseReadBack(std::string_view output, BoardCells& screen) {
  const std::size_t at = output.find(kReadBackStart);
  if (at == std::string_view::npos) return at;
  std::size_t p = at + kReadBackStart.size();
  const std::size_t comma1 = output.find(',', p);
  const std::size_t comma2 = comma1 == std::string_view::npos ? comma1 : output.find(',', comma1 + 1);
  if (comma2 == std::string_view::npos || output.size() < comma2 + 1 + 2 * kColumns * kRows)
    return std::string_view::npos;
  screen.x = std::stoi(std::string(output.substr(p, comma1 - p)));
  screen.y = std::stoi(std::string(output.substr(comma1 + 1, comma2 - comma1 - 1)));
  p = comma2 + 1;
  screen.cells.clear();
  for (int i = 0; i < kColumns * kRows; ++i)
    screen.cells.push_back(char(std::stoi(std::string(output.substr(p + std::size_t(2 * i), 2)), nullptr, 16)));
  return at;
}

// A screen drawn for a failure message: one line per row, '.' for an empty cell.
inline std::string picture(const std::string& cells, int x, int y) {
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

inline std::string picture(const BoardCells& screen) { return picture(screen.cells, screen.x, screen.y); }

inline std::string picture(const monitor::MonModel& model) {
  std::string cells;
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kColumns; ++c) cells.push_back(static_cast<char>(model.vram(c, r)));
  return picture(cells, int(model.mXcp), model.mHidden ? -1 : int(model.mYcp));
}

}  // namespace montest
