// The character-font text: the board font as 2,048 decimal lines, eight per board code, top
// row first, bit 7 the leftmost dot. This is the one reader of that text; the glyph pictures,
// the display-font builder and the simulator's built-in font all go through it. Plain C++: the
// data-only targets and the font builder use it without Qt.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace CharModule {

inline constexpr int kFontRows = 2048;  // 256 codes x 8 rows

// Row r of code c is element 8c + r.
using FontRows = std::array<std::uint8_t, kFontRows>;

// The row value of one line: leading blanks, then an optional sign and decimal digits; a
// fraction or anything else after the digits is ignored, and a line without digits reads 0.
// The value is kept modulo 256 digit by digit (so no line can overflow), and a negative value
// counts in two's complement ("-1" gives 255, "300" gives 44, "1e3" gives 1, "0x10" gives 0).
std::uint8_t fontLineValue(std::string_view line);

// Reads a whole text: CR LF, CR and LF all end a line; missing lines read 0 and lines after
// the 2,048th are ignored. No text is ever rejected. A first line that says RUN alone (in any
// case, blanks around it) is no row: character dumps used to be saved with the board's echo of
// the command that printed them, and read as rows they would put every glyph one row low. The
// board's closing OK of such a dump stands after the 2,048th value, where no line counts.
FontRows readFontText(std::string_view text);

}  // namespace CharModule
