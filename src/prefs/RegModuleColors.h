// The syntax colour pairs of the editors and their fixed light defaults. Header-only and free of
// any library, so the colouring rules and the preferences share one definition without linking
// each other.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

namespace RegModule {

// An opaque 24-bit colour 0xRRGGBB.
using SyntaxColor = std::uint32_t;
// Element 0: colour on a light editor background; element 1: on a dark one.
using ColorPair = std::array<SyntaxColor, 2>;

// Token types that carry a colour, by their code.
enum SyntaxToken : int {
  kTokLINE = 0,
  kTokDEC = 1,
  kTokBIN = 2,
  kTokHEX = 3,
  kTokSTRING = 4,
  kTokREM = 5,
  kTokVAR = 6,
  kTokARRAY = 7,
  kTokLOOP = 8,
  kTokCOMP = 9,
  kTokJUMP = 10,
  kTokOPCODE = 11,
};

// The fixed default colour of a token type on a light background; black for 14 and any value
// outside the table.
constexpr SyntaxColor GetForeSyntaxColor(int tokenType) {
  constexpr SyntaxColor table[16] = {
      0x888800,  // 0 LINE
      0x326598,  // 1 DEC
      0xAAAA00,  // 2 BIN
      0x00AAAA,  // 3 HEX
      0x6500FE,  // 4 STRING
      0x7F0000,  // 5 REM
      0xFF0000,  // 6 VAR
      0xFF8000,  // 7 ARRAY
      0x00A000,  // 8 LOOP
      0x4359FE,  // 9 COMP
      0xCC00CC,  // 10 JUMP
      0x0080FE,  // 11 OPCODE
      0xF0F0F0,  // 12
      0xFAFAFA,  // 13
      0x000000,  // 14
      0xCD6906,  // 15
  };
  return (tokenType >= 0 && tokenType < 16) ? table[tokenType] : 0x000000;
}

// One pair per token type; both entries black until the preferences fill them.
inline ColorPair gNumcolor{};     // DEC and labels
inline ColorPair gVarcolor{};     // VAR
inline ColorPair gLinecolor{};    // LINE
inline ColorPair gArraycolor{};   // ARRAY
inline ColorPair gStringcolor{};  // STRING
inline ColorPair gRemcolor{};     // REM
inline ColorPair gHexcolor{};     // HEX
inline ColorPair gBincolor{};     // BIN
inline ColorPair gCompcolor{};    // COMP
inline ColorPair gLoopcolor{};    // LOOP
inline ColorPair gJumpcolor{};    // JUMP
inline ColorPair gOpcolor{};      // OPCODE

// Rebuilds the colouring rules from the pairs. The colouring module installs it at start-up;
// the preferences call it (when set) every time they derive the dark colours.
inline std::function<void()> gMakeSyntaxColorHook;

}  // namespace RegModule
