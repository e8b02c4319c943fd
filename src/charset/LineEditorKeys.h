// What the board's line editor does with each code typed to it, and the longest line it runs:
// one table for Orvane_App's screen, which acts on the codes, and for the desktop's senders,
// which type a program only when every line of it goes in as the board keeps it.
//
// Plain C++ without exceptions, run-time types or heap.
#pragma once

#include <cstdint>

namespace ov {

// The longest logical line the line editor runs; a longer one is refused ("Too long").
inline constexpr int kLineMax = 200;
// Whether a logical line of length characters is too long for the line editor to run.
inline constexpr bool lineTooLong(long long length) { return length > kLineMax; }
// The spaces a typed tab puts on the screen, so the line editor never reads a tab.
inline constexpr int kTabSpaces = 2;

// The control codes the screen acts on, printed or typed, outside an escape sequence: cursor
// moves, deletions, clearing, line feed, tab, splitting a line and the mode switches. Every other
// code (code 21 and CR aside, which the screen takes before it asks) is a character of its cell.
constexpr bool screenActsOn(std::uint8_t c) {
  switch (c) {
    case 8: case 9: case 10: case 12: case 14: case 15: case 16: case 17: case 18: case 19:
    case 20: case 23: case 24: case 28: case 29: case 30: case 31: case 127: return true;
    default: return false;
  }
}

// What a code typed to the line editor does to the line being typed.
enum class TypedKey : std::uint8_t {
  Character,  // stored in the line as it stands
  Tab,        // kTabSpaces spaces in its place
  LineEnd,    // 10, and 13, which the keyboard reads as 10: the line ends there and runs
  Empty,      // 0: stored as an empty cell, where the line read back ends
  Escape,     // 27: never reaches the screen; it raises the break flag
  Edit,       // every other code the screen acts on, and 21, which starts a cursor sequence
};

constexpr TypedKey typedKey(std::uint8_t c) {
  switch (c) {
    case 0: return TypedKey::Empty;
    case 9: return TypedKey::Tab;
    case 10:
    case 13: return TypedKey::LineEnd;
    case 21: return TypedKey::Edit;
    case 27: return TypedKey::Escape;
    default: return screenActsOn(c) ? TypedKey::Edit : TypedKey::Character;
  }
}

}  // namespace ov
