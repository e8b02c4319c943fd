// A one-shot timer on the send runner's clock, so the window's paced steps run on the virtual
// clock in tests just as the terminal's do. Starting it again drops the pending firing.
#pragma once

#include <QObject>

#include <functional>

namespace webemu {

class ClockTimer : public QObject {
public:
  ClockTimer(const char* name, int periodMs, QObject* parent);

  int interval() const { return mPeriod; }
  void setInterval(int ms) { mPeriod = ms; }
  bool isActive() const { return mActive; }
  // Fires once, interval() from now.
  void start();
  void stop();

  std::function<void()> onTimeout;

private:
  int mPeriod;
  bool mActive = false;
  quint64 mGeneration = 0;
};

// Runs fn once, ms from now on the same clock, unless guard has gone by then.
void callAfter(QObject* guard, int ms, std::function<void()> fn);
// Milliseconds on that clock.
qint64 nowMs();

}  // namespace webemu
