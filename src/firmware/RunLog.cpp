// Appending to a writer's log in bounded lines.
#include "firmware/RunLog.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace firmware {

QString inPieces(const QString& text, qsizetype tail, qsizetype piece) {
  QString out;
  out.reserve(text.size() + text.size() / piece + 1);
  qsizetype line = std::min(tail, piece);
  qsizetype from = 0;
  while (from < text.size()) {
    const qsizetype end = text.indexOf(u'\n', from);
    const qsizetype stop = end < 0 ? text.size() : end;
    while (stop - from > piece - line) {
      const qsizetype take = piece - line;
      out += QStringView(text).mid(from, take);
      out += u'\n';
      from += take;
      line = 0;
    }
    out += QStringView(text).mid(from, stop - from);
    line += stop - from;
    from = stop;
    if (end >= 0) {
      out += u'\n';
      line = 0;
      from = end + 1;
    }
  }
  return out;
}

void appendToLog(QPlainTextEdit* log, const QString& text) {
  if (text.isEmpty()) return;
  QTextDocument* doc = log->document();
  // The history of every insert and trim would hold all the text that ever came.
  if (doc->isUndoRedoEnabled()) doc->setUndoRedoEnabled(false);
  QTextCursor end(doc);
  end.movePosition(QTextCursor::End);
  end.insertText(inPieces(text, doc->lastBlock().length() - 1));
  if (const qsizetype length = doc->characterCount() - 1; length > kLogLimit) {
    // Cut at the start of a line, so the first line shown is whole.
    QTextBlock first = doc->findBlock(int(length - kLogKeep));
    if (first.position() < length - kLogKeep && first.next().isValid()) first = first.next();
    QTextCursor cut(doc);
    cut.setPosition(first.position(), QTextCursor::KeepAnchor);
    cut.removeSelectedText();
  }
  log->verticalScrollBar()->setValue(log->verticalScrollBar()->maximum());
}

}  // namespace firmware
