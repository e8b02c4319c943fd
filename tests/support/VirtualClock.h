// A clock for the send runner that moves only when a test says so, so paced sends can be
// checked to the millisecond. Constructing one installs it in kw::sequenceRunner() (emptied);
// destroying it empties the runner again and puts the previous clock back.
#pragma once

#include "platform/SequenceRunner.h"

#include <functional>
#include <map>
#include <utility>

namespace kwtest {

class VirtualClock final : public kw::SequenceClock {
public:
  VirtualClock();
  ~VirtualClock() override;
  VirtualClock(const VirtualClock&) = delete;
  VirtualClock& operator=(const VirtualClock&) = delete;

  qint64 nowMs() const override { return mNow; }
  void callAfter(int ms, std::function<void()> fn) override;

  // Moves time forward by ms, running every callback that falls due, in time order (callbacks
  // due at the same moment in the order they were set).
  void advance(qint64 ms);
  // Moves time on until no callback is pending (at most limitMs); false when it hit the limit.
  bool runUntilIdle(qint64 limitMs = 3'600'000);
  int pending() const { return static_cast<int>(mDue.size()); }

private:
  qint64 mNow = 0;
  quint64 mOrder = 0;
  std::multimap<std::pair<qint64, quint64>, std::function<void()>> mDue;
  kw::SequenceClock* mPrevious = nullptr;
};

}  // namespace kwtest
