// The sixteen token types of the program-text analysis: identifiers, names and marker colours,
// and the lookups from a marker colour back to its type.
#pragma once

#include "prefs/RegModuleColors.h"

#include <QString>

namespace RegModule {

// Types 0-11 are the coloured ones of RegModuleColors.h; these four have fixed rule colours.
inline constexpr int kTokCMD = 12;
inline constexpr int kTokDELIM = 13;
inline constexpr int kTokEOL = 14;
inline constexpr int kTokMBit = 15;
inline constexpr int kTokCount = 16;
inline constexpr int kNoType = 255;  // what GetSyntaxTypeID gives for a colour no type owns

// The name of type id ("N.A." outside 0-15).
QString syntaxTypeName(int id);

// The marker colour with its blue channel raised by one (254 when it is 255). Consecutive matches
// alternate between a marker and this twin, so the tokeniser sees where one token ends.
constexpr SyntaxColor markerTwin(SyntaxColor marker) {
  const SyntaxColor blue = marker & 0xFF;
  return (marker & 0xFFFF00) | (blue == 0xFF ? 0xFE : blue + 1);
}

// The type whose marker colour, or its twin, equals colour; kNoType when none does.
int GetSyntaxTypeID(SyntaxColor colour);

// syntaxTypeName(GetSyntaxTypeID(colour)).
QString GetSyntaxTypeName(SyntaxColor colour);

}  // namespace RegModule
