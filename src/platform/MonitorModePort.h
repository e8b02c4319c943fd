// The board-screen monitor as the senders see it: whoever sends ESC, a run command or the
// insert key to the board switches the monitor's screen model with it, and the terminal feeds
// it the bytes that pass. The monitor folder implements this and installs it at start-up;
// until then monitorModePort() is nullptr and these steps do nothing.
//
// None of these creates the monitor window: each reaches the screen model only while the
// monitor is open and mirrors the terminal (mTermMonitor()).
#pragma once

#include "platform/PortSlot.h"

#include <QByteArray>

namespace kw {

class MonitorModePort {
public:
  virtual ~MonitorModePort() = default;

  // True while the monitor window is open and mirrors the terminal.
  virtual bool mTermMonitor() const = 0;
  // Direct mode: the board is at its prompt, the cursor blinks.
  virtual void DoESC() = 0;
  // Program-running mode: no cursor.
  virtual void DoRUN() = 0;
  // Toggles the screen model's insert flag.
  virtual void DoINS() = 0;
  // Board bytes the board printed, as they pass, drawn on the screen.
  virtual void DrawString(const QByteArray& bytes) = 0;
  // Board bytes as they go to the board, which reads each as a key: drawn as its keyboard draws
  // them (a CR is a Return, keys typed while a command runs wait their turn). The terminal's
  // write is the one caller, whoever typed or sent the bytes. A monitor without a keyboard of
  // its own draws them as printed.
  virtual void TypeKeys(const QByteArray& keys) { DrawString(keys); }
};

// The installed monitor, or nullptr.
inline MonitorModePort* monitorModePort() { return detail::PortSlot<MonitorModePort>::installed; }
// Installs one (not owned; nullptr removes it) and returns the previous one.
inline MonitorModePort* setMonitorModePort(MonitorModePort* port) { return detail::installPort(port); }

}  // namespace kw
