// Application-wide line-end texts and the current target machine. They live here, below every
// subsystem folder, so the formats, the analysis and the windows share one definition; the
// shell's start-up sets them again to the same values.
#pragma once

#include <QString>

namespace AppModule {

inline QString gLF = QStringLiteral("\n");     // line separator of program text everywhere
inline QString gCR = QStringLiteral("\r");     // carriage return of the file formats and the terminal
inline QString gRTR = QStringLiteral("\n");    // line end senders put on the wire; the terminal's choice replaces it
inline QString gEOM = QStringLiteral("\r");    // classic Macintosh line end
inline QString gEOW = QStringLiteral("\r\n");  // Windows line end
inline qint64 gTargetOS = 0;                   // 0 none, 1 Orvane BASIC, 2 Fennick, 3 Tovrik

}  // namespace AppModule
