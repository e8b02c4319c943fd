// Index of the tile-language vocabulary in use, and how box 0 is written in BASIC text.
// Header-only so the preferences and the side panel can set them without linking the tile
// language.
#pragma once

#include <QString>

namespace TovLanguage {

// 0 to 5; indexes every word array of the tile language. The preferences loader keeps it in range.
inline int gQLn = 0;

}  // namespace TovLanguage

namespace TovModule {

// How box 0 is written when tile commands become BASIC text: "#" or "[0]". Every tile pad that
// opens sets it back to "[0]".
inline QString gTovBoxZero = QStringLiteral("[0]");

}  // namespace TovModule
