// The real Orvane_App on pipes with the read-back routine at line 900, typed to as the monitor's
// tests type to it: keys at once or one at a time, the output read as it comes.
#pragma once

#include "BoardReadBack.h"

#include "monitor/MonModel.h"
#include "support/OvProcess.h"

#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace montest {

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
