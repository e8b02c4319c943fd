// The board's memory as a loader meets it: what each address holds, and which of the bytes a
// loader puts there the board still holds when the code is called. Plain C++.
#pragma once

#include <string>
#include <vector>

namespace handasm {

// What the board does with bytes put into an area of its memory.
enum class AreaUse {
  Kept,        // they stay until a program changes them
  ReadOnly,    // the built-in font: a write changes nothing
  Screen,      // the board's next output overwrites them
  Program,     // program memory: they stay past the program lines and their end mark
  LineEditor,  // the line editor's buffer: the next typed line overwrites them
};

struct MemoryArea {
  long long first;  // board addresses, both included
  long long last;
  AreaUse use;
};

// The board's memory, in address order: the font below the RAM, the RAM from #700 to #117F.
// Nothing answers past #117F.
inline constexpr MemoryArea kBoardMemory[] = {
    {0x0000, 0x06FF, AreaUse::ReadOnly},    // built-in font, characters 0-223
    {0x0700, 0x07FF, AreaUse::Kept},        // user-definable characters 224-255
    {0x0800, 0x08FF, AreaUse::Kept},        // the array [0]-[101], then A-Z
    {0x0900, 0x0BFF, AreaUse::Screen},      // 32 x 24 screen cells
    {0x0C00, 0x1001, AreaUse::Program},     // program lines and the end mark of a full program
    {0x1002, 0x1081, AreaUse::Kept},        // work area
    {0x1082, 0x114A, AreaUse::LineEditor},  // the typed line: 200 characters and its end
    {0x114B, 0x117F, AreaUse::Kept},        // work area
};
inline constexpr long long kMemoryEnd = 0x1180;  // the first address past the RAM
inline constexpr long long kArray = 0x800;       // element [0]; [i] at kArray + 2 i
inline constexpr long long kArrayElements = 102;  // [0]-[101]
inline constexpr long long kVariableA = 0x8CC;   // A; B at #8CE, ..., Z at #8FE
inline constexpr long long kProgram = 0xC00;     // the first program line

// What a loader itself uses while it runs: its program lines from #C00 on with the two-byte end
// mark behind them, its variables and the array elements it keeps strings in.
struct LoaderSelf {
  long long programBytes = 0;
  std::string variables;    // letters A-Z
  long long firstElement = 0;  // array elements [firstElement]-[lastElement]; none when last < first
  long long lastElement = -1;
};

// One run of values a loader line stores: bytes from an address on (POKE), or 16-bit words from
// an array element on (LET), which the board stores only within the array.
struct Landing {
  bool array = false;
  long long first = 0;  // address, or element index
  long long count = 0;  // bytes, or words
};

// The warnings for values that do not stay where a loader puts them, one line per run of places
// lost for the same reason, naming the run ("#1180-#1197", "[102]-[119]"). what names the loader
// ("The BASIC loader"); empty when every value stays.
std::string landingWarnings(const std::vector<Landing>& landings, const LoaderSelf& self, const std::string& what);

}  // namespace handasm
