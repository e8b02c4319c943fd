// The board's screen cleared once it has answered the ESC.
#include "monitor/BoardClear.h"

#include "platform/SequenceRunner.h"

namespace monitor {

struct BoardClear::Wait {
  std::function<std::uint64_t()> outputSeen;
  std::function<void()> clear;
  std::uint64_t round = 0;  // a new ESC starts a new round; an older round's timer does nothing
};

BoardClear::BoardClear(std::function<std::uint64_t()> outputSeen, std::function<void()> clear)
    : mWait(std::make_shared<Wait>()) {
  mWait->outputSeen = std::move(outputSeen);
  mWait->clear = std::move(clear);
}

void BoardClear::escapeSent() { check(mWait, ++mWait->round, mWait->outputSeen(), 0); }

void BoardClear::check(const std::weak_ptr<Wait>& weak, std::uint64_t round, std::uint64_t seen, int waited) {
  kw::sequenceRunner().clock().callAfter(kQuietMs, [weak, round, seen, waited] {
    const std::shared_ptr<Wait> wait = weak.lock();
    if (!wait || wait->round != round) return;
    const std::uint64_t now = wait->outputSeen();
    if (now != seen && waited + kQuietMs < kLongestMs) {
      check(weak, round, now, waited + kQuietMs);
      return;
    }
    wait->clear();
  });
}

}  // namespace monitor
