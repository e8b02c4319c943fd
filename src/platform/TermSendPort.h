// The terminal as the folders below it see it: the one terminal window, its connection state
// and its send operations. The terminal folder implements this and installs it at start-up;
// until then termSendPort() is nullptr and whatever needs the terminal stays disabled.
#pragma once

#include "platform/PortSlot.h"

#include <QString>

class QObject;
class QWidget;

namespace kw {

class TermSendPort {
public:
  virtual ~TermSendPort() = default;

  // The single terminal window, created and opened on first use (its opening places it beside
  // the tool window); the same window afterwards.
  virtual QWidget* TermWin() = 0;
  // True while the serial port is open.
  virtual bool mConnected() const = 0;
  // True while the monitor window is open and mirrors the terminal.
  virtual bool mTermMonitor() const = 0;
  // Sends one typed key to the board as the terminal would; whether the key counts as handled.
  virtual bool TermKeyDown(const QString& key) = 0;
  // Queues text for paced sending to the board (does not check the connection itself).
  virtual void DoSend(const QString& text) = 0;
  // Fetches program number (or Fennick name) from the board into editor, or, with none, where
  // the tool window's ImportTypePM says; does nothing while the port is closed.
  virtual void DoAcquireList(const QString& number, QObject* editor = nullptr) = 0;
};

// The installed terminal, or nullptr.
inline TermSendPort* termSendPort() { return detail::PortSlot<TermSendPort>::installed; }
// Installs one (not owned; nullptr removes it) and returns the previous one.
inline TermSendPort* setTermSendPort(TermSendPort* port) { return detail::installPort(port); }

}  // namespace kw
