// The one player of SendSequences: first in, first out, asynchronous. An idle runner starts a
// sequence inside the call that queues it and runs its steps up to the first pause; each pause
// is a timer step on the clock, during which the event loop runs, and a sequence queued
// meanwhile waits for the ones before it, so nothing enters between the bytes of a line that a
// sequence sends.
#pragma once

#include "platform/SendSequence.h"

#include <QtGlobal>

#include <deque>
#include <exception>
#include <functional>
#include <memory>

namespace kw {

// Time as the runner sees it. The Qt clock uses precise single-shot timers; tests install a
// virtual clock and move time by hand.
class SequenceClock {
public:
  virtual ~SequenceClock() = default;
  // Milliseconds since some fixed start.
  virtual qint64 nowMs() const = 0;
  // Calls fn once, ms milliseconds from now, on this thread.
  virtual void callAfter(int ms, std::function<void()> fn) = 0;
};

class SequenceRunner {
public:
  SequenceRunner();
  ~SequenceRunner();
  SequenceRunner(const SequenceRunner&) = delete;
  SequenceRunner& operator=(const SequenceRunner&) = delete;

  // Queues a sequence; when the runner is idle it starts at once.
  void enqueue(SendSequence sequence);
  // True while a sequence runs or waits, or the runner holds (holdUntil).
  bool busy() const;
  // Holds every step, sequence and typed key until open() says so, asked now and then every
  // kHoldPollMs on the clock: the board has not yet taken the break that went out, and would
  // drop what is typed before (or take it cut). Said by the one write to the board, whoever sent
  // the break, a step of a sequence too; a later hold replaces one in place. open() may be
  // asked often and must not throw; a cleared runner drops the hold.
  void holdUntil(std::function<bool()> open);
  bool holding() const { return bool(mHold); }
  // Asks the hold again now (what it waits for may have come), instead of at the next poll.
  void recheckHold();
  static constexpr int kHoldPollMs = 10;
  // Sequences waiting behind the running one.
  int waiting() const { return static_cast<int>(mQueue.size()); }
  // Drops the running sequence and every waiting one, and the keys held by typeKey (a closed
  // port empties the queue).
  void clear();

  // True while a step runs: what it writes belongs to the running sequence.
  bool insideStep() const { return mStepDepth > 0; }
  // What a key typed to the board does to a send (the terminal tells which kind a key is).
  enum class KeyRoad {
    Waits,     // any key that does not end a line: it waits for the end of the send
    EndsLine,  // Return: it goes at the next line end
    Escape,    // it goes at the next line end and ends the send there
  };
  // The one road of typed keys (the terminal's, the monitor's and its bar's, palette picks):
  // write runs now while nothing is sent; during a send a key never lands in front of or inside
  // a line the send writes. A Waits key goes once the sequences queued before it are over,
  // before those queued after it; an EndsLine key goes at the next line end of the running
  // sequence, or with the key before it when that one waits; Escape goes at the next line end
  // and ends the running sequence there (the rest of it is dropped, its owner hears OnEnd),
  // the keys held before it going first; a key typed while an Escape is held (a Return or
  // another Escape too) waits as a Waits key does. Held keys keep their order; a cleared runner
  // drops them.
  void typeKey(KeyRoad road, std::function<void()> write);
  // Keys held by typeKey.
  int heldKeys() const { return static_cast<int>(mHeld.size()); }
  // What a step of the running sequence wrote, told by the writer (a step that writes through
  // Call or CallWhile, whose bytes the runner does not see): whether a line is left open. Raw
  // bytes (a code image) have no line ends: the line stays open until the sequence ends.
  // Outside a step it does nothing.
  void noteWritten(const QByteArray& bytes, bool raw = false);

  // Installs a clock (not owned; nullptr: the Qt clock) and returns the previous one. Clears
  // the runner, since pauses on the old clock would never end.
  SequenceClock* setClock(SequenceClock* clock);
  SequenceClock& clock();

  // Where an exception of a step goes: by default the application's error route.
  using ErrorSink = std::function<void(std::exception_ptr)>;
  void setErrorSink(ErrorSink sink) { mErrorSink = std::move(sink); }

private:
  struct Running;
  void pump();
  bool runStep(Running& run, const SendStep& step);
  void report(std::exception_ptr error);
  // After a step sent bytes: whether they left a line open.
  void noteSent(const QByteArray& bytes);
  // The running sequence has no line open (any more): the keys that wait for a line end go, and
  // a held Escape ends the sequence.
  void lineEnded();
  // Runs the held keys from the front while keep(key) says so.
  struct HeldKey;
  template <class Keep>
  void releaseKeys(Keep keep);
  // Sequences over: started and no longer running.
  quint64 sequencesDone() const { return mStarted - (mRunning ? 1 : 0); }

  SequenceClock* mClock = nullptr;
  std::deque<SendSequence> mQueue;
  std::shared_ptr<Running> mRunning;  // shared: a step that clears the runner must not free it under itself
  quint64 mGeneration = 0;  // bumped by clear(): stale timer steps do nothing
  quint64 mQueued = 0;      // sequences queued so far (never started ones count as started once dropped)
  quint64 mStarted = 0;     // sequences started (or dropped) so far
  bool mPumping = false;
  bool mWaitingOnTimer = false;
  int mStepDepth = 0;
  bool mLineOpen = false;  // the running sequence's last bytes ended inside a line
  bool mRawOpen = false;   // the running sequence writes raw bytes: no line end until it is over
  struct HeldKey {
    KeyRoad road;
    quint64 after;  // goes once this many sequences are over (0: at a line end)
    std::function<void()> write;
  };
  std::deque<HeldKey> mHeld;  // typed keys waiting for a line end or the end of the send
  bool mEscapeHeld = false;   // an Escape among them: the running sequence ends at its line end
  ErrorSink mErrorSink;
  std::function<bool()> mHold;  // see holdUntil
  bool mHoldPolling = false;    // the hold's next poll is on the clock
  // The hold is still on; when it is, the pump is asked again a poll later.
  bool held(quint64 generation);
};

// The application's runner.
SequenceRunner& sequenceRunner();
// The clock of precise Qt timers.
SequenceClock& qtSequenceClock();

}  // namespace kw
