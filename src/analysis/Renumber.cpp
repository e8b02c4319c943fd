// Renumbering and line-number removal on board text: lines split at LF and read as the board's
// line editor reads them, jump targets found outside the strings and comments the colouring
// rules mark and looked up in per-line tables; characters the board set cannot hold ride along
// as written.
#include "analysis/Renumber.h"

#include "analysis/BoardText.h"
#include "analysis/SyntaxRuleData.h"
#include "analysis/SyntaxRules.h"
#include "charset/OVFDModule.h"
#include "formats/MemoryImage.h"
#include "formats/NumberBase.h"
#include "platform/AppGlobals.h"
#include "platform/PlatformServices.h"

#include <QRegularExpression>

#include <algorithm>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace RegModule {
namespace {

using Lines = QStringList;

QChar lineFeed() { return AppModule::gLF.isEmpty() ? QChar(u'\n') : AppModule::gLF.at(0); }

// Program text as the renumbering works on it: one character per board byte (U+0000-U+00FF),
// and for each run of characters the board set cannot hold (or a code 10 or 13 within a line),
// one stand-in above U+00FF that brings the run back as written. The jump patterns and line numbers are all board bytes, so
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
  qsizetype nextBreak = 0;  // of board.inLineBreaks
  for (qsizetype k = 0; k < board.bytes.size(); ++k) {
    // A code 10 or 13 within a line rides along in a run as written: as a byte it would end
    // its line, and what follows would be read as a line of its own.
    if (nextBreak < board.inLineBreaks.size() && board.inLineBreaks[nextBreak] == k) {
      ++nextBreak;
      continue;
    }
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

// n + step without wrapping around; a number past the board's range is refused later anyway.
qint64 advance(qint64 n, qint64 step) {
  qint64 next;
  return __builtin_add_overflow(n, step, &next) ? std::numeric_limits<qint64>::max() : next;
}

char16_t asciiLower(char16_t c) { return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c; }

bool sameLabel(QStringView a, QStringView b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](QChar x, QChar y) {
           return asciiLower(x.unicode()) == asciiLower(y.unicode());
         });
}

QString generatedLabel(qint64 number) {
  return QStringLiteral("@LV") + QString::number(number).rightJustified(4, u'0');
}

// ---- Lines as the board reads them ----------------------------------------------------------

struct SourceLine {
  int textLine = 0;              // 1-based line of the text, for messages
  std::optional<qint64> number;  // as the board's line editor reads it
  QString text;                  // numbered: what the board keeps after the number; else the line
};

// A line of wide text read by the board line editor's rule; none for a blank line, which is no
// line at all. A stand-in is neither digit nor blank, so the number lies wholly before the first
// one and everything from there on is text as written.
std::optional<SourceLine> readLine(const QString& wide, int textLine) {
  qsizetype cut = 0;
  while (cut < wide.size() && wide[cut].unicode() < kFirstStandIn) ++cut;
  const OVFDModule::TypedLine typed = OVFDModule::ReadTypedLine(QStringView(wide).first(cut).toLatin1());
  if (typed.blank && cut == wide.size()) return std::nullopt;
  SourceLine line{textLine, typed.number, wide};
  if (typed.number) line.text = QString::fromLatin1(typed.text) + wide.sliced(cut);
  return line;
}

std::vector<SourceLine> readLines(const QString& wide) {
  std::vector<SourceLine> lines;
  const Lines split = splitLines(wide);
  for (qsizetype i = 0; i < split.size(); ++i)
    if (std::optional<SourceLine> line = readLine(split[i], int(i) + 1)) lines.push_back(std::move(*line));
  return lines;
}

QString lineName(const SourceLine& line) {
  return line.number ? QStringLiteral("line %1").arg(*line.number) : QStringLiteral("text line %1").arg(line.textLine);
}

const QString& nothingChanged() {
  static const QString tail = QStringLiteral(" Nothing was changed.");
  return tail;
}

// The board keeps numbered lines in 1-32767, in number order, a later one replacing an earlier
// one of the same number. Renumbering goes by text order, so the numbered lines must already
// stand as the board keeps them; otherwise the message saying which line does not.
std::optional<QString> orderProblem(const std::vector<SourceLine>& lines) {
  const SourceLine* previous = nullptr;
  for (const SourceLine& line : lines) {
    if (!line.number) continue;
    const qint64 n = *line.number;
    if (n < 1 || n > OVFDModule::kMaxLineNumber)
      return QStringLiteral("Line %1 (text line %2) is outside 1-32767, so the board does not keep it.")
                 .arg(n)
                 .arg(line.textLine) +
             nothingChanged();
    if (previous && n == *previous->number)
      return QStringLiteral("Line %1 is numbered twice (text lines %2 and %3); the board keeps only the last.")
                 .arg(n)
                 .arg(previous->textLine)
                 .arg(line.textLine) +
             nothingChanged();
    if (previous && n < *previous->number)
      return QStringLiteral("Line %1 (text line %2) stands after line %3; the board runs its lines in number order.")
                 .arg(n)
                 .arg(line.textLine)
                 .arg(*previous->number) +
             nothingChanged();
    previous = &line;
  }
  return std::nullopt;
}

// ---- Strings and comments, as the colouring rules see them ----------------------------------

enum class Mark : char { Code, String, Comment };

struct MarkRule {
  QRegularExpression re;
  int group;
  Mark mark;
};

// The string and comment rules of the board's dialect, in the colouring's order.
const std::vector<MarkRule>& markRules() {
  static const std::vector<MarkRule> rules = [] {
    std::vector<MarkRule> out;
    for (const RuleData::RuleRow& row : RuleData::rules(1)) {
      if (row.type != kTokSTRING && row.type != kTokREM) continue;
      out.push_back({QRegularExpression(RuleData::pattern(row), kRuleOptions), row.group,
                     row.type == kTokSTRING ? Mark::String : Mark::Comment});
    }
    return out;
  }();
  return rules;
}

// What each character of a line's text is, as the colouring paints it (a later rule's mark
// replaces an earlier one's).
std::vector<Mark> marksOf(const QString& text) {
  std::vector<Mark> marks(std::size_t(text.size()), Mark::Code);
  for (const MarkRule& rule : markRules()) {
    for (QRegularExpressionMatchIterator it = rule.re.globalMatch(text); it.hasNext();) {
      const QRegularExpressionMatch m = it.next();
      if (m.capturedStart(rule.group) < 0) continue;
      std::fill(marks.begin() + m.capturedStart(rule.group), marks.begin() + m.capturedEnd(rule.group), rule.mark);
    }
  }
  return marks;
}

// ---- Jumps ----------------------------------------------------------------------------------

struct Jump {
  enum class Kind { Line, Label, Computed };
  Kind kind = Kind::Computed;
  qsizetype word = 0;          // where GOTO, GOSUB or GSB begins
  qsizetype from = 0, to = 0;  // the target, blanks around it excluded
  QString target;              // as written
  qint64 line = 0;             // Line: the line number the board goes to
  OVFDModule::NumTarget form = OVFDModule::kNumToDec;  // Line: how the target is written
};

const QRegularExpression& jumpWord() {
  static const QRegularExpression re(QStringLiteral("GOTO|GOSUB|GSB"), QRegularExpression::CaseInsensitiveOption);
  return re;
}

bool isLabelChar(char16_t c) {
  return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_' ||
         (c >= 0x80 && c < kFirstStandIn);
}

// A target is one number literal (the board goes to its value as a 16-bit number, so 030 is line
// 30 and 65546 line 10), one label, or an expression: computed.
void classify(Jump& jump, QStringView target) {
  if (target.startsWith(u'@') && target.size() > 1 &&
      std::all_of(target.begin() + 1, target.end(), [](QChar c) { return isLabelChar(c.unicode()); })) {
    jump.kind = Jump::Kind::Label;
    return;
  }
  if (std::any_of(target.begin(), target.end(), [](QChar c) { return c.unicode() > 0xFF; })) return;
  const QByteArray literal = target.toLatin1();
  if (const std::optional<quint64> value = OVFDModule::LiteralValue(literal)) {
    jump.kind = Jump::Kind::Line;
    jump.line = qint16(quint16(*value & 0xFFFF));
    jump.form = OVFDModule::LiteralForm(literal);
  }
}

// The jumps of a line's text: what follows GOTO, GOSUB or GSB up to the end of its statement (a
// colon, a comment, ELSE or the end of the line). A jump word inside a string or a comment is
// text; so is a jump word with nothing after it.
std::vector<Jump> jumpsOf(const QString& text) {
  std::vector<Jump> jumps;
  if (!text.contains(QLatin1String("G"), Qt::CaseInsensitive)) return jumps;
  const std::vector<Mark> marks = marksOf(text);
  const auto code = [&marks](qsizetype i) { return marks[std::size_t(i)] == Mark::Code; };
  for (QRegularExpressionMatchIterator it = jumpWord().globalMatch(text); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    if (!code(m.capturedStart())) continue;
    qsizetype from = m.capturedEnd(), to = from;
    while (to < text.size() && marks[std::size_t(to)] != Mark::Comment && !(code(to) && text[to] == u':')) ++to;
    for (qsizetype e = from; (e = text.indexOf(QLatin1String("ELSE"), e, Qt::CaseInsensitive)) >= 0 && e < to; ++e) {
      if (!code(e)) continue;
      to = e;
      break;
    }
    while (from < to && text[from] == u' ') ++from;
    while (to > from && text[to - 1] == u' ') --to;
    if (from == to) continue;
    Jump jump;
    jump.word = m.capturedStart();
    jump.from = from;
    jump.to = to;
    jump.target = text.sliced(from, to - from);
    classify(jump, jump.target);
    jumps.push_back(jump);
  }
  return jumps;
}

// What becomes of one target: written anew, kept as written (no text), or a refusal.
struct NewTarget {
  std::optional<QString> text;
  QString refusal;
};
using TargetRule = std::function<NewTarget(const Jump&, const SourceLine&)>;

struct Rewritten {
  QString text;
  QString refusal;  // not empty: the program is refused, and why
};

// text (of line) with each jump target replaced as rule says. A computed target is refused here
// for every rule: no renumbering and no label can follow it.
Rewritten rewriteJumps(const SourceLine& line, const QString& text, const TargetRule& rule) {
  Rewritten out;
  qsizetype copied = 0;
  for (const Jump& jump : jumpsOf(text)) {
    NewTarget target;
    if (jump.kind == Jump::Kind::Computed)
      target.refusal = QStringLiteral("The jump in %1 (%2) goes to a computed line, which renumbering cannot follow.")
                           .arg(lineName(line), QStringView(text).sliced(jump.word, jump.to - jump.word)) +
                       nothingChanged();
    else
      target = rule(jump, line);
    if (!target.refusal.isEmpty()) return {{}, target.refusal};
    if (!target.text) continue;
    out.text += QStringView(text).sliced(copied, jump.from - copied);
    out.text += *target.text;
    copied = jump.to;
  }
  out.text += QStringView(text).sliced(copied);
  return out;
}

// Where numeric targets go once the lines have their new numbers.
struct Renumbering {
  std::map<qint64, qint64> lines;  // old number -> new number
  std::set<qint64> taken;          // the numbers the lines have afterwards
  std::vector<std::pair<QString, qint64>> labels;  // label -> new number of its line
};

// A numeric target follows its line, written in the form it had. One that named no line stays as
// written, unless the new numbers would give it a line to go to.
NewTarget followLine(const Jump& jump, const SourceLine& line, const Renumbering& r) {
  const auto it = r.lines.find(jump.line);
  if (it == r.lines.end()) {
    if (!r.taken.contains(jump.line)) return {};
    return {{},
            QStringLiteral("The jump in %1 goes to %2, which is no line of the program; after renumbering it "
                           "would go to a line.")
                    .arg(lineName(line))
                    .arg(jump.line) +
                nothingChanged()};
  }
  if (it->second == jump.line) return {};
  return {QString::fromLatin1(*OVFDModule::LiteralText(quint64(it->second), jump.form)), {}};
}

// One line of a renumbering's result.
struct OutLine {
  const SourceLine* line = nullptr;  // null: a blank line, written as it was
  std::optional<qint64> number;      // written in front, with a space; none: the line has none
  QString text;                      // after the number (or the whole line)
};

// The lines joined, each with its number and its jumps followed as rule says; or the refusal.
// The numbers are all known first, so a target can tell where it would land.
RenumResult writeLines(const QString& input, const WideText& wide, const std::vector<OutLine>& lines, Renumbering& r,
                       const TargetRule& rule) {
  for (const OutLine& out : lines) {
    if (!out.number) continue;
    if (*out.number > OVFDModule::kMaxLineNumber)
      return {input, RenumStatus::Unsafe,
              QStringLiteral("Renumbering would give %1 the number %2, above the board's 32767: choose a lower "
                             "start or a smaller step.")
                      .arg(lineName(*out.line))
                      .arg(*out.number) +
                  nothingChanged()};
    r.taken.insert(*out.number);
  }
  QString joined;
  for (const OutLine& out : lines) {
    if (out.line) {
      const Rewritten line = rewriteJumps(*out.line, out.text, rule);
      if (!line.refusal.isEmpty()) return {input, RenumStatus::Unsafe, line.refusal};
      if (out.number) joined += QString::number(*out.number) + u' ';
      joined += line.text;
    } else {
      joined += out.text;
    }
    joined += lineFeed();
  }
  return {fromWide(joined, wide.runs), RenumStatus::Ok, {}};
}

void report(const RenumResult& result) {
  if (result.status == RenumStatus::Ok) return;
  kw::platform().beep();
  if (!result.message.isEmpty()) kw::platform().message(result.message);
}

}  // namespace

QString unnumberedMessage() {
  return QStringLiteral(
      "When all line numbers are not attached, you cannot set up an initiation line number...");
}

RenumResult renumber(const QString& text, const RenumOptions& o) {
  if (o.step < 1 || o.start < 1 || o.fromLine < 0 || (o.fromLine >= 1 && o.fromLine > o.start))
    return {text, RenumStatus::Refused, {}};

  const WideText wide = toWide(text);
  const std::vector<SourceLine> lines = readLines(wide.text);
  if (o.fromLine > 1 && std::any_of(lines.begin(), lines.end(), [](const SourceLine& l) { return !l.number; }))
    return {text, RenumStatus::Unnumbered, unnumberedMessage()};
  if (const std::optional<QString> why = orderProblem(lines)) return {text, RenumStatus::Unsafe, *why};

  const bool deleting = !o.labelMode && o.deleteLabels;
  Renumbering r;
  std::vector<OutLine> out;
  qint64 n = o.start;
  for (const SourceLine& line : lines) {
    // A label line, or a label comment standing for one. A deleted one's jumps go to the line
    // after it, which takes its number.
    const bool label = line.number ? line.text.startsWith(QLatin1String("'@")) : line.text.startsWith(u'@');
    const bool renumbered = !line.number || *line.number >= o.fromLine;
    const qint64 number = renumbered ? n : *line.number;
    if (line.number) r.lines[*line.number] = number;
    if (label && !o.labelMode) r.labels.emplace_back(line.number ? line.text.mid(1) : line.text, number);
    if (label && deleting) continue;
    const bool comment = label && !line.number && !o.labelMode;
    out.push_back({&line, number, comment ? QStringLiteral("'") + line.text : line.text});
    if (renumbered) n = advance(n, o.step);
  }
  return writeLines(text, wide, out, r, [&](const Jump& jump, const SourceLine& line) -> NewTarget {
    if (jump.kind == Jump::Kind::Line) return followLine(jump, line, r);
    // A label: in label mode it stays; else it becomes the number of its label line, if any.
    const auto it = std::find_if(r.labels.begin(), r.labels.end(), [&](const auto& label) {
      return sameLabel(label.first, jump.target);
    });
    if (it == r.labels.end()) return {};
    return {QString::number(it->second), {}};
  });
}

RenumResult renumberPlain(const QString& text, qint64 step) {
  // A step below 1 would give every line one number (or count down): refused.
  if (step < 1) return {text, RenumStatus::Refused, {}};
  const WideText wide = toWide(text);
  const Lines split = splitLines(wide.text);
  std::vector<SourceLine> lines;
  lines.reserve(std::size_t(split.size()));
  std::vector<OutLine> out;
  for (qsizetype i = 0; i < split.size(); ++i) {
    std::optional<SourceLine> line = readLine(split[i], int(i) + 1);
    if (!line) {
      out.push_back({nullptr, std::nullopt, split[i]});
      continue;
    }
    lines.push_back(std::move(*line));
    out.push_back({&lines.back(), std::nullopt, lines.back().text});
  }
  if (const std::optional<QString> why = orderProblem(lines)) return {text, RenumStatus::Unsafe, *why};
  Renumbering r;
  qint64 n = step;
  for (OutLine& line : out) {
    if (!line.line || !line.line->number) continue;
    r.lines[*line.line->number] = n;
    line.number = n;
    n = advance(n, step);
  }
  return writeLines(text, wide, out, r,
                    [&r](const Jump& jump, const SourceLine& line) -> NewTarget {
                      return jump.kind == Jump::Kind::Line ? followLine(jump, line, r) : NewTarget{};
                    });
}

RenumResult removeLineNumbers(const QString& text) {
  const WideText wide = toWide(text);
  const std::vector<SourceLine> lines = readLines(wide.text);
  if (const std::optional<QString> why = orderProblem(lines)) return {text, RenumStatus::Unsafe, *why};

  std::vector<qint64> targets;  // in the order of their first jump
  // A jump to a number the board can hold goes to its line's label; one to a number it cannot
  // hold (0, 40000) named no line and stays as written, naming none.
  const TargetRule toLabel = [&targets](const Jump& jump, const SourceLine&) -> NewTarget {
    if (jump.kind != Jump::Kind::Line || jump.line < 1) return {};
    if (std::find(targets.begin(), targets.end(), jump.line) == targets.end()) targets.push_back(jump.line);
    return {generatedLabel(jump.line), {}};
  };
  Lines texts;
  for (const SourceLine& line : lines) {
    const Rewritten rewritten = rewriteJumps(line, line.text, toLabel);
    if (!rewritten.refusal.isEmpty()) return {text, RenumStatus::Unsafe, rewritten.refusal};
    const bool labelComment = line.number && rewritten.text.startsWith(QLatin1String("'@"));
    texts << (labelComment ? rewritten.text.mid(1) : rewritten.text);
  }
  // A label that already stands on a line of its own (left by an earlier removal, kept through a
  // renumbering as a label comment) is not written a second time, in whatever letter case.
  std::erase_if(targets, [&](qint64 target) {
    const QString label = generatedLabel(target);
    return std::any_of(texts.begin(), texts.end(), [&](const QString& line) { return sameLabel(line, label); });
  });

  QString out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const auto target = lines[i].number ? std::find(targets.begin(), targets.end(), *lines[i].number) : targets.end();
    if (target != targets.end()) {
      out += generatedLabel(*target);
      out += lineFeed();
      targets.erase(target);
    }
    out += texts[qsizetype(i)];
    out += lineFeed();
  }
  return {fromWide(out, wide.runs), RenumStatus::Ok, {}};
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
  const RenumResult result = removeLineNumbers(text);
  report(result);
  return result.text;
}

}  // namespace RegModule
