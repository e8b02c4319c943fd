// The hand-moved clock of the send runner.
#include "support/VirtualClock.h"

#include <algorithm>

namespace kwtest {

// Keeps callbacks in a map sorted by due time and order of setting, and runs them as advance()
// steps mNow from one due time to the next.
VirtualClock::VirtualClock() { mPrevious = kw::sequenceRunner().setClock(this); }

VirtualClock::~VirtualClock() { kw::sequenceRunner().setClock(mPrevious); }

void VirtualClock::callAfter(int ms, std::function<void()> fn) {
  mDue.emplace(std::make_pair(mNow + std::max(ms, 0), mOrder++), std::move(fn));
}

void VirtualClock::advance(qint64 ms) {
  const qint64 target = mNow + ms;
  while (!mDue.empty() && mDue.begin()->first.first <= target) {
    auto first = mDue.begin();
    mNow = first->first.first;
    std::function<void()> fn = std::move(first->second);
    // The entry goes before fn runs, so a callback may set another, which this loop also runs if
    // due by target.
    mDue.erase(first);
    fn();
  }
  mNow = target;
}

bool VirtualClock::runUntilIdle(qint64 limitMs) {
  const qint64 end = mNow + limitMs;
  while (!mDue.empty()) {
    const qint64 next = mDue.begin()->first.first;
    if (next > end) return false;
    advance(next - mNow);
  }
  return true;
}

}  // namespace kwtest
