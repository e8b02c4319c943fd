// The step debugger's reckoning: no widget, no process.
#include "editor/DebugLogic.h"

#include "charset/OVFDModule.h"
#include "charset/RbtModule.h"

#include <QFontMetrics>

namespace DebugLogic {

// The view given to the handler points into mPending, so it holds good during that call alone; the
// handler must not feed or clear this object and must copy what it keeps.
void Reception::feed(QByteArrayView chunk, const Handler& handler) {
  // One pass by index over the pending part and the new read; only the unfinished tail is kept.
  mPending.append(chunk);
  const char* data = mPending.constData();
  const qsizetype size = mPending.size();
  qsizetype from = 0;
  for (qsizetype i = 0; i < size; ++i) {
    const char c = data[i];
    if (c != '\n' && c != '\r') continue;
    // With "A\r\nB" the CR yields A, the LF finds i equal to from and yields nothing, and B stays
    // pending. A CR LF split between two reads works out the same.
    if (i > from && !handler(QByteArrayView(data + from, i - from))) {
      mPending.clear();
      return;
    }
    from = i + 1;
  }
  mPending.remove(0, from);
}

Reply classify(QByteArrayView line) {
  if (line == "DBG_READY") return {ReplyKind::Ready, {}};
  struct Prefix {
    const char* text;
    ReplyKind kind;
  };
  static const Prefix prefixes[] = {{"DBG_POS:", ReplyKind::Pos},
                                    {"DBG_VARS:", ReplyKind::Vars},
                                    {"DBG_OUT:", ReplyKind::Out},
                                    {"DBG_END:", ReplyKind::End}};
  for (const Prefix& p : prefixes) {
    const QByteArrayView prefix(p.text);
    // The payload is copied, so the reply outlives the line it came from.
    if (line.startsWith(prefix)) return {p.kind, line.sliced(prefix.size()).toByteArray()};
  }
  return {};
}

namespace {

QString varRow(int variable, const QString& value) { return QChar(u'A' + variable) + QStringLiteral(" = ") + value; }

}  // namespace

std::optional<QStringList> varRows(QByteArrayView payload) {
  const QList<QByteArray> fields = payload.toByteArray().split(',');
  if (fields.size() < 26) return std::nullopt;
  QStringList nonZero, zero;
  for (int i = 0; i < 26; ++i) {
    // A field that does not begin with a number counts as zero and shows as "0"; the others show
    // as received. Fields past the 26th are ignored.
    if (CheckModule::numericPrefix(fields[i]) != 0)
      nonZero << varRow(i, QString::fromLatin1(fields[i]));
    else
      zero << varRow(i, QStringLiteral("0"));
  }
  return nonZero + zero;
}

QFont varRowFont(QFont base, int room) {
  // The longest row: the widest letter with -32768 in the widest digits.
  const auto longest = [](const QFont& font) {
    const QFontMetrics m(font);
    const auto widest = [&m](char16_t from, char16_t to) {
      char16_t best = from;
      for (char16_t c = from; c <= to; ++c)
        if (m.horizontalAdvance(QChar(c)) > m.horizontalAdvance(QChar(best))) best = c;
      return QChar(best);
    };
    return m.horizontalAdvance(varRow(widest(u'A', u'Z').unicode() - u'A', u'-' + QString(5, widest(u'0', u'9'))));
  };
  // A pixel (or half a point) at a time: a few steps from any usual size.
  const bool pixels = base.pixelSize() > 0;
  while (longest(base) > room) {
    // Size 1 ends the loop even when the row still does not fit, so a tiny or negative room cannot
    // hang it.
    if (pixels ? base.pixelSize() <= 1 : base.pointSizeF() <= 1) break;
    if (pixels) base.setPixelSize(base.pixelSize() - 1);
    else base.setPointSizeF(base.pointSizeF() - 0.5);
  }
  return base;
}

EndStatus endStatus(QByteArrayView payload) {
  if (payload.startsWith("ERR:")) return {QString::fromLatin1(payload.sliced(4)), true};
  return {QStringLiteral("終了: OK"), false};
}

QString outputText(QByteArrayView payload) {
  QString out;
  out.reserve(payload.size());
  // Where char is signed, a code above 127 would turn negative without the cast through quint8.
  for (char c : payload) out += RbtModule::HexToZenKana(qint64(quint8(c)));
  return out;
}

// A line holding a number alone is sent too, since numberedLine is asked here and not programLine.
QList<QByteArray> programLines(const QString& text) {
  QList<QByteArray> lines;
  for (const QString& line : CheckModule::toLF(text).split(u'\n'))
    if (CheckModule::numberedLine(line)) lines << OVFDModule::U8toASCII(line);
  return lines;
}

QByteArray breakpointLine(const QList<qint64>& breakpoints) {
  QByteArray line("BRKS");
  for (qint64 n : breakpoints) line += ' ' + QByteArray::number(n);
  return line;
}

QString breakpointStatus(const QList<qint64>& breakpoints) {
  if (breakpoints.isEmpty()) return QStringLiteral("BP: なし");
  QString s = QStringLiteral("BP:");
  for (qint64 n : breakpoints) s += u' ' + QString::number(n);
  return s;
}

Toggle toggleAt(const QString& lfText, qint64 position, const QList<qint64>& breakpoints) {
  Toggle t;
  t.list = breakpoints;
  const qsizetype size = lfText.size();
  qsizetype at = qsizetype(std::clamp<qint64>(position, 0, size));
  // An insertion point at a line's end, just before its line feed, still belongs to that line.
  qsizetype from = at, to = at;
  while (from > 0 && lfText[from - 1] != u'\n') --from;
  while (to < size && lfText[to] != u'\n') ++to;
  const QStringView line = QStringView(lfText).mid(from, to - from);
  const std::optional<qint64> n = CheckModule::numberedLine(line);
  if (!n) return t;
  // Removal comes before the programLine test, so a breakpoint stays removable after its line has
  // lost its text. A number already listed is taken out here, so a toggle adds no duplicate.
  if (t.list.removeOne(*n)) {
    t.outcome = Toggle::Outcome::Removed;
    return t;
  }
  if (!CheckModule::programLine(line)) return t;  // a number alone: no line to stop at
  QList<qint64> grown = t.list;
  grown << *n;
  // The line length can bind before the count: "BRKS" plus 41 five-digit numbers is 4 + 41 * 6 =
  // 250 characters, and the 42nd makes 256, so it is refused with the list unchanged.
  if (grown.size() > kMaxBreakpoints || breakpointLine(grown).size() > kMaxBreakpointLine) {
    t.outcome = Toggle::Outcome::Refused;
    return t;
  }
  t.list = grown;
  t.outcome = Toggle::Outcome::Added;
  return t;
}

}  // namespace DebugLogic
