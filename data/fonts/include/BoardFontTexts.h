// The eight built-in character-font texts, byte for byte as in data/fonts, each with the
// display-font family it belongs to. Made at build time; plain C++ (library kw_board_font_texts).
#pragma once

#include <span>
#include <string_view>

namespace BoardFontTexts {

struct Entry {
  std::string_view family;  // e.g. "Orvane-for-Display 1.4"
  std::string_view text;    // 2,048 lines, no line end after the last
};

// In the order 1.4, 1.2, MN 1.2, VI 1.2, the two unversioned Orvane families, Fennick, Tovrik.
std::span<const Entry> all();

}  // namespace BoardFontTexts
