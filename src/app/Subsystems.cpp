// The subsystems that implement a port install it here, once, at start-up: the terminal
// (kw::setTermSendPort), the file dispatcher (kw::setFileDispatchPort), the viewers
// (kw::gViewerPorts), the single-instance windows (kw::gWindowPorts), the machine-code converter
// (kw::gB2PWinPort) and the tile language (kw::gSetTovLangHook). Until a subsystem adds its line,
// its menu items and buttons stay disabled (the launcher table, Launchers.h, says which).
//
// Adding a window: its folder (src/<folder> with its CMakeLists.txt; src/app links every built
// folder by itself), one install line below, and a row in Launchers.cpp only when no existing
// row launches it yet.
#include "app/StartUp.h"

#include "terminal/TermPort.h"

namespace StartUp {

void installSubsystemPorts() {
  terminal::installPort();
}

}  // namespace StartUp
