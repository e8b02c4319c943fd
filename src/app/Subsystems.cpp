// The subsystems that implement a port install it here, once, at start-up: the terminal
// (kw::setTermSendPort), the file dispatcher (kw::setFileDispatchPort), the viewers
// (kw::gViewerPorts), the single-instance windows (kw::gWindowPorts), the machine-code converter
// (kw::gB2PWinPort) and the tile language (kw::gSetTovLangHook). Until a subsystem adds its line,
// its menu items and buttons stay disabled.
#include "app/StartUp.h"

#include "lcd/AqmWin.h"
#include "microbit/MicroBitExport.h"
#include "pcg/FontCharWin.h"
#include "pcg/PCGWin.h"
#include "platform/WindowPorts.h"

namespace StartUp {

void installSubsystemPorts() {
  kw::gWindowPorts.PCGWin = [] { return static_cast<QWidget*>(PCGWin::instance()); };
  kw::gWindowPorts.FontCharWin = [] { return static_cast<QWidget*>(FontCharWin::instance()); };
  kw::gWindowPorts.AqmWin = [] { return static_cast<QWidget*>(AqmWin::instance()); };
  MicroBitExport::install();
}

}  // namespace StartUp
