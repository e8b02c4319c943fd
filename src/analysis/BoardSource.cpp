// The board's reading of program text: the one-byte form with its stand-ins, the string and
// comment marks of the colouring rules, jumps and labels.
#include "analysis/BoardSource.h"

#include "analysis/BoardText.h"
#include "analysis/SyntaxRuleData.h"
#include "analysis/SyntaxRules.h"
#include "charset/OVFDModule.h"

#include <QRegularExpression>

#include <algorithm>
#include <utility>

namespace RegModule {
namespace {

constexpr char32_t kBmpStandIns = 0xD800 - kFirstStandIn;  // then on from U+10000

QString standIn(qsizetype run) {
  const char32_t code = run < qsizetype(kBmpStandIns) ? kFirstStandIn + char32_t(run)
                                                      : 0x10000 + char32_t(run - qsizetype(kBmpStandIns));
  return QString::fromUcs4(&code, 1);
}

QString fromBoard(const QByteArray& bytes) {
  return OVFDModule::U16toU8(OVFDModule::ASCIItoOVFD(bytes, true), true);
}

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

const QRegularExpression& jumpWord() {
  static const QRegularExpression re(QStringLiteral("GOTO|GOSUB|GSB"), QRegularExpression::CaseInsensitiveOption);
  return re;
}

// A target holding characters the board set cannot hold is computed: the board never sees it
// as written, and two stand-ins never compare equal.
void classify(Jump& jump, QStringView target) {
  if (std::any_of(target.begin(), target.end(), [](QChar c) { return c.unicode() >= kFirstStandIn; })) return;
  if (target.size() > 1 && definedLabel(target).size() == target.size()) {
    jump.kind = Jump::Kind::Label;
    return;
  }
  const QByteArray literal = target.toLatin1();
  if (const std::optional<quint64> value = OVFDModule::LiteralValue(literal)) {
    jump.kind = Jump::Kind::Line;
    jump.line = qint16(quint16(*value & 0xFFFF));
    jump.form = OVFDModule::LiteralForm(literal);
  }
}

}  // namespace

WideText toWide(const QString& text, bool withOrigin) {
  QString unified = text;
  unified.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  unified.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  const BoardText board = toBoardText(unified);
  WideText out;
  out.text.reserve(board.bytes.size());
  qsizetype done = 0;  // characters taken so far
  if (withOrigin) out.origin.reserve(std::size_t(board.bytes.size()) + 1);
  auto takeRun = [&](qsizetype upTo) {
    if (upTo <= done) return;
    const QString mark = standIn(out.runs.size());
    if (withOrigin) out.origin.insert(out.origin.end(), std::size_t(mark.size()), done);  // a pair past U+FFFF
    out.text += mark;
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
    const qsizetype from = board.map.charAt(k);
    takeRun(from);
    if (withOrigin) out.origin.push_back(from);
    out.text += QChar(char16_t(uchar(board.bytes[k])));
    done = std::max(done, board.map.charEnd(k + 1));
  }
  takeRun(board.map.charCount());
  if (withOrigin) out.origin.push_back(unified.size());
  return out;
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

std::vector<Jump> jumpsOf(const QString& text) {
  if (!text.contains(QLatin1String("G"), Qt::CaseInsensitive)) return {};
  return jumpsOf(text, marksOf(text));
}

std::vector<Jump> jumpsOf(const QString& text, const std::vector<Mark>& marks) {
  std::vector<Jump> jumps;
  if (!text.contains(QLatin1String("G"), Qt::CaseInsensitive)) return jumps;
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

QStringView definedLabel(QStringView text) {
  if (!text.startsWith(u'@')) return {};
  qsizetype end = 1;
  while (end < text.size() && text[end] != u' ' && text[end] != u'\'' && text[end] != u':') ++end;
  return text.first(end);
}

QStringView labelStatementsOf(QStringView text) {
  const qsizetype colon = text.indexOf(u':');
  if (colon < 0) return {};
  QStringView rest = text.sliced(colon + 1);
  while (!rest.isEmpty() && rest.front() == u' ') rest = rest.sliced(1);
  return rest;
}

void LabelIndex::addLabel(qsizetype index, QStringView label) {
  if (!label.isEmpty() && !mFirst.contains(label.toString())) mFirst.insert(label.toString(), index);
}

// The labels that catch a jump are the beginnings of its label.
std::optional<LabelIndex::Landing> LabelIndex::landingOf(QStringView jumpLabel) const {
  std::optional<Landing> first;
  for (qsizetype size = 1; size <= jumpLabel.size(); ++size) {
    const auto it = mFirst.constFind(jumpLabel.first(size).toString());
    if (it != mFirst.cend() && (!first || *it < first->line)) first = Landing{*it, size == jumpLabel.size()};
  }
  return first;
}

}  // namespace RegModule
