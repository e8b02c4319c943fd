// One-shot timers on the send runner's clock.
#include "webemu/ClockTimer.h"

#include "platform/SequenceRunner.h"

#include <QPointer>

namespace webemu {

ClockTimer::ClockTimer(const char* name, int periodMs, QObject* parent) : QObject(parent), mPeriod(periodMs) {
  setObjectName(QString::fromLatin1(name));
}

void ClockTimer::start() {
  // The callback keeps the number of its own start. A later start() or stop() raises mGeneration,
  // so the older callback finds a mismatch and does nothing; its entry on the clock is never
  // cancelled.
  const quint64 generation = ++mGeneration;
  mActive = true;
  QPointer<ClockTimer> self(this);
  kw::sequenceRunner().clock().callAfter(mPeriod, [self, generation] {
    if (!self || self->mGeneration != generation || !self->mActive) return;
    // Cleared before onTimeout runs, so a handler that calls start() again leaves the timer
    // active.
    self->mActive = false;
    if (self->onTimeout) self->onTimeout();
  });
}

void ClockTimer::stop() {
  ++mGeneration;
  mActive = false;
}

void callAfter(QObject* guard, int ms, std::function<void()> fn) {
  QPointer<QObject> alive(guard);
  kw::sequenceRunner().clock().callAfter(ms, [alive, fn = std::move(fn)] {
    if (alive) fn();
  });
}

qint64 nowMs() { return kw::sequenceRunner().clock().nowMs(); }

}  // namespace webemu
