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

// A stretch of a loader's steps that read one of its own places to find what or where they
// write. A loader writes one byte per step, in order: step 0 puts the first byte it loads.
struct Reading {
  long long from = 0;  // steps, both included
  long long to = -1;
  // The loader sets the place afresh just before step from: a change made before that step does
  // not reach these steps.
  bool setAtFrom = false;
};

// A place of its own that a loader uses while it runs: one of its variables, or an array element
// it keeps where its letters are in. Two bytes from address on.
struct OwnPlace {
  long long address = 0;
  // The loader sets the whole place afresh after each step up to this one: a byte put on it by
  // such a step does not stay (-1: never while it loads).
  long long setThrough = -1;
  // The loader moves it on (A=A+2, NEXT) after each step up to this one: that changes its low
  // byte, and its high byte only when the low one carries over, which depends on the values.
  long long movedThrough = -1;
  std::vector<Reading> readings;
  // What the readings find: where to write (a loop's counter or limit: a change sends the writing
  // anywhere, over the bytes already put too), or only what to write next (a change makes the
  // later bytes of the stretch wrong).
  bool where = false;
};

// What a loader itself uses while it runs: its program lines from #C00 on with the two-byte end
// mark behind them, and its own places.
struct LoaderSelf {
  long long programBytes = 0;
  std::vector<OwnPlace> places;
};

// One run of values a loader line stores: bytes from an address on (POKE), or 16-bit words from
// an array element on (LET), which the board stores only within the array.
struct Landing {
  bool array = false;
  long long first = 0;  // address, or element index
  long long count = 0;  // bytes, or words
};

// The warnings for values that do not stay where a loader puts them, one line per run of places
// lost for the same reason, naming the run ("#1180-#1197", "[102]-[119]"). A byte put on one of
// the loader's own places is lost when the loader writes the place again; a change of a place
// that tells it what to write makes the later bytes that read it wrong, and a change of one that
// tells it where to write leaves none of its bytes to rely on. what names the loader ("The BASIC
// loader"); empty when every value stays.
std::string landingWarnings(const std::vector<Landing>& landings, const LoaderSelf& self, const std::string& what);

// The places of landings where the board holds nothing at all: bytes past the end of its memory
// or in its built-in font, words past the end of its array. One text per run of places lost for
// the same reason, as the warnings word it ("bytes at #1180-#1197, past the end of the board's
// memory (#117F): they are lost"); none when the board has every place.
std::vector<std::string> unheldPlaces(const std::vector<Landing>& landings);

// The first address a loader's bytes can be held at: the first past the built-in font.
long long firstWritable();

}  // namespace handasm
