// Letter case as the board knows it: only the ASCII letters A-Z and a-z come in two cases. Every
// other character matches only itself, the display forms of the board's kana and graphic codes
// (U+0100 + code) among them, even where Unicode pairs two of them as upper and lower case
// (U+01B3 and U+01B4 are two different kana on the board). This is the editor's one comparison
// that ignores letter case: its history, its searches and its token lists all use it.
#pragma once

#include <QChar>
#include <QStringView>

namespace BoardCase {

// Whether a and b are one character, or the same ASCII letter in two cases.
inline bool sameChar(QChar a, QChar b) {
  if (a == b) return true;
  const char16_t x = a.unicode() | 0x20, y = b.unicode() | 0x20;
  return x == y && x >= u'a' && x <= u'z';
}

// Whether a and b have the same length and match character by character.
bool sameText(QStringView a, QStringView b);

// The first index at or after from (a negative from counts as 0) where term occurs in text; -1
// when it occurs nowhere there or term is empty.
qsizetype indexOf(QStringView text, QStringView term, qsizetype from = 0);

}  // namespace BoardCase
