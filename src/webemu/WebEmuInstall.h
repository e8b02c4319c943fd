// Start-up of the web emulator: the port through which the shell and the editors make windows,
// and the dispatcher's road for files that open in a new window.
#pragma once

#include <QString>

namespace webemu {

// Installs the web emulator port.
void install();
// A new window on emulator base 0 holding the file, shown (the dispatcher's web route); none
// when the file is refused.
void openInNewWindow(const QString& path);

}  // namespace webemu
