// Matching the colouring rules over board bytes.
#include "analysis/SyntaxColorCore.h"

#include "analysis/SyntaxRules.h"

#include <QRegularExpression>
#include <QString>

#include <exception>

namespace RegModule {
namespace {

bool isBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

constexpr qint64 kUnpainted = -1;

// Paints one rule into paint (indexed from start) over the subject that begins at byte `base`.
void applyRule(const MyRegStyle& rule, const QString& subject, qsizetype base, qsizetype start,
               qsizetype end, std::vector<qint64>& paint) {
  const QRegularExpression& re = rule.regex();
  if (!re.isValid()) return;
  const int group = int(rule.mMatch);
  const qsizetype limit = base + subject.size();
  // globalMatch keeps PCRE from re-checking the whole subject on every step.
  QRegularExpressionMatchIterator it = re.globalMatch(subject, start - base);
  while (it.hasNext()) {
    const QRegularExpressionMatch m = it.next();
    const qsizetype length = m.capturedLength(group);
    const qsizetype p = m.capturedStart(group);
    if (p < 0) continue;  // the group took no part in this match
    const qsizetype at = base + p;
    if (at >= end) break;
    if (at < start || length <= 0 || at + length > limit) continue;
    for (qsizetype k = at; k < at + length; ++k) paint[std::size_t(k - start)] = rule.mColor;
  }
}

}  // namespace

SearchWindow searchWindow(const QByteArray& bytes, qsizetype start, qsizetype end) {
  const qsizetype n = bytes.size();
  qsizetype from = std::max<qsizetype>(0, start - kLookBehindReach);
  while (from > 0 && bytes[from - 1] != '\n') --from;
  qsizetype to = end;
  while (to < n && isBlank(bytes[to])) ++to;
  while (to < n && bytes[to] != '\n') ++to;
  return {from, to};
}

std::vector<ColourRun> colourRuns(int dialect, const QByteArray& bytes, bool dark,
                                  qsizetype start, qsizetype end, bool wholeText) {
  std::vector<ColourRun> runs;
  const qsizetype last = lastRuleColumn(dialect);
  if (last < 0 || start < 0 || end > bytes.size() || end <= start) return runs;

  const SearchWindow window =
      wholeText ? SearchWindow{0, bytes.size()} : searchWindow(bytes, start, end);
  // Latin-1 keeps one code unit per byte, so match offsets are byte offsets.
  const QString subject =
      QString::fromLatin1(bytes.constData() + window.from, window.to - window.from);

  std::vector<qint64> paint(std::size_t(window.to - start), kUnpainted);
  const SycRow& row = gSyc.at(std::size_t(dialect));
  for (qsizetype r = dark ? 1 : 0; r <= last; r += 2) {
    const auto& rule = row.at(std::size_t(r));
    if (!rule) continue;
    try {
      applyRule(*rule, subject, window.from, start, end, paint);
    } catch (const std::exception&) {
      // A failing rule keeps what it painted; the later rules still paint.
    }
  }

  for (std::size_t k = 0; k < paint.size();) {
    if (paint[k] == kUnpainted) {
      ++k;
      continue;
    }
    std::size_t j = k + 1;
    while (j < paint.size() && paint[j] == paint[k]) ++j;
    runs.push_back({start + qsizetype(k), qsizetype(j - k), SyntaxColor(paint[k])});
    k = j;
  }
  return runs;
}

}  // namespace RegModule
