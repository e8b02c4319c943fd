// The board's own screen read back, to judge the monitor by: a routine at line 900 that the
// real Orvane_App runs to print its cursor and every cell in hexadecimal down its serial output.
// It hides the cursor first (LOCATE 0,-1), so the screen takes nothing of what it prints, and
// clears the screen last, so the next case starts on an empty one with "OK" on its first row.
#pragma once

#include "monitor/MonModel.h"
#include "support/OvProcess.h"

#include <chrono>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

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

// A typist's pace: the time between two keys typed one at a time.
constexpr int kTypistMs = 10;

// Orvane_App with the read-back routine at line 900.
class Board {
public:
  // env as for kwtest::OvProcess ("XDG_DATA_HOME=...": a board with slots of its own).
  explicit Board(const std::vector<std::string>& env = {}) : mApp({}, env) {}
  bool start() {
    if (!mApp.started() || !mApp.readUntil("OK\n")) return false;
    mApp.take();
    mApp.write(std::string(kReadBackLine) + "CLS\n");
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
  // Types keys one at a time at a typist's pace, the board's output read between them as it
  // comes (the terminal's road): per key (a Return as CR LF is one key) the output that came
  // after it. Then waits as type() does; what comes meanwhile follows the last key.
  bool typeByKey(const std::string& keys, const std::string& until,
                 std::vector<std::pair<std::string, std::string>>& out) {
    std::size_t seen = mApp.output().size();
    const auto newOutput = [&] {
      const std::string fresh = mApp.output().substr(seen);
      seen = mApp.output().size();
      return fresh;
    };
    for (std::size_t i = 0; i < keys.size();) {
      const std::size_t n = keys.compare(i, 2, "\r\n") == 0 ? 2 : 1;
      mApp.write(keys.substr(i, n));
      i += n;
      mApp.readUntil(std::string(1, '\0'), kTypistMs);  // nothing the board writes: a pause
      out.emplace_back(keys.substr(i - n, n), newOutput());
    }
    if (until.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    else if (!mApp.readUntil(until)) return false;
    mApp.readUntil(std::string(1, '\0'), 0);
    if (out.empty()) out.emplace_back("", "");
    out.back().second += newOutput();
    mApp.take();
    return true;
  }
  // Types keys that run the read-back; the output up to it, and the screen it reports.
  bool readBack(const std::string& keys, std::string& output, BoardCells& screen) {
    mApp.write(keys);
    if (!mApp.readUntil(std::string(kReadBackStart))) return false;
    const std::string before = mApp.take();
    const std::size_t at = before.find(kReadBackStart);
    output = before.substr(0, at);
    mApp.unread(before.substr(at));
    if (!mApp.readUntil("OK\n")) return false;
    return parseReadBack(mApp.take(), screen) == 0;
  }
  // Writes keys to the board now, reading nothing.
  void write(const std::string& keys) { mApp.write(keys); }
  // What the board wrote within ms (empty: nothing), as one read.
  std::string piece(int ms) {
    mApp.readUntil(std::string(1, '\0'), ms);  // nothing the board writes: a pause
    return mApp.take();
  }
  ~Board() {
    mApp.closeInput();
    mApp.wait();
  }

private:
  kwtest::OvProcess mApp;
};

// What the terminal echoes of keys typed in the monitor: the model reads it as typed.
inline void typed(monitor::MonModel& model, const std::string& keys) {
  model.mKeyDw = true;
  model.DrawString(keys);
}

}  // namespace montest
