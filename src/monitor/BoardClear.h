// Clearing the board's screen together with the monitor's (the monitor opening, its Reset): the
// ESC that breaks a running program goes first, the board's own keys that clear its screen only
// once its output has stopped. A board that breaks writes its report and then drops every key
// it holds, so keys sent along with the ESC would be lost and the two screens would start apart.
// Plain C++ on the send runner's clock: tests move that clock by hand.
#pragma once

#include <QByteArray>

#include <cstdint>
#include <functional>
#include <memory>

namespace monitor {

class BoardClear {
public:
  // No output for this long after the ESC: the break has been reported, or the board was at its
  // prompt and said nothing.
  static constexpr int kQuietMs = 150;
  // However long the output goes on, the keys go after this.
  static constexpr int kLongestMs = 2000;
  static inline const QByteArray kEscape{"\x1b", 1};
  // Home, four times left, clear to the end of the screen.
  static inline const QByteArray kClearKeys{"\x13\x1c\x1c\x1c\x1c\x0c", 6};

  // outputSeen: a count that grows with the board's output; clear: sends kClearKeys and clears
  // the monitor's screen. Neither is called once this object is gone.
  BoardClear(std::function<std::uint64_t()> outputSeen, std::function<void()> clear);
  // The ESC has just gone to the board: the wait for its answer starts (again).
  void escapeSent();

private:
  struct Wait;
  static void check(const std::weak_ptr<Wait>& wait, std::uint64_t round, std::uint64_t seen, int waited);
  std::shared_ptr<Wait> mWait;
};

}  // namespace monitor
