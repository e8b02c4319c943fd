// Line ends and control pairs of the text on the serial line.
#include "platform/WireText.h"

#include <type_traits>
#include <utility>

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

template <class Unit>
int code(Unit u) {
  if constexpr (std::is_same_v<Unit, QChar>)
    return u.unicode();
  else
    return int(uchar(u));
}
// The pairs' bytes, and what opens the pair a closing byte ends.
constexpr int kCursor = 0x15, kCursorEnd = 0x1E, kClear = 0x13, kClearEnd = 0x0C;
constexpr bool opens(int c) { return c == kCursor || c == kClear; }
constexpr int openerOf(int c) { return c == kCursorEnd ? kCursor : c == kClearEnd ? kClear : -1; }

// Appends in to out, each closing byte that meets its opening byte at the end of out taking
// that byte away instead.
template <class Text, class Unit>
void appendWithoutPairs(const Text& in, Text& out) {
  out.reserve(out.size() + in.size());
  for (const Unit u : in) {
    const int opener = openerOf(code(u));
    if (opener >= 0 && !out.isEmpty() && code(out.back()) == opener) {
      out.chop(1);
      continue;
    }
    out += u;
  }
}

template <class Text, class Unit>
bool hasOpener(const Text& text) {
  return text.contains(Unit(kCursor)) || text.contains(Unit(kClear));
}

template <class Text, class Unit>
bool removePairs(Text& text) {
  // A capture of a megabyte is checked every second: one fast scan when there is no pair.
  if (!hasOpener<Text, Unit>(text)) return false;
  Text out;
  appendWithoutPairs<Text, Unit>(text, out);
  if (out.size() == text.size()) return false;
  text = std::move(out);
  return true;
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

QByteArray ControlPairReader::read(const QByteArray& piece) {
  if (mHeld.isEmpty() && !hasOpener<QByteArray, char>(piece)) return piece;
  QByteArray out = std::exchange(mHeld, QByteArray());
  appendWithoutPairs<QByteArray, char>(piece, out);
  // Only the opening bytes at the very end can still meet their closing bytes.
  qsizetype keep = out.size();
  while (keep > 0 && opens(code(out[keep - 1])) && out.size() - keep < kHeldLimit) --keep;
  mHeld = out.mid(keep);
  out.truncate(keep);
  return out;
}

}  // namespace kw
