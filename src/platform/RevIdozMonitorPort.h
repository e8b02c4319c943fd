// The RevIdoz monitor as the terminal sees it: show the window, hand it the raw bytes received
// while it is open (it cuts them into command lines and runs them on its canvas), or run one
// line directly. The graphics-board folder implements this and installs it at start-up; until
// then revIdozMonitorPort() is nullptr and the terminal's " PC" button stays disabled.
#pragma once

#include "platform/PortSlot.h"

#include <QByteArray>

namespace kw {

class RevIdozMonitorPort {
public:
  virtual ~RevIdozMonitorPort() = default;

  // Shows the one monitor window, creating and opening it when it is not open.
  virtual void show() = 0;
  // Runs one command line on the monitor's canvas: 0 done, 1 ignored, 2 missing argument.
  virtual int Execute(const QByteArray& line) = 0;
  // One block of bytes as received, before any line-end conversion.
  virtual void SetRevIdozData(const QByteArray& raw) = 0;
};

inline RevIdozMonitorPort* revIdozMonitorPort() { return detail::PortSlot<RevIdozMonitorPort>::installed; }
inline RevIdozMonitorPort* setRevIdozMonitorPort(RevIdozMonitorPort* port) { return detail::installPort(port); }

}  // namespace kw
