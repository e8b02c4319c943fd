// Line and column of a position in a text document.
#include "controls/TextPosition.h"

#include <QTextBlock>
#include <QTextDocument>

namespace controls_detail {

TextPosition textPositionAt(const QTextDocument& document, int position) {
  const QTextBlock block = document.findBlock(position);
  if (!block.isValid()) return {1, 1};
  return {position - block.position() + 1, block.blockNumber() + 1};
}

}  // namespace controls_detail
