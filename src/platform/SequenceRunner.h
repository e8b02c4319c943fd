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
  // True while a sequence runs or waits.
  bool busy() const;
  // Sequences waiting behind the running one.
  int waiting() const { return static_cast<int>(mQueue.size()); }
  // Drops the running sequence and every waiting one, and the writes held by betweenLines (a
  // closed port empties the queue).
  void clear();

  // True while a step runs: what it writes belongs to the running sequence.
  bool insideStep() const { return mStepDepth > 0; }
  // For a write that must come at once but must not cut a line (a typed key): runs write now
  // unless the running sequence has sent part of a line, else holds it until that line has
  // ended (or its sequence has), and runs it there, before the sequence goes on. Held writes run
  // in the order they came.
  void betweenLines(std::function<void()> write);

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
  // The running sequence has no line open (any more): the held writes go.
  void lineEnded();

  SequenceClock* mClock = nullptr;
  std::deque<SendSequence> mQueue;
  std::shared_ptr<Running> mRunning;  // shared: a step that clears the runner must not free it under itself
  quint64 mGeneration = 0;  // bumped by clear(): stale timer steps do nothing
  bool mPumping = false;
  bool mWaitingOnTimer = false;
  int mStepDepth = 0;
  bool mLineOpen = false;  // the running sequence's last bytes ended inside a line
  std::deque<std::function<void()>> mHeld;  // betweenLines writes waiting for the line end
  ErrorSink mErrorSink;
};

// The application's runner.
SequenceRunner& sequenceRunner();
// The clock of precise Qt timers.
SequenceClock& qtSequenceClock();

}  // namespace kw
