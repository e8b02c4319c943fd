// The editor's reckoning without widgets.
#include "editor/EditLogic.h"

#include "charset/OVFDModule.h"
#include "formats/ProgramLines.h"
#include "prefs/Localize.h"

#include <algorithm>

namespace EditLogic {

bool isDirty(const QString& text, const QString& savedData) {
  return text != savedData;
}

// ---- Free memory ----------------------------------------------------------------------------

bool isLineNumber(QStringView field) {
  // all_of is true for an empty range, so an empty field has to be turned down first.
  if (field.isEmpty()) return false;
  // Only the ASCII digits pass: "10" is a line number, "-10" and "1.5" are not.
  return std::all_of(field.begin(), field.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

namespace {

// Calls line(view) for each line of text, whatever its line ends (CR, LF or CR LF).
template <typename F>
void forEachLine(QStringView text, F line) {
  qsizetype from = 0;
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = text[i];
    if (c != u'\n' && c != u'\r') continue;
    line(text.mid(from, i - from));
    // Steps over the LF of a CR LF pair, which would otherwise end a second, empty line.
    if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n') ++i;
    from = i + 1;
  }
  // What follows the last line end is a line too, even when empty: "A" plus LF gives "A" and "".
  // fennickBytes relies on this to count a final line end.
  line(text.mid(from));
}

qint64 orvaneBytes(QStringView text) {
  qint64 used = 0;
  forEachLine(text, [&used](QStringView line) {
    const qsizetype blank = line.indexOf(u' ');
    if (blank <= 0) return;  // no blank, or the line starts with one
    const QStringView rest = line.mid(blank + 1);
    if (rest.isEmpty() || !isLineNumber(line.left(blank))) return;
    // For "10 PRINT" the rest has 5 characters, padded to 6, plus 4 makes 10 bytes. Lines that
    // fail the tests above add nothing.
    used += rest.size() + (rest.size() % 2) + 4;
  });
  return used;
}

qint64 fennickBytes(QStringView text) {
  qint64 used = 0;
  bool first = true;
  forEachLine(text, [&used, &first](QStringView line) {
    // The line end is charged to the line after it, so the first line adds none: "AB", CR LF, "C"
    // takes 2 + 1 + 1 = 4 bytes.
    used += line.size() + (first ? 0 : 1);
    first = false;
  });
  return used;
}

qint64 tovrikBytes(QStringView hex) {
  // Commands of 16 hexadecimal digits; the end mark "FF" stands at the start of a command.
  for (qsizetype at = 0; at < hex.size(); at += 16) {
    // Two digits make a byte, so a mark at offset 32 gives 33 / 2 = 16 bytes, two commands of 8.
    // Looking only at multiples of 16 keeps an FF inside a command from ending the count.
    if (at + 1 < hex.size() && hex[at].toUpper() == u'F' && hex[at + 1].toUpper() == u'F') return (at + 1) / 2;
  }
  return 0;
}

}  // namespace

qint64 usedBytes(qint64 targetOS, const QString& text, const QString& hexText) {
  switch (targetOS) {
    case 1: return orvaneBytes(text);
    case 2: return fennickBytes(text);
    case 3: return tovrikBytes(hexText);
    default: return 0;
  }
}

QString freeText(qint64 maxMem, qint64 used) {
  // The difference is not held at 0: a program of 1100 bytes in 1024 shows -76.
  return Localize::kFreeC() + QString::number(maxMem - used) + QStringLiteral("bytes");
}

qint64 toggledMaxMem(qint64 maxMem) {
  return maxMem == kDefaultMaxMem ? kLargeMaxMem : kDefaultMaxMem;
}

// ---- Token analysis -------------------------------------------------------------------------

qsizetype analysedLength(QStringView text) {
  if (text.size() <= kAnalysedChars) return text.size();
  // Here at is a length, so the line end found at at - 1 stays inside the analysed part.
  for (qsizetype at = kAnalysedChars; at > 0; --at)
    if (text[at - 1] == u'\n' || text[at - 1] == u'\r') return at;
  return kAnalysedChars;
}

QString tooLongForWholeProgramTools() {
  return QStringLiteral("This text is longer than %1 characters, far more than a board holds. Its lists show only "
                        "its first lines, so Replace All and the micro:bit export are not run on it.")
      .arg(kAnalysedChars);
}

// ---- Colouring range ------------------------------------------------------------------------

namespace {
bool isLineEnd(QChar c) { return OVFDModule::isLineEnd(c.unicode()); }
}  // namespace

Range lineRange(QStringView text, qint64 caret, qint64 from, qint64 to) {
  // The caret is clamped before it stands in for a negative from or to. In "AB", LF, "CD" with the
  // caret at 4 and both negative, the range is 3 to 5, the line "CD".
  const qint64 n = text.size();
  caret = std::clamp<qint64>(caret, 0, n);
  qint64 start = std::min(from < 0 ? caret : from, n);
  while (start > 0 && !isLineEnd(text[start - 1])) --start;
  qint64 end = std::min(to < 0 ? caret : to, n);
  while (end < n && !isLineEnd(text[end])) ++end;
  return {start, end};
}

Range joinChange(const std::optional<Range>& span, qint64 position, qint64 removed, qint64 added) {
  const Range change{position, position + added};
  if (!span) return change;
  // Where an offset of the old text lands in the new one; inside the removed part, at the change.
  auto moved = [=](qint64 at) {
    if (at <= position) return at;
    if (at >= position + removed) return at - removed + added;
    return position;
  };
  // With a span of 10 to 12, inserting 3 characters at 5 moves it to 13 to 15, and joined with the
  // change 5 to 8 it becomes 5 to 15.
  return {std::min(moved(span->start), change.start), std::max(moved(span->end), change.end)};
}

// ---- Split layout ---------------------------------------------------------------------------

SplitGeometry splitAfterMove(int windowHeight, int barTop, int barHeight, int areaTop) {
  const int limit = windowHeight - kSplitBottomMargin;
  SplitGeometry g;
  // The bar is held at the bottom limit only. In a window 400 high the limit is 375, so a bar
  // dragged to 390 lands at 375 and the list gets height 0 and is hidden.
  g.barTop = std::min(barTop, limit);
  g.areaHeight = std::max(kMinAreaHeight, g.barTop - areaTop);
  g.listTop = g.barTop + barHeight;
  g.listHeight = std::max(0, limit - g.barTop);
  g.listVisible = g.listHeight >= kMinListHeight;
  return g;
}

// ---- Fold -----------------------------------------------------------------------------------

FoldStep foldStep(QString& prevCheck, const QString& text) {
  FoldStep step;
  step.folded = OVFDModule::ZenToHanOV(text, &step.removed);
  step.rewrite = step.folded != text;
  // Taken over even when nothing is rewritten, so prevCheck is the text the area holds once the
  // caller has acted on the step.
  prevCheck = step.folded;
  return step;
}

qint64 foldedPosition(const QString& text, qint64 position) {
  position = std::clamp<qint64>(position, 0, text.size());
  // Folding just the part before the position and taking its length accounts for characters that
  // grow and for those the fold removes.
  return OVFDModule::ZenToHanOV(text.left(position)).size();
}

// ---- Offered text operations ----------------------------------------------------------------

QString CheckAutoConvert(const QString& text) {
  QString out = text;
  out.remove(QChar(0x200E));
  out.replace(QChar(0x201C), u'"');
  out.replace(QChar(0x201E), u'"');
  return out;
}

QString PickUpLineAria(const QString& text, qint64 selStart, qint64 selLength) {
  // Positions from 1: position p holds text[p - 1]; the caret at offset s stands after
  // position s.
  const qint64 n = text.size();
  // Positions outside the text give a null character, which is no LF, so the walks below can run
  // past either end and stop on their bounds.
  auto at = [&](qint64 p) { return p >= 1 && p <= n ? text[p - 1] : QChar(); };
  qint64 a = selStart;
  qint64 b = selStart + std::max<qint64>(selLength, 0);
  // A caret right after an LF belongs to the line that follows. In "AB", LF, "CD" with selStart 3,
  // both ends become 4, then walk to 3 and 6, which gives positions 4 to 5, "CD".
  if (selLength <= 0 && at(a) == u'\n') b = a = a + 1;
  while (a >= 0 && at(a) != u'\n') --a;
  while (b <= n && at(b) != u'\n') ++b;
  // The walk back ends on an LF or at -1; the lower bound of 1 covers the second case.
  const qint64 first = std::max<qint64>(a + 1, 1);
  const qint64 last = std::min(b - 1, n);
  // On an empty line both walks stop at once on its own LF, which puts last before first.
  if (last < first) return {};
  return text.mid(first - 1, last - first + 1);
}

// ---- Titles ---------------------------------------------------------------------------------

QString untitledTitle(qint64 number) {
  // Number 7 is written "07 (7)" after the word; a number of three digits is not cut.
  return Localize::kUntitled() + QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0')) +
         QStringLiteral(" (%1)").arg(number);
}

QString fileTitle(const QString& fileName, qint64 number) {
  return fileName + QStringLiteral(" (%1)").arg(number);
}

QString titleName(const QString& title) {
  // From the last " (": a file's own name may hold one too.
  const qsizetype at = title.lastIndexOf(QStringLiteral(" ("));
  // "a (1).txt (3)" gives "a (1).txt". A title that does not end in ")" comes back whole.
  return at < 0 || !title.endsWith(u')') ? title : title.left(at);
}

}  // namespace EditLogic
