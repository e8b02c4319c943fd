// The subsystems that implement a port install it here, once, at start-up: the terminal
// (kw::setTermSendPort), the file dispatcher (kw::setFileDispatchPort), the viewers
// (kw::gViewerPorts), the single-instance windows (kw::gWindowPorts), the machine-code converter
// (kw::gB2PWinPort) and the tile language (kw::gSetTovLangHook). Until a subsystem adds its line,
// its menu items and buttons stay disabled.
#include "app/StartUp.h"

#include "app/FileDispatcher.h"

namespace StartUp {

void installSubsystemPorts() {
  // A dispatcher installed before start-up (a test's stand-in) stays.
  if (!kw::fileDispatchPort()) kw::setFileDispatchPort(&FileDispatcher::instance());
}

}  // namespace StartUp
