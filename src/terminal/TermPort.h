// The terminal as the other folders reach it: installs the port of platform/TermSendPort.h.
#pragma once

namespace terminal {

// Installs the terminal port (once; the window itself is made on first use).
void installPort();

}  // namespace terminal
