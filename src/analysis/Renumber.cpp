// Renumbering and line-number removal on board bytes: lines split at LF, jump targets found by
// pattern and looked up in per-line tables.
#include "analysis/Renumber.h"

#include "analysis/SyntaxRules.h"
#include "charset/OVFDModule.h"
#include "platform/AppGlobals.h"
#include "platform/PlatformServices.h"

#include <QByteArrayList>
#include <QRegularExpression>

#include <algorithm>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

namespace RegModule {
namespace {

using Lines = QByteArrayList;

char lineFeed() { return AppModule::gLF.isEmpty() ? '\n' : char(AppModule::gLF.at(0).unicode()); }

QByteArray toBoard(const QString& text) {
  QString unified = text;
  unified.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  unified.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return OVFDModule::U8toASCII(unified);
}

QString fromBoard(const QByteArray& bytes) {
  return OVFDModule::U16toU8(OVFDModule::ASCIItoOVFD(bytes, true), true);
}

Lines splitLines(const QByteArray& bytes) { return bytes.split(lineFeed()); }

void removeEmptyLines(Lines& lines) {
  lines.removeIf([](const QByteArray& line) { return line.isEmpty(); });
}

QByteArray joinLines(const Lines& lines) {
  QByteArray out;
  for (const QByteArray& line : lines) {
    out += line;
    out += lineFeed();
  }
  return out;
}

// The value of a run of ASCII digits; nullopt for anything else or a value past 64 bits.
std::optional<qint64> wholeNumber(QByteArrayView digits) {
  if (digits.isEmpty()) return std::nullopt;
  qint64 value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    if (value > (std::numeric_limits<qint64>::max() - (c - '0')) / 10) return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

// n + step without wrapping around (numbers have no upper bound but the integer's).
qint64 advance(qint64 n, qint64 step) {
  qint64 next;
  return __builtin_add_overflow(n, step, &next) ? std::numeric_limits<qint64>::max() : next;
}

struct NumberedLine {
  qint64 number;
  QByteArray body;  // after the number and the one space that ends it
};

// A line is numbered when the bytes before its first space (or the whole line) are digits.
std::optional<NumberedLine> numberedLine(const QByteArray& line) {
  const qsizetype space = line.indexOf(' ');
  const QByteArray field = space < 0 ? line : line.left(space);
  const std::optional<qint64> number = wholeNumber(field);
  if (!number) return std::nullopt;
  return NumberedLine{*number, space < 0 ? QByteArray() : line.mid(space + 1)};
}

char asciiLower(char c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : c; }

bool sameLabel(const QByteArray& a, const QByteArray& b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(),
                    [](char x, char y) { return asciiLower(x) == asciiLower(y); });
}

// A number or an @label right after GOTO, GOSUB or GSB. Blanks may stand between, but no line
// end: a jump word that ends a line must not take the next line's number as its target. (Not
// \h, which matches byte 0xA0, a kana code.)
const QRegularExpression& numberJump() {
  static const QRegularExpression re(QStringLiteral(R"((?<=GOTO|GOSUB|GSB)[^\S\n]*([1-9]\d*))"),
                                     kRuleOptions);
  return re;
}

const QRegularExpression& labelJump() {
  static const QRegularExpression re(QStringLiteral(R"((?<=GOTO|GOSUB|GSB)[^\S\n]*(@\w+))"),
                                     kRuleOptions);
  return re;
}

// Replaces the target (group 1) of every jump that re finds by what replace gives for it; a
// target replace gives nothing for stays as written. Jumps inside strings and comments count.
// Only the first target of an ON ... GOTO list is preceded by the word, so only it changes.
QByteArray rewriteTargets(const QByteArray& bytes, const QRegularExpression& re,
                          const std::function<std::optional<QByteArray>(const QByteArray&)>& replace) {
  QByteArray out;
  qsizetype copied = 0;
  QRegularExpressionMatchIterator it = re.globalMatch(QString::fromLatin1(bytes));
  while (it.hasNext()) {
    const QRegularExpressionMatch m = it.next();
    const qsizetype from = m.capturedStart(1);
    const qsizetype to = m.capturedEnd(1);
    const std::optional<QByteArray> target = replace(bytes.mid(from, to - from));
    if (!target) continue;
    out += bytes.mid(copied, from - copied);
    out += *target;
    copied = to;
  }
  out += bytes.mid(copied);
  return out;
}

// Per line: the number it had (-1 unnumbered), the number it has now, its label (full form).
struct LineTables {
  std::vector<qint64> oldNumbers;
  std::vector<qint64> newNumbers;
  std::vector<QByteArray> labels;
};

// Numeric targets follow their lines. A number no line had stays as written.
QByteArray numberPass(const QByteArray& text, const LineTables& t) {
  return rewriteTargets(text, numberJump(), [&](const QByteArray& digits) -> std::optional<QByteArray> {
    const std::optional<qint64> target = wholeNumber(digits);
    if (!target) return std::nullopt;
    const auto it = std::find(t.oldNumbers.begin(), t.oldNumbers.end(), *target);
    if (it == t.oldNumbers.end()) return std::nullopt;
    return QByteArray::number(t.newNumbers[std::size_t(it - t.oldNumbers.begin())]);
  });
}

// Jumps to labels become jumps to the number of the line that carries the label. A label no
// line carries stays as written.
QByteArray labelPass(const QByteArray& text, const LineTables& t) {
  return rewriteTargets(text, labelJump(), [&](const QByteArray& label) -> std::optional<QByteArray> {
    const auto it = std::find_if(t.labels.begin(), t.labels.end(),
                                 [&](const QByteArray& l) { return sameLabel(l, label); });
    if (it == t.labels.end()) return std::nullopt;
    return QByteArray::number(t.newNumbers[std::size_t(it - t.labels.begin())]);
  });
}

QByteArray generatedLabel(qint64 number) {
  return QByteArrayLiteral("@LV") + QByteArray::number(number).rightJustified(4, '0');
}

void report(const RenumResult& result) {
  if (result.status == RenumStatus::Ok) return;
  kw::platform().beep();
  if (result.status == RenumStatus::Unnumbered) kw::platform().message(unnumberedMessage());
}

}  // namespace

QString unnumberedMessage() {
  return QStringLiteral(
      "When all line numbers are not attached, you cannot set up an initiation line number...");
}

RenumResult renumber(const QString& text, const RenumOptions& o) {
  if (o.step < 1 || o.start < 1 || o.fromLine < 0 || (o.fromLine >= 1 && o.fromLine > o.start))
    return {text, RenumStatus::Refused};

  Lines lines = splitLines(toBoard(text));
  removeEmptyLines(lines);
  const bool deleting = !o.labelMode && o.deleteLabels;
  LineTables t;
  qint64 n = o.start;
  for (QByteArray& line : lines) {
    if (const std::optional<NumberedLine> numbered = numberedLine(line)) {
      const qint64 v = numbered->number;
      const bool renumbered = v >= o.fromLine;
      t.oldNumbers.push_back(v);
      t.newNumbers.push_back(renumbered ? n : v);
      if (renumbered) line = QByteArray::number(n) + ' ' + numbered->body;
      const bool labelComment = numbered->body.startsWith("'@");
      t.labels.push_back(labelComment ? numbered->body.mid(1) : QByteArray());
      if (labelComment && deleting)
        line.clear();  // the next line takes its number
      else if (renumbered)
        n = advance(n, o.step);
      continue;
    }
    if (o.fromLine > 1) return {text, RenumStatus::Unnumbered};
    t.oldNumbers.push_back(-1);
    t.newNumbers.push_back(n);
    const bool labelLine = line.startsWith('@');
    t.labels.push_back(labelLine ? line : QByteArray());
    if (labelLine && deleting) {
      line.clear();
      continue;
    }
    if (labelLine && !o.labelMode) line.prepend('\'');
    line = QByteArray::number(n) + ' ' + line;
    n = advance(n, o.step);
  }

  QByteArray joined;
  for (std::size_t i = 0; i < std::size_t(lines.size()); ++i) {
    if (deleting && !t.labels[i].isEmpty()) continue;
    joined += lines[qsizetype(i)];
    joined += lineFeed();
  }
  if (!o.labelMode) joined = labelPass(numberPass(joined, t), t);
  return {fromBoard(joined), RenumStatus::Ok};
}

RenumResult renumberPlain(const QString& text, qint64 step) {
  // A step below 1 would give every line one number (or count down): refused.
  if (step < 1) return {text, RenumStatus::Refused};
  Lines lines = splitLines(toBoard(text));
  LineTables t;
  qint64 n = step;
  for (QByteArray& line : lines) {
    const std::optional<NumberedLine> numbered = numberedLine(line);
    t.oldNumbers.push_back(numbered ? numbered->number : -1);
    t.newNumbers.push_back(numbered ? n : -1);
    if (!numbered) continue;
    line = QByteArray::number(n) + ' ' + numbered->body;
    n = advance(n, step);
  }
  return {fromBoard(numberPass(joinLines(lines), t)), RenumStatus::Ok};
}

QString removeLineNumbers(const QString& text) {
  std::vector<qint64> targets;  // in the order of their first jump
  const QByteArray jumped = rewriteTargets(
      toBoard(text), numberJump(), [&](const QByteArray& digits) -> std::optional<QByteArray> {
        const std::optional<qint64> target = wholeNumber(digits);
        if (!target) return std::nullopt;
        if (std::find(targets.begin(), targets.end(), *target) == targets.end())
          targets.push_back(*target);
        return generatedLabel(*target);
      });

  Lines lines = splitLines(jumped);
  removeEmptyLines(lines);
  std::vector<qint64> numbers;  // per line, -1 unnumbered
  for (QByteArray& line : lines) {
    const std::optional<NumberedLine> numbered = numberedLine(line);
    numbers.push_back(numbered ? numbered->number : -1);
    if (numbered) line = numbered->body.startsWith("'@") ? numbered->body.mid(1) : numbered->body;
  }
  // A label that already stands on a line of its own (left by an earlier removal, kept through a
  // renumbering as a label comment) is not written a second time.
  std::erase_if(targets, [&](qint64 target) { return lines.contains(generatedLabel(target)); });

  QByteArray out;
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    const auto target = std::find(targets.begin(), targets.end(), numbers[i]);
    if (target != targets.end()) {
      out += generatedLabel(*target);
      out += lineFeed();
      targets.erase(target);
    }
    out += lines[qsizetype(i)];
    out += lineFeed();
  }
  return fromBoard(out);
}

QString RegRenum2(const QString& text, bool labelMode, qint64 step, qint64 start, qint64 fromLine,
                  bool deleteLabels) {
  const RenumResult result = renumber(text, {labelMode, step, start, fromLine, deleteLabels});
  report(result);
  return result.text;
}

QString RegRenum(const QString& text, qint64 step) {
  const RenumResult result = renumberPlain(text, step);
  report(result);
  return result.text;
}

QString DoRenum(const QString& text, qint64 step) { return RegRenum(text, step); }

QString RegDelnum(const QString& text, bool atLabels) {
  Q_UNUSED(atLabels);
  return removeLineNumbers(text);
}

}  // namespace RegModule
