// The RevIdoz board's 16-colour palette and, for each built-in sprite, the palette index of its
// transparent colour, with the second colour that also counts as transparent. One table shared
// by the picture generator (resources/make_pictures.py draws the sprite sheet and the palette
// strip from it) and by the graphics-board model. Keep one row per line in this form: the
// generator reads the rows.
#pragma once

#include <array>
#include <cstdint>

namespace RevIdozTables {

struct Rgb {
  std::uint8_t r, g, b;
};

// pcpal: the board palette, index 0-15.
inline constexpr std::array<Rgb, 16> kPalette = {{
    {0, 0, 0},        // 0 black
    {255, 255, 255},  // 1 white
    {227, 27, 41},    // 2 red
    {255, 104, 139},  // 3 pink
    {242, 126, 48},   // 4 orange
    {255, 203, 61},   // 5 yellow
    {255, 222, 169},  // 6 light brown
    {107, 74, 43},    // 7 brown
    {145, 202, 24},   // 8 light green
    {28, 77, 55},     // 9 green
    {67, 175, 215},   // 10 sky blue
    {38, 74, 208},    // 11 blue
    {26, 36, 102},    // 12 dark blue
    {99, 55, 187},    // 13 blue purple
    {178, 63, 171},   // 14 red-purple
    {204, 204, 204},  // 15 gray
}};

// The second transparent colour of each transparent palette index (black for the others).
inline constexpr std::array<Rgb, 16> kSecondTransparent = {{
    {0, 0, 0},        // 0
    {255, 255, 255},  // 1
    {0, 0, 0},        // 2
    {0, 0, 0},        // 3
    {0, 0, 0},        // 4
    {0, 0, 0},        // 5
    {0, 0, 0},        // 6
    {0, 0, 0},        // 7
    {129, 195, 20},   // 8
    {23, 61, 42},     // 9
    {56, 159, 206},   // 10
    {28, 48, 197},    // 11
    {0, 0, 0},        // 12
    {0, 0, 0},        // 13
    {0, 0, 0},        // 14
    {193, 193, 193},  // 15
}};

// pcsprtc: sprites first-last (inclusive) whose transparent colour is palette index `index`.
// Every sprite 0-175 stands in exactly one row.
struct SpriteRange {
  int first, last, index;
};

inline constexpr SpriteRange kTransparentRanges[] = {
    {0, 13, 1},      {14, 22, 8},     {23, 25, 0},     {26, 27, 10},    {28, 29, 0},
    {30, 30, 15},    {31, 31, 0},     {32, 32, 15},    {33, 33, 0},     {34, 34, 15},
    {35, 44, 0},     {45, 46, 10},    {47, 49, 11},    {50, 59, 0},     {60, 61, 9},
    {62, 62, 15},    {63, 66, 0},     {67, 67, 8},     {68, 69, 0},     {70, 70, 15},
    {71, 75, 0},     {76, 77, 1},     {78, 78, 0},     {79, 80, 1},     {81, 91, 0},
    {92, 92, 1},     {93, 111, 0},    {112, 119, 15},  {120, 122, 0},   {123, 127, 1},
    {128, 175, 15},
};

inline constexpr int kBuiltInSprites = 176;

// The transparent palette index of built-in sprite n (0 for numbers outside 0-175).
constexpr int transparentIndex(int n) {
  for (const SpriteRange& r : kTransparentRanges)
    if (n >= r.first && n <= r.last) return r.index;
  return 0;
}

}  // namespace RevIdozTables
