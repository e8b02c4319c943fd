// Applying the colouring rules to a QTextDocument through its block layouts.
#include "analysis/SyntaxColorDocument.h"

#include "analysis/BoardText.h"
#include "analysis/SyntaxColorCore.h"

#include <QColor>
#include <QHash>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>

namespace RegModule {
namespace {

using Formats = QList<QTextLayout::FormatRange>;

// The block holding the first non-blank character at or after pos (the last block if none).
QTextBlock blockOfNextNonBlank(const QTextDocument* doc, qsizetype pos) {
  QTextBlock block = doc->findBlock(int(pos));
  // The offset counts only in the block holding pos; later blocks are read from their first
  // character. A blank rest of the text ends the search at the last block.
  qsizetype offset = pos - block.position();
  for (;;) {
    const QString text = block.text();
    for (qsizetype i = std::max<qsizetype>(offset, 0); i < text.size(); ++i)
      if (!text[i].isSpace()) return block;
    const QTextBlock next = block.next();
    if (!next.isValid()) return block;
    block = next;
    offset = 0;
  }
}

// One line feed stands for each block boundary, so index i of the result is document position
// first.position() + i. The line separator swap is also one character for one, which keeps that
// sum true for the caller's position mapping.
QString textOfBlocks(QTextBlock first, const QTextBlock& last) {
  QString text;
  for (QTextBlock b = first; b.isValid(); b = b.next()) {
    text += b.text();
    if (b == last) break;
    text += QLatin1Char('\n');
  }
  // A line break inside a block ends a line for the rules, as it does on screen.
  text.replace(QChar::LineSeparator, QLatin1Char('\n'));
  return text;
}

// Removes the parts of formats inside [from, to).
void dropSpan(Formats& formats, int from, int to) {
  if (from >= to) return;
  Formats kept;
  kept.reserve(formats.size() + 1);
  for (const QTextLayout::FormatRange& f : formats) {
    const int fEnd = f.start + f.length;
    if (fEnd <= from || f.start >= to) {
      kept.append(f);
      continue;
    }
    // A format reaching over both edges leaves two pieces: one covering 2 to 10 with 4 to 6
    // dropped becomes 2 to 4 and 6 to 10.
    if (f.start < from) kept.append({f.start, from - f.start, f.format});
    if (fEnd > to) kept.append({to, fEnd - to, f.format});
  }
  formats.swap(kept);
}

// Document positions with to exclusive, unlike ColourRun, which holds a byte position and a
// length.
struct CharRun {
  qsizetype from;
  qsizetype to;
  SyntaxColor colour;
};

void applyRuns(QTextDocument* doc, const std::vector<CharRun>& runs, qsizetype start,
               qsizetype end) {
  // The runs come sorted and without overlaps, so the last one reaches furthest. Blocks past end
  // are visited only when a match painted whole runs into them.
  const qsizetype spanEnd = runs.empty() ? end : std::max(end, runs.back().to);
  QHash<SyntaxColor, QTextCharFormat> formatOf;
  auto run = runs.begin();
  for (QTextBlock block = doc->findBlock(int(start));
       block.isValid() && block.position() < spanEnd; block = block.next()) {
    const qsizetype bFrom = block.position();
    const qsizetype bTo = bFrom + block.length();
    QTextLayout* layout = block.layout();
    Formats formats = layout->formats();
    // Cuts a document position to this block and makes it block-relative. With a block from 10 to
    // 20, a run from 15 to 25 gives 5 to 10 here and its rest from 0 in the next block.
    auto local = [&](qsizetype pos) { return int(std::clamp(pos, bFrom, bTo) - bFrom); };
    dropSpan(formats, local(start), local(end));
    while (run != runs.end() && run->to <= bFrom) ++run;
    // Walks with a copy, because a run crossing into the next block must still be found from
    // there.
    for (auto r = run; r != runs.end() && r->from < bTo; ++r) {
      const int from = local(r->from);
      const int to = local(r->to);
      if (r->to > end) dropSpan(formats, from, to);  // painted past the range: replace what is there
      auto f = formatOf.find(r->colour);
      if (f == formatOf.end()) {
        QTextCharFormat format;
        format.setForeground(QColor::fromRgb(QRgb(r->colour)));
        f = formatOf.insert(r->colour, format);
      }
      formats.append({from, to - from, *f});
    }
    // Surviving old formats stand before the new ones in the list wherever they lie in the block,
    // so position order has to be restored.
    std::sort(formats.begin(), formats.end(),
              [](const auto& a, const auto& b) { return a.start < b.start; });
    layout->setFormats(formats);
  }
  // Changing a layout's formats does not by itself make the document lay out and redraw the
  // stretch.
  doc->markContentsDirty(int(start), int(spanEnd - start));
}

}  // namespace

void SyntaxColorDocument(qint64 dialect, QTextDocument* document, SyntaxColor textColour,
                         qint64 start, qint64 end) {
  if (!document || dialect < 1 || dialect > 3) return;
  // characterCount includes the final paragraph separator, so an empty document gives 0 here.
  const qsizetype n = document->characterCount() - 1;
  if (n <= 0) return;
  start = std::max<qint64>(start, 0);
  if (end < 0 || end > n) end = n;
  if (end <= start) return;

  // Convert only the lines a search must see (see searchWindow), with at least
  // kLookBehindReach bytes before start unless the text begins sooner.
  QTextBlock first = document->findBlock(int(std::max<qint64>(0, start - kLookBehindReach)));
  const QTextBlock last = blockOfNextNonBlank(document, end);
  BoardText board;
  qsizetype byteStart = 0;
  // The reach is measured in bytes, which are known only after conversion, so the text is
  // converted again with one more block in front until enough bytes precede start.
  for (;;) {
    board = toBoardText(textOfBlocks(first, last));
    byteStart = board.map.byteAt(start - first.position());
    if (byteStart >= kLookBehindReach || !first.previous().isValid()) break;
    first = first.previous();
  }
  // Read after the loop, which may have moved first back; byte offsets map to characters relative
  // to this position.
  const qsizetype base = first.position();
  const qsizetype byteEnd = board.map.byteAt(end - base);

  std::vector<CharRun> runs;
  for (const ColourRun& r :
       colourRuns(int(dialect), board.bytes, textColour == 0xFFFFFF, byteStart, byteEnd))
    runs.push_back({base + board.map.charAt(r.pos), base + board.map.charEnd(r.pos + r.length),
                    r.colour});
  // Also needed with no runs, since the old colours in the range must still be dropped.
  applyRuns(document, runs, start, end);
}

}  // namespace RegModule
