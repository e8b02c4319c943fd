// Program text as the analysis works on it: board bytes, one per board code, lines ended by a
// single LF, with the map back to the positions of the editor's text.
#pragma once

#include "analysis/PositionMap.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>

namespace RegModule {

struct BoardText {
  QByteArray bytes;
  PositionMap map;  // byte positions to positions in the text that was converted
  // Positions of the bytes 10 and 13 that are characters within a line (the offset forms of the
  // text), not its line ends (OVFDModule::isLineEnd).
  QList<qsizetype> inLineBreaks;
  // The bytes as the colouring rules read them: Latin-1, with each byte of inLineBreaks in its
  // offset form, so no rule takes it for a line end.
  QString ruleText() const;
};

// Converts Unicode text to board bytes the way the character set does (full-width folded,
// voiced kana as letter and mark, characters without a board code dropped, CR LF and CR as LF),
// recording where each byte came from and which of the bytes 10 and 13 stand within a line.
BoardText toBoardText(QStringView text);

// Board bytes back to Unicode text (string literals and comments of the token list).
QString boardToUnicode(const QByteArray& bytes);

}  // namespace RegModule
