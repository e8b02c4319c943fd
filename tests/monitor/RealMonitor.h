// The real monitor in place of the terminal fixture's recording one, for as long as it lives:
// the built-in board font's pictures, the monitor link installed; windows left open are closed
// and every global put back afterwards.
#pragma once

#include "charset/BoardFonts.h"
#include "charset/CharModule.h"
#include "monitor/ChrWin.h"
#include "monitor/MonWin.h"
#include "monitor/MonitorLink.h"
#include "platform/MonitorModePort.h"
#include "platform/WindowPorts.h"

namespace montest {

// The shell's monitor command: the window shown, the board's screen refreshed only when the
// monitor was not open yet.
inline MonWin* openMonitorAsTheShellDoes() {
  const bool wasOpen = monitor::link().flag;
  QWidget* window = kw::gWindowPorts.MonWin();
  window->show();
  if (!wasOpen) kw::gWindowPorts.monitorRefresh();
  return static_cast<MonWin*>(window);
}

class RealMonitor {
public:
  RealMonitor() {
    CharModule::InitChar(*CharModule::builtInFontText(QStringLiteral("Orvane-for-Display 1.4")));
    mRecording = kw::monitorModePort();
    monitor::installMonitorLink();
  }
  ~RealMonitor() {
    delete ChrWin::existingShared();
    delete MonWin::existing();
    monitor::link().flag = false;
    kw::gWindowPorts = {};
    CharModule::gTermMonitorHook = {};
    CharModule::gSetPCGHook = {};
    kw::setMonitorModePort(mRecording);
  }
  RealMonitor(const RealMonitor&) = delete;
  RealMonitor& operator=(const RealMonitor&) = delete;

private:
  kw::MonitorModePort* mRecording = nullptr;
};

}  // namespace montest
