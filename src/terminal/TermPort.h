// The terminal as the other folders reach it: installs the port of platform/TermSendPort.h.
#pragma once

class QObject;

namespace terminal {

// A new editor for machine kind from the installed file dispatcher, as an object (the import
// finds its ListingEditor in it); nullptr without a dispatcher.
QObject* newEditor(int kind);

// Installs the terminal port (once; the window itself is made on first use).
void installPort();

}  // namespace terminal
