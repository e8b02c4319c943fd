// Line ends and control pairs of the text on the serial line.
#include "platform/WireText.h"

namespace kw {

namespace {

template <class Text, class Unit>
Text rewriteLineEnds(const Text& in, const Text& lineEnd, bool* pendingCR) {
  const bool carried = pendingCR && *pendingCR;
  const qsizetype n = in.size();
  if (pendingCR) *pendingCR = n > 0 ? in[n - 1] == Unit(u'\r') : *pendingCR;
  // Most pieces hold no CR, and an LF-only rule leaves their LFs as they are: no copy then.
  const bool leadingLf = carried && n > 0 && in[0] == Unit(u'\n');
  if (!leadingLf && !in.contains(Unit(u'\r')) && (lineEnd == Text(1, Unit(u'\n')) || !in.contains(Unit(u'\n'))))
    return in;
  Text out;
  out.reserve(n + n / 8 + lineEnd.size());
  for (qsizetype i = leadingLf ? 1 : 0; i < n; ++i) {
    const auto c = in[i];
    if (c == Unit(u'\r') || c == Unit(u'\n')) {
      out += lineEnd;
      if (c == Unit(u'\r') && i + 1 < n && in[i + 1] == Unit(u'\n')) ++i;
    } else {
      out += c;
    }
  }
  return out;
}

// Both pairs, removed in this order in one call.
template <class Text, class Unit>
bool removePairs(Text& text) {
  // A capture of a megabyte is checked every second: one fast scan when there is no pair.
  if (!text.contains(Unit(0x15)) && !text.contains(Unit(0x13))) return false;
  const qsizetype before = text.size();
  const Unit cursor[] = {Unit(0x15), Unit(0x1E)};
  const Unit clear[] = {Unit(0x13), Unit(0x0C)};
  text.replace(Text(cursor, 2), Text());
  text.replace(Text(clear, 2), Text());
  return text.size() != before;
}

}  // namespace

QByteArray withLineEnds(const QByteArray& bytes, const QByteArray& lineEnd, bool* pendingCR) {
  return rewriteLineEnds<QByteArray, char>(bytes, lineEnd, pendingCR);
}

QString withLineEnds(const QString& text, const QString& lineEnd) {
  return rewriteLineEnds<QString, QChar>(text, lineEnd, nullptr);
}

bool removeControlPairs(QByteArray& bytes) { return removePairs<QByteArray, char>(bytes); }

QString withoutControlPairs(const QString& text) {
  QString out = text;
  removePairs<QString, QChar>(out);
  return out;
}

}  // namespace kw
