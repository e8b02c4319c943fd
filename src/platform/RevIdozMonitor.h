// The graphics-board monitor as the terminal sees it: whether its window is open, showing it,
// and running one received command line on its simulator canvas. The graphics-board folder
// implements this and installs it at start-up; until then revIdozMonitor() is nullptr, the
// terminal's PC button is disabled and received lines are not queued for it.
#pragma once

#include "platform/PortSlot.h"

#include <QByteArray>

namespace kw {

class RevIdozMonitor {
public:
  virtual ~RevIdozMonitor() = default;

  // True while the monitor window is open (the terminal queues received lines only then).
  virtual bool isOpen() const = 0;
  // Shows the monitor window, made on first use.
  virtual void show() = 0;
  // Runs one received line (board bytes, no line end) when it is a command of the canvas, in
  // any of its forms; anything else is ignored.
  virtual void Execute(const QByteArray& line) = 0;
};

// The installed monitor, or nullptr.
inline RevIdozMonitor* revIdozMonitor() { return detail::PortSlot<RevIdozMonitor>::installed; }
// Installs one (not owned; nullptr removes it) and returns the previous one.
inline RevIdozMonitor* setRevIdozMonitor(RevIdozMonitor* port) { return detail::installPort(port); }

}  // namespace kw
