// Line and column of a position in a text document, as the listing field reports its caret.
// No widget code.
#pragma once

#include <QtGlobal>

class QTextDocument;

namespace controls_detail {

struct TextPosition {
  qint64 column = 0;  // from 1
  qint64 line = 0;    // from 1; a line wrapped on screen counts once
};

// Found by a tree search over the document's lines, so it costs the same anywhere in a long
// listing.
TextPosition textPositionAt(const QTextDocument& document, int position);

}  // namespace controls_detail
