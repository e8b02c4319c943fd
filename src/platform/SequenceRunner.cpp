// The one player of send sequences, and the clock of precise Qt timers it runs on.
#include "platform/SequenceRunner.h"

#include "platform/MenuPort.h"
#include "platform/MonitorModePort.h"
#include "platform/TermSendPort.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <QtDebug>

#include <stdexcept>

namespace kw {

namespace {

class QtSequenceClock final : public SequenceClock {
public:
  QtSequenceClock() { mStart.start(); }
  qint64 nowMs() const override { return mStart.elapsed(); }
  void callAfter(int ms, std::function<void()> fn) override {
    QTimer::singleShot(ms, Qt::PreciseTimer, &mContext, std::move(fn));
  }

private:
  QElapsedTimer mStart;
  QObject mContext;
};

template <class... F>
struct Overload : F... {
  using F::operator()...;
};
template <class... F>
Overload(F...) -> Overload<F...>;

}  // namespace

struct SequenceRunner::Running {
  TermSendPort* target = nullptr;
  std::deque<SendStep> remaining;
  std::function<void()> unsent;
  std::shared_ptr<void> end;  // the sequence's OnEnd guard: released with the running sequence
};

SequenceClock& qtSequenceClock() {
  // Never destroyed: timers may still be pending when statics go at exit.
  static QtSequenceClock* clock = new QtSequenceClock;
  return *clock;
}

SequenceRunner& sequenceRunner() {
  static SequenceRunner runner;
  return runner;
}

SequenceRunner::SequenceRunner() = default;
SequenceRunner::~SequenceRunner() = default;

SequenceClock& SequenceRunner::clock() { return mClock ? *mClock : qtSequenceClock(); }

SequenceClock* SequenceRunner::setClock(SequenceClock* clock) {
  SequenceClock* previous = mClock;
  clear();
  mClock = clock;
  return previous;
}

bool SequenceRunner::busy() const { return mRunning || !mQueue.empty() || mHold; }

void SequenceRunner::holdUntil(std::function<bool()> open) {
  mHold = std::move(open);
  pump();
}

bool SequenceRunner::held(quint64 generation) {
  if (!mHold) return false;
  if (mHold()) {
    mHold = nullptr;
    return false;
  }
  if (mHoldPolling) return true;
  mHoldPolling = true;
  clock().callAfter(kHoldPollMs, [this, generation] {
    if (generation != mGeneration) return;  // cleared meanwhile
    mHoldPolling = false;
    pump();
  });
  return true;
}

void SequenceRunner::recheckHold() {
  if (mHold) pump();
}

void SequenceRunner::clear() {
  ++mGeneration;
  // The dropped sequences tell their owners as they go (OnEnd), and an owner may queue anew: the
  // runner is empty and idle before the first of them goes, the running one first.
  std::deque<SendSequence> waiting;
  waiting.swap(mQueue);
  std::shared_ptr<Running> running = std::move(mRunning);
  std::deque<HeldKey> held;
  held.swap(mHeld);
  mStarted = mQueued;
  mWaitingOnTimer = false;
  mLineOpen = false;
  mRawOpen = false;
  mEscapeHeld = false;
  mHold = nullptr;
  mHoldPolling = false;
  running.reset();
  waiting.clear();
}

void SequenceRunner::typeKey(KeyRoad road, std::function<void()> write) {
  if (!write) return;
  const bool idle = !mRunning && mQueue.empty() && !mHold;
  if (insideStep() || (idle && mHeld.empty())) {
    write();
    return;
  }
  // Behind a held Escape no key has a line end to go at: the Escape ends the running sequence
  // there, and what stopping the board queued (a job's recovery line) goes before the keys
  // typed after it. Each waits for the sequences queued before it, another Escape too.
  if (mEscapeHeld) road = KeyRoad::Waits;
  switch (road) {
    case KeyRoad::Escape:
      mHeld.push_back({road, 0, std::move(write)});
      mEscapeHeld = true;
      if (mRunning && mLineOpen) return;  // at the line's end
      lineEnded();
      pump();
      return;
    case KeyRoad::EndsLine:
      if (mHeld.empty() && !mLineOpen && !mHold) {
        write();
        return;
      }
      mHeld.push_back({road, mHeld.empty() ? 0 : mHeld.back().after, std::move(write)});
      return;
    case KeyRoad::Waits:
      mHeld.push_back({road, mQueued, std::move(write)});
      return;
  }
}

void SequenceRunner::noteWritten(const QByteArray& bytes, bool raw) {
  if (!insideStep() || bytes.isEmpty()) return;
  if (raw) mRawOpen = true;
  noteSent(bytes);
}

void SequenceRunner::noteSent(const QByteArray& bytes) {
  if (bytes.isEmpty()) return;
  mLineOpen = mRawOpen || (!bytes.endsWith('\n') && !bytes.endsWith('\r'));
}

template <class Keep>
void SequenceRunner::releaseKeys(Keep keep) {
  const quint64 generation = mGeneration;
  // A key that broke the board holds the keys behind it too.
  while (!mHeld.empty() && generation == mGeneration && !mHold && keep(mHeld.front())) {
    const std::function<void()> write = std::move(mHeld.front().write);
    mHeld.pop_front();
    try {
      write();
    } catch (...) {
      report(std::current_exception());
    }
  }
}

void SequenceRunner::lineEnded() {
  mLineOpen = false;
  if (mEscapeHeld) {
    // Escape ends the running sequence here; the keys typed up to it go first, then it.
    mEscapeHeld = false;
    std::shared_ptr<Running> ended = std::move(mRunning);
    mRawOpen = false;
    ended.reset();
    std::size_t upTo = 0;
    for (std::size_t i = 0; i < mHeld.size(); ++i)
      if (mHeld[i].road == KeyRoad::Escape) upTo = i + 1;
    releaseKeys([&upTo](const HeldKey&) {
      if (upTo == 0) return false;
      --upTo;
      return true;
    });
  }
  const quint64 done = sequencesDone();
  releaseKeys([done](const HeldKey& key) { return key.after <= done; });
}

void SequenceRunner::enqueue(SendSequence sequence) {
  ++mQueued;
  mQueue.push_back(std::move(sequence));
  pump();
}

void SequenceRunner::pump() {
  if (mPumping || mWaitingOnTimer) return;  // the running pump or the pending timer goes on
  mPumping = true;
  quint64 generation = mGeneration;
  for (;;) {
    if (generation != mGeneration) generation = mGeneration;  // cleared by a step: start afresh
    if (held(generation)) break;
    if (!mRunning) {
      // Keys typed before the next sequence was queued go before it.
      releaseKeys([this](const HeldKey& key) { return key.after <= mStarted; });
      if (generation != mGeneration || mRunning || mHold) continue;
      if (mQueue.empty()) break;
      SendSequence next = std::move(mQueue.front());
      mQueue.pop_front();
      ++mStarted;
      mLineOpen = false;
      mRawOpen = false;
      mRunning = std::make_shared<Running>();
      mRunning->target = next.target();
      mRunning->remaining.assign(next.steps().begin(), next.steps().end());
      mRunning->unsent = next.unsent();
      mRunning->end = next.endGuard();
    }
    if (mRunning->remaining.empty()) {
      mRunning.reset();
      mRawOpen = false;
      lineEnded();
      continue;
    }
    SendStep current = std::move(mRunning->remaining.front());
    mRunning->remaining.pop_front();
    if (const auto* pause = std::get_if<step::Pause>(&current); pause && pause->ms > 0) {
      mWaitingOnTimer = true;
      clock().callAfter(pause->ms, [this, generation] {
        if (generation != mGeneration) return;  // the sequence was dropped meanwhile
        mWaitingOnTimer = false;
        pump();
      });
      break;
    }
    const std::shared_ptr<Running> keep = mRunning;
    const bool goOn = runStep(*keep, current);
    if (generation != mGeneration) continue;
    if (!goOn) {
      mRunning.reset();
      mRawOpen = false;
    }
    if (!mLineOpen || !mRunning) lineEnded();
  }
  mPumping = false;
}

bool SequenceRunner::runStep(Running& run, const SendStep& current) {
  // A terminal that is no longer the installed one counts as unset.
  TermSendPort* term = run.target && run.target == termSendPort() ? run.target : nullptr;
  auto sent = [&run](bool taken) {
    if (taken || !run.unsent) return true;
    const auto unsent = std::move(run.unsent);
    run.unsent = nullptr;
    unsent();
    return false;
  };
  // What a step writes goes out at once, as part of its sequence.
  struct Depth {
    int& depth;
    explicit Depth(int& d) : depth(d) { ++depth; }
    ~Depth() { --depth; }
  } inside(mStepDepth);
  auto write = [&](const QByteArray& bytes, auto&& send) {
    if (!term) return true;
    const bool ok = sent(send());
    noteSent(bytes);
    return ok;
  };
  try {
    return std::visit(
        Overload{
            [&](const step::Send& s) { return write(s.bytes, [&] { return term->SendData(s.bytes, 0); }); },
            [&](const step::Hex& s) { return write(s.bytes, [&] { return term->DoSendHex(s.bytes, true); }); },
            [&](const step::HexAsc& s) {
              return write(s.bytes, [&] { return term->DoSendHexAsc(s.bytes, s.shown, true); });
            },
            [&](const step::Feed& s) {
              const std::optional<QByteArray> chunk = s.next ? s.next() : std::nullopt;
              if (!chunk) return true;  // the feed is over; the sequence goes on
              noteSent(*chunk);
              if (s.more && !s.more()) return true;
              run.remaining.push_front(current);
              run.remaining.push_front(step::Pause{s.ms});
              return true;
            },
            [&](const step::Pause&) { return true; },
            [&](const step::Mode& s) {
              if (MonitorModePort* monitor = monitorModePort()) {
                switch (s.mode) {
                  case MonitorMode::ESC: monitor->DoESC(); break;
                  case MonitorMode::RUN: monitor->DoRUN(); break;
                  case MonitorMode::INS: monitor->DoINS(); break;
                }
              }
              return true;
            },
            [&](const step::IfMirroring& s) {
              if (term && s.then && term->mTermMonitor()) {
                const auto& nested = s.then->steps();
                run.remaining.insert(run.remaining.begin(), nested.begin(), nested.end());
              }
              return true;
            },
            [&](const step::Call& s) {
              if (s.run) s.run();
              return true;
            },
            [&](const step::CallWhile& s) { return !s.run || s.run(); },
        },
        current);
  } catch (...) {
    report(std::current_exception());
    return false;
  }
}

void SequenceRunner::report(std::exception_ptr error) {
  if (mErrorSink) {
    mErrorSink(error);
    return;
  }
  if (menu::routeError(error)) return;
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    qWarning("A send step failed: %s", e.what());
  } catch (...) {
    qWarning("A send step failed.");
  }
}

}  // namespace kw
