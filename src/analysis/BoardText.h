// Program text as the analysis works on it: board bytes, one per board code, lines ended by a
// single LF, with the map back to the positions of the editor's text.
#pragma once

#include "analysis/PositionMap.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace RegModule {

struct BoardText {
  QByteArray bytes;
  PositionMap map;  // byte positions to positions in the text that was converted
};

// Converts Unicode text to board bytes the way the character set does (full-width folded,
// voiced kana as letter and mark, characters without a board code dropped, CR LF and CR as LF),
// recording where each byte came from.
BoardText toBoardText(QStringView text);

// Board bytes back to Unicode text (string literals and comments of the token list).
QString boardToUnicode(const QByteArray& bytes);

}  // namespace RegModule
