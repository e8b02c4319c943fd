// Builds a TrueType display font in memory from a character-font text, so every board code can
// be shown with the board's own glyph: code c at U+0100 + c, and the ASCII codes also at
// U+0020-U+007F. Plain C++ without Qt.
//
// Geometry: 1,024 units per em and a dot of 128 units, so the font draws one dot per pixel at
// 8 pixels per em. Row r of a glyph lies wholly above the baseline, from (8 - r) x 128 down to
// (7 - r) x 128 (ascent 1,024, descent 0): a viewer that puts the baseline at the bottom of an
// 8-pixel cell sees the glyph exactly in the cell. Every glyph advances 1,024 (fixed pitch);
// each horizontal run of ink is one rectangle contour. Glyph 0 is an empty .notdef and glyph
// 1 + c is code c.
#pragma once

#include "charset/FontText.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace CharModule {

// The font file's bytes. family (UTF-8) names the font; the PostScript name is made from it.
std::vector<std::uint8_t> buildDisplayFont(const FontRows& rows, std::string_view family);

// The same from a character-font text, read by the reading rules of readFontText.
std::vector<std::uint8_t> buildDisplayFont(std::string_view fontText, std::string_view family);

}  // namespace CharModule
