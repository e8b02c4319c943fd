// Web emulator windows as the folders below them see them: the shell's file dispatcher, the
// tool window's web menu and the editor's web button make windows through this port and fill
// them. The web-emulator folder implements it and installs it at start-up; until then
// webEmulatorPort() is nullptr and those commands stay disabled.
#pragma once

#include "platform/PortSlot.h"

#include <QString>

class QWidget;

namespace kw {

// One web emulator window. Callers hold it as a QPointer to widget() and get this interface
// back by dynamic_cast, since the user may close (and so delete) the window at any time.
class WebEmulatorWindow {
public:
  virtual ~WebEmulatorWindow() = default;
  virtual QWidget* widget() = 0;
  // mRAZarPrg: the program link now shown.
  virtual void setProgramLink(const QString& link) = 0;
  // mRAZarURL: the emulator base the window works on.
  virtual void setEmulatorBase(const QString& base) = 0;
  // Loads an address into the page and redraws the view.
  virtual void loadAddress(const QString& address) = 0;
  // Shows the window in front.
  virtual void showWindow() = 0;
  // mEdWin and mEdWinBool: the editor linked to the window (a QWidget implementing
  // ListingEditor), and whether the link is live.
  virtual void linkEditor(QWidget* editor) = 0;
  virtual void setEditorLinkLive(bool live) = 0;
  // DoOpenRAZar: the file becomes the window's program link.
  virtual void openFile(const QString& path) = 0;
};

class WebEmulatorPort {
public:
  virtual ~WebEmulatorPort() = default;
  // A new window, visible, with no page loaded yet.
  virtual WebEmulatorWindow* newWindow() = 0;
};

inline WebEmulatorPort* webEmulatorPort() { return detail::PortSlot<WebEmulatorPort>::installed; }
inline WebEmulatorPort* setWebEmulatorPort(WebEmulatorPort* port) { return detail::installPort(port); }

}  // namespace kw
