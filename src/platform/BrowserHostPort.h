// What the folder browsers (program list, command and HTML references, pin viewer) need of the
// shell: the machine-code converter for ".c" and ".ias" files, the tool window's web flag, and
// the flags that tell the launchers a browser is open. The shell installs it at start-up; unset,
// the browsers open nothing in the converter and keep no flags.
#pragma once

#include "platform/PortSlot.h"

#include <QString>

namespace kw {

enum class Browser { Data, Ref, Html, Pin, Rom };

class BrowserHostPort {
public:
  virtual ~BrowserHostPort() = default;
  // Opens a C or hand-assembly source in the machine-code converter.
  virtual void OpenB2P(const QString& path) = 0;
  // The next file opened through the tool window goes to an editor again (toolwin.mRAZarBool).
  virtual void clearWebFlag() = 0;
  // A browser window opened (true) or closed (false): toolwin.mOpenDATA and its siblings.
  virtual void setBrowserOpen(Browser which, bool open) = 0;
};

inline BrowserHostPort* browserHostPort() { return detail::PortSlot<BrowserHostPort>::installed; }
inline BrowserHostPort* setBrowserHostPort(BrowserHostPort* port) { return detail::installPort(port); }

}  // namespace kw
