// Renumbering and line-number removal on board text: lines split at LF, jump targets found by
// pattern and looked up in per-line tables; characters the board set cannot hold ride along as
// written.
#include "analysis/Renumber.h"

#include "analysis/BoardText.h"
#include "analysis/SyntaxRules.h"
#include "charset/OVFDModule.h"
#include "platform/AppGlobals.h"
#include "platform/PlatformServices.h"

#include <QRegularExpression>

#include <algorithm>
#include <functional>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace RegModule {
namespace {

using Lines = QStringList;

QChar lineFeed() { return AppModule::gLF.isEmpty() ? QChar(u'\n') : AppModule::gLF.at(0); }

// Program text as the renumbering works on it: one character per board byte (U+0000-U+00FF),
// and for each run of characters the board set cannot hold, one stand-in above U+00FF that
// brings the run back as written. The jump patterns and line numbers are all board bytes, so
// the stand-ins ride along unchanged in strings and comments.
struct WideText {
  QString text;
  QStringList runs;  // run i stands in the text as standIn(i)
};

constexpr char32_t kFirstStandIn = 0x100;
constexpr char32_t kBmpStandIns = 0xD800 - kFirstStandIn;  // then on from U+10000

QString standIn(qsizetype run) {
  const char32_t code = run < qsizetype(kBmpStandIns) ? kFirstStandIn + char32_t(run)
                                                      : 0x10000 + char32_t(run - qsizetype(kBmpStandIns));
  return QString::fromUcs4(&code, 1);
}

WideText toWide(const QString& text) {
  QString unified = text;
  unified.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  unified.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  const BoardText board = toBoardText(unified);
  WideText out;
  out.text.reserve(board.bytes.size());
  qsizetype done = 0;  // characters taken so far
  auto takeRun = [&](qsizetype upTo) {
    if (upTo <= done) return;
    out.text += standIn(out.runs.size());
    out.runs << unified.mid(done, upTo - done);
    done = upTo;
  };
  for (qsizetype k = 0; k < board.bytes.size(); ++k) {
    takeRun(board.map.charAt(k));
    out.text += QChar(char16_t(uchar(board.bytes[k])));
    done = std::max(done, board.map.charEnd(k + 1));
  }
  takeRun(board.map.charCount());
  return out;
}

QString fromBoard(const QByteArray& bytes) {
  return OVFDModule::U16toU8(OVFDModule::ASCIItoOVFD(bytes, true), true);
}

QString fromWide(const QString& wide, const QStringList& runs) {
  QByteArray bytes;
  std::vector<std::pair<qsizetype, qsizetype>> placed;  // byte position, run
  for (qsizetype i = 0; i < wide.size(); ++i) {
    const char16_t u = wide[i].unicode();
    if (u < kFirstStandIn) {
      bytes += char(u);
      continue;
    }
    char32_t code = u;
    if (QChar::isHighSurrogate(u) && i + 1 < wide.size()) code = QChar::surrogateToUcs4(u, wide[++i].unicode());
    const qsizetype run = code >= 0x10000 ? qsizetype(kBmpStandIns) + qsizetype(code - 0x10000)
                                          : qsizetype(code - kFirstStandIn);
    if (run < runs.size()) placed.emplace_back(bytes.size(), run);
  }
  // The bytes convert in one piece, so strings and comments are told apart as in the whole
  // text; with LF line ends each byte gives one character, which places the runs.
  const QString converted = fromBoard(bytes);
  QString out;
  qsizetype taken = 0;
  if (converted.size() != bytes.size()) {
    // Not expected; piece by piece at least keeps every run in its place.
    for (const auto& [at, run] : placed) {
      out += fromBoard(bytes.mid(taken, at - taken)) + runs[run];
      taken = at;
    }
    return out + fromBoard(bytes.mid(taken));
  }
  for (const auto& [at, run] : placed) {
    out += QStringView(converted).mid(taken, at - taken);
    out += runs[run];
    taken = at;
  }
  out += QStringView(converted).mid(taken);
  return out;
}

Lines splitLines(const QString& text) { return text.split(lineFeed()); }

void removeEmptyLines(Lines& lines) {
  lines.removeIf([](const QString& line) { return line.isEmpty(); });
}

QString joinLines(const Lines& lines) {
  QString out;
  for (const QString& line : lines) {
    out += line;
    out += lineFeed();
  }
  return out;
}

// The value of a run of ASCII digits; nullopt for anything else or a value past 64 bits.
std::optional<qint64> wholeNumber(QStringView digits) {
  if (digits.isEmpty()) return std::nullopt;
  qint64 value = 0;
  for (QChar ch : digits) {
    const char16_t c = ch.unicode();
    if (c < u'0' || c > u'9') return std::nullopt;
    if (value > (std::numeric_limits<qint64>::max() - (c - u'0')) / 10) return std::nullopt;
    value = value * 10 + (c - u'0');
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
  QString body;  // after the number and the one space that ends it
};

// A line is numbered when the characters before its first space (or the whole line) are digits.
std::optional<NumberedLine> numberedLine(const QString& line) {
  const qsizetype space = line.indexOf(u' ');
  const std::optional<qint64> number = wholeNumber(space < 0 ? QStringView(line) : QStringView(line).left(space));
  if (!number) return std::nullopt;
  return NumberedLine{*number, space < 0 ? QString() : line.mid(space + 1)};
}

char16_t asciiLower(char16_t c) { return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c; }

bool sameLabel(QStringView a, QStringView b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](QChar x, QChar y) {
           return asciiLower(x.unicode()) == asciiLower(y.unicode());
         });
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
QString rewriteTargets(const QString& text, const QRegularExpression& re,
                       const std::function<std::optional<QString>(const QString&)>& replace) {
  QString out;
  qsizetype copied = 0;
  QRegularExpressionMatchIterator it = re.globalMatch(text);
  while (it.hasNext()) {
    const QRegularExpressionMatch m = it.next();
    const qsizetype from = m.capturedStart(1);
    const qsizetype to = m.capturedEnd(1);
    const std::optional<QString> target = replace(text.mid(from, to - from));
    if (!target) continue;
    out += QStringView(text).mid(copied, from - copied);
    out += *target;
    copied = to;
  }
  out += QStringView(text).mid(copied);
  return out;
}

// Per line: the number it had (-1 unnumbered), the number it has now, its label (full form).
struct LineTables {
  std::vector<qint64> oldNumbers;
  std::vector<qint64> newNumbers;
  std::vector<QString> labels;
};

// Numeric targets follow their lines. A number no line had stays as written.
QString numberPass(const QString& text, const LineTables& t) {
  return rewriteTargets(text, numberJump(), [&](const QString& digits) -> std::optional<QString> {
    const std::optional<qint64> target = wholeNumber(digits);
    if (!target) return std::nullopt;
    const auto it = std::find(t.oldNumbers.begin(), t.oldNumbers.end(), *target);
    if (it == t.oldNumbers.end()) return std::nullopt;
    return QString::number(t.newNumbers[std::size_t(it - t.oldNumbers.begin())]);
  });
}

// Jumps to labels become jumps to the number of the line that carries the label. A label no
// line carries stays as written.
QString labelPass(const QString& text, const LineTables& t) {
  return rewriteTargets(text, labelJump(), [&](const QString& label) -> std::optional<QString> {
    const auto it = std::find_if(t.labels.begin(), t.labels.end(),
                                 [&](const QString& l) { return sameLabel(l, label); });
    if (it == t.labels.end()) return std::nullopt;
    return QString::number(t.newNumbers[std::size_t(it - t.labels.begin())]);
  });
}

QString generatedLabel(qint64 number) {
  return QStringLiteral("@LV") + QString::number(number).rightJustified(4, u'0');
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

  const WideText wide = toWide(text);
  Lines lines = splitLines(wide.text);
  removeEmptyLines(lines);
  const bool deleting = !o.labelMode && o.deleteLabels;
  LineTables t;
  qint64 n = o.start;
  for (QString& line : lines) {
    if (const std::optional<NumberedLine> numbered = numberedLine(line)) {
      const qint64 v = numbered->number;
      const bool renumbered = v >= o.fromLine;
      t.oldNumbers.push_back(v);
      t.newNumbers.push_back(renumbered ? n : v);
      if (renumbered) line = QString::number(n) + u' ' + numbered->body;
      const bool labelComment = numbered->body.startsWith(QLatin1String("'@"));
      t.labels.push_back(labelComment ? numbered->body.mid(1) : QString());
      if (labelComment && deleting)
        line.clear();  // the next line takes its number
      else if (renumbered)
        n = advance(n, o.step);
      continue;
    }
    if (o.fromLine > 1) return {text, RenumStatus::Unnumbered};
    t.oldNumbers.push_back(-1);
    t.newNumbers.push_back(n);
    const bool labelLine = line.startsWith(u'@');
    t.labels.push_back(labelLine ? line : QString());
    if (labelLine && deleting) {
      line.clear();
      continue;
    }
    if (labelLine && !o.labelMode) line.prepend(u'\'');
    line = QString::number(n) + u' ' + line;
    n = advance(n, o.step);
  }

  QString joined;
  for (std::size_t i = 0; i < std::size_t(lines.size()); ++i) {
    if (deleting && !t.labels[i].isEmpty()) continue;
    joined += lines[qsizetype(i)];
    joined += lineFeed();
  }
  if (!o.labelMode) joined = labelPass(numberPass(joined, t), t);
  return {fromWide(joined, wide.runs), RenumStatus::Ok};
}

RenumResult renumberPlain(const QString& text, qint64 step) {
  // A step below 1 would give every line one number (or count down): refused.
  if (step < 1) return {text, RenumStatus::Refused};
  const WideText wide = toWide(text);
  Lines lines = splitLines(wide.text);
  LineTables t;
  qint64 n = step;
  for (QString& line : lines) {
    const std::optional<NumberedLine> numbered = numberedLine(line);
    t.oldNumbers.push_back(numbered ? numbered->number : -1);
    t.newNumbers.push_back(numbered ? n : -1);
    if (!numbered) continue;
    line = QString::number(n) + u' ' + numbered->body;
    n = advance(n, step);
  }
  return {fromWide(numberPass(joinLines(lines), t), wide.runs), RenumStatus::Ok};
}

QString removeLineNumbers(const QString& text) {
  std::vector<qint64> targets;  // in the order of their first jump
  const WideText wide = toWide(text);
  const QString jumped = rewriteTargets(
      wide.text, numberJump(), [&](const QString& digits) -> std::optional<QString> {
        const std::optional<qint64> target = wholeNumber(digits);
        if (!target) return std::nullopt;
        if (std::find(targets.begin(), targets.end(), *target) == targets.end())
          targets.push_back(*target);
        return generatedLabel(*target);
      });

  Lines lines = splitLines(jumped);
  removeEmptyLines(lines);
  std::vector<qint64> numbers;  // per line, -1 unnumbered
  for (QString& line : lines) {
    const std::optional<NumberedLine> numbered = numberedLine(line);
    numbers.push_back(numbered ? numbered->number : -1);
    if (numbered)
      line = numbered->body.startsWith(QLatin1String("'@")) ? numbered->body.mid(1) : numbered->body;
  }
  // A label that already stands on a line of its own (left by an earlier removal, kept through a
  // renumbering as a label comment) is not written a second time, in whatever letter case.
  std::erase_if(targets, [&](qint64 target) {
    const QString label = generatedLabel(target);
    return std::any_of(lines.begin(), lines.end(), [&](const QString& line) { return sameLabel(line, label); });
  });

  QString out;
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
  return fromWide(out, wide.runs);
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
