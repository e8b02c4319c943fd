// Index of the tile-language vocabulary in use. Header-only so the preferences can set it at
// start-up without linking the tile language.
#pragma once

namespace TovLanguage {

// 0 to 5; indexes every word array of the tile language. The preferences loader keeps it in range.
inline int gQLn = 0;

}  // namespace TovLanguage
