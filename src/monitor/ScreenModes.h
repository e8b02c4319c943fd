// The thirteen screen modes of the boards the monitor mirrors, one row each. The captions are
// the mode popup's rows byte for byte, trailing blanks included; the short captions are what the
// popup shows of the chosen mode where the window is too narrow for the whole caption.
#pragma once

#include <array>
#include <cstdint>

namespace monitor {

struct ScreenMode {
  const char* caption;
  int columns, rows;
  bool lightGlyphs;       // mFontBW: light glyphs on the background colour
  std::uint32_t back;     // mBackColor, 0xRRGGBB
  bool scrolls;           // mShift: false for the character LCDs, which overwrite their last row
  const char* shortCaption;
};

inline constexpr std::uint32_t kLcdGreen = 0x6D8550;

inline constexpr std::array<ScreenMode, 13> kScreenModes = {{
    {"32x24 (Standard Size / VIDEO1)",        32, 24, true,  0x000000,  true, "32x24"},
    {"32x24 inverted (VIDEO2)",               32, 24, false, 0xFFFFFF,  true, "32x24 inv."},
    {"20x15 (SPI mobile big LCD)",            20, 15, true,  0x000000,  true, "20x15"},
    {"20x4 (I2C Charcter LCD test) ",         20,  4, true,  0x000000,  false, "20x4 LCD"},
    {"16x12 (Big Charcter firm / VIDEO3) ",   16, 12, true,  0x000000,  true, "16x12"},
    {"16x12 inverted (VIDEO4) ",              16, 12, false, 0xFFFFFF,  true, "16x12 inv."},
    {"16x6 (SPI mobile small LCD) ",          16,  6, false, kLcdGreen, true, "16x6"},
    {"16x2 (I2C Charcter LCD test)  ",        16,  2, false, kLcdGreen, false, "16x2 LCD"},
    {"8x6 (VIDEO5) ",                          8,  6, true,  0x000000,  true, "8x6"},
    {"8x6 inverted (VIDEO6) ",                 8,  6, false, 0xFFFFFF,  true, "8x6 inv."},
    {"8x2 (I2C Charcter LCD test) ",           8,  2, false, kLcdGreen, false, "8x2 LCD"},
    {"4x3 (VIDEO7) ",                          4,  3, true,  0x000000,  true, "4x3"},
    {"4x3 inverted (VIDEO8) ",                 4,  3, false, 0xFFFFFF,  true, "4x3 inv."},
}};

}  // namespace monitor
