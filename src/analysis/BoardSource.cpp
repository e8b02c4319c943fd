// The board's reading of program text: the one-byte form with its stand-ins, each line read token
// by token with the board's token rule, and labels.
#include "analysis/BoardSource.h"

#include "analysis/BoardText.h"
#include "analysis/BoardTokens.h"
#include "charset/OVFDModule.h"

#include <algorithm>
#include <string_view>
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

// The line as the board's bytes for its token rule, ending with a NUL: a stand-in (and a code 0)
// reads as a control code, which no token takes for anything but itself, and a tab as the blank
// the board's screen makes of it. One byte per character, so positions are the line's.
QByteArray scanBytes(QStringView line) {
  QByteArray bytes(line.size(), Qt::Uninitialized);
  for (qsizetype i = 0; i < line.size(); ++i) {
    const char16_t c = line[i].unicode();
    bytes[i] = c == u'\t' ? ' ' : (c == 0 || c >= kFirstStandIn) ? '\x01' : char(c);
  }
  return bytes;
}

using Token = ov::Scanned<const uint8_t>;

// Where a line's label ends: a blank, an apostrophe or a colon (a tab is the screen's blanks).
bool endsLineLabel(QChar c) { return c == u' ' || c == u'\'' || c == u':' || c == u'\t'; }

// What the board makes of the text after the label it took in a jump's target.
LabelIndex::Rest restAfter(QStringView rest) {
  const QByteArray bytes = scanBytes(rest);
  const Token t = ov::scan_token(reinterpret_cast<const uint8_t*>(bytes.constData()), true);
  if (t.type == ov::T_END) return LabelIndex::Rest::Nothing;
  return ov::binding_of(t.type) > 0 ? LabelIndex::Rest::Expression : LabelIndex::Rest::Stop;
}

// After this token an expression's operand follows: after an operator (unary ones too), an
// opening bracket or a function's "(", and every statement's word, separator, TO and STEP (their
// arguments follow). After a value (a variable, a number, a closing bracket, a string, a label, a
// function without arguments) the statement goes on.
bool operandFollows(int type) {
  if (type >= ov::K_LAND && type <= ov::K_NOT) return true;
  if (type == ov::K_LBRACKET || type == ov::K_LPAREN) return true;
  if (type >= ov::K_USR && type <= ov::K_COS) return std::string_view(ov::token_text(type)).ends_with('(');
  if (type == ov::T_CONSOLELOG) return true;
  return type >= ov::K_LET && type <= ov::K_SEMI;
}

// Words the board's statements look for in the whole table where an operand may stand: ELSE ends
// the statement, and PRINT takes its functions as items of their own.
bool readWholeTable(int type) { return type == ov::K_ELSE || (type >= ov::K_CHRS && type <= ov::K_BINS); }

// A word that starts a statement after an IF's condition (IF without THEN): a statement's word,
// not a separator, TO, STEP, THEN, ELSE or a PRINT function.
bool startsStatement(int type) {
  if (type == ov::T_CONSOLELOG) return true;
  if (type < ov::K_LET || type > ov::K_SEMI) return false;
  switch (type) {
    case ov::K_ELSE:
    case ov::K_TO:
    case ov::K_STEP:
    case ov::K_THEN:
    case ov::K_APOS:
    case ov::K_COMMA:
    case ov::K_SEMI: return false;
    default: return !(type >= ov::K_CHRS && type <= ov::K_BINS);
  }
}

// One line read token by token, as the board's statement loop and expression reader take it:
// the scan of a token depends on whether an operand stands there (then only the words of an
// expression count, as inside the board's expression reader) or a statement goes on.
class LineWalk {
public:
  LineWalk(QStringView line, qsizetype from, const LabelIndex* labels, LineReading& out)
      : mLine(line), mBytes(scanBytes(line)), mLabels(labels), mOut(out), mAt(from) {
    mOut.marks.assign(std::size_t(line.size()), Mark::Code);
  }

  void run() {
    bool start = true;       // a statement starts at the next token
    bool operand = false;    // an expression's operand stands at the next token
    bool condition = false;  // in an IF's condition
    for (;;) {
      Token t = scan(false);
      if (operand && !readWholeTable(t.type)) t = scan(true);
      const qsizetype at = pos(t.start), end = pos(t.end);
      if (t.type == ov::T_END) {
        closeJump(at);
        if (at >= mLine.size()) return;
        mAt = at + 1;  // the colon
        start = true;
        operand = condition = false;
        continue;
      }
      if (!start) {
        // ELSE ends the statement; after a value THEN ends a condition, and a statement's word
        // after a condition starts the statement IF runs.
        if (t.type == ov::K_ELSE || (condition && !operand && t.type == ov::K_THEN)) {
          closeJump(at);
          mAt = end;
          start = true;
          operand = condition = false;
          continue;
        }
        if (condition && !operand && startsStatement(t.type)) {
          start = true;
          condition = false;
        }
      }
      if (t.type == ov::K_REM || t.type == ov::K_APOS) {  // where a statement may start
        if (start) mOut.statements.push_back({t.type, at, end});
        closeJump(at);
        mark(at, mLine.size(), Mark::Comment);
        return;
      }
      if (start) {
        start = false;
        mOut.statements.push_back({t.type, at, end});
        switch (t.type) {
          case ov::K_AT: {  // a label statement: passed over up to the colon
            qsizetype colon = mLine.indexOf(u':', end);
            if (colon < 0) colon = mLine.size();
            mark(at, colon, Mark::Comment);
            mAt = colon;
            continue;
          }
          case ov::K_GOTO:
          case ov::K_GOSUB:
          case ov::K_GSB:
            mJump = Jump{};
            mJump->word = at;
            mJump->from = end;
            mAt = end;
            operand = true;
            continue;
          case ov::K_IF: condition = true; break;
          case ov::K_ELSE:
          case ov::K_THEN:
            mAt = end;
            start = true;
            continue;
          default: break;
        }
      }
      if (t.type == ov::K_QUOTE) {  // to its closing quote or the end of the line
        const qsizetype close = mLine.indexOf(u'"', end);
        mAt = close < 0 ? mLine.size() : close + 1;
        mark(at, mAt, Mark::String);
        operand = false;
      } else if (t.type == ov::K_AT) {
        mAt = at + labelLength(at);
        if (!mJump || skipBlanks(mJump->from) != at) mOut.labelReads.push_back({at, mAt});
        operand = false;
      } else {
        mAt = end;
        operand = operandFollows(t.type);
      }
    }
  }

private:
  Token scan(bool expression) const {
    return ov::scan_token(reinterpret_cast<const uint8_t*>(mBytes.constData()) + mAt, expression);
  }
  qsizetype pos(const uint8_t* p) const { return qsizetype(p - reinterpret_cast<const uint8_t*>(mBytes.constData())); }
  void mark(qsizetype from, qsizetype to, Mark m) {
    std::fill(mOut.marks.begin() + from, mOut.marks.begin() + to, m);
  }
  qsizetype skipBlanks(qsizetype i) const {
    while (i < mLine.size() && mLine[i] == u' ') ++i;
    return i;
  }

  // What the board takes for the label read at `at`: the label of the line it goes to; where no
  // line has one (the board stops there), the label as a line would write it.
  qsizetype labelLength(qsizetype at) const {
    if (mLabels)
      if (const std::optional<LabelIndex::Landing> landing = mLabels->landingOf(mLine.sliced(at))) return landing->length;
    qsizetype n = 1;
    while (at + n < mLine.size() && !endsLineLabel(mLine[at + n]) && mLine[at + n] != u'"') ++n;
    return n;
  }

  // Ends the target of the jump being read where its statement ends, and classifies it.
  void closeJump(qsizetype to) {
    if (!mJump) return;
    Jump jump = *mJump;
    mJump.reset();
    jump.from = skipBlanks(jump.from);
    while (to > jump.from && mLine[to - 1] == u' ') --to;
    if (jump.from == to) return;
    jump.to = to;
    jump.target = mLine.sliced(jump.from, to - jump.from).toString();
    const QStringView target(jump.target);
    if (std::none_of(target.begin(), target.end(), [](QChar c) { return c.unicode() >= kFirstStandIn; })) {
      const qsizetype before = mAt;
      mAt = jump.from;
      const Token first = scan(true);
      mAt = before;
      if (first.type == ov::T_NUM && pos(first.end) >= to) {
        jump.kind = Jump::Kind::Line;
        jump.line = first.value;
        jump.form = target.front() == u'#'   ? OVFDModule::kNumToHex
                    : target.front() == u'`' ? OVFDModule::kNumToBin
                                             : OVFDModule::kNumToDec;
      } else if (first.type == ov::K_AT) {
        const std::optional<LabelIndex::Landing> landing = mLabels ? mLabels->landingOf(target) : std::nullopt;
        if (!landing || landing->rest != LabelIndex::Rest::Expression) jump.kind = Jump::Kind::Label;
      }
    }
    mOut.jumps.push_back(std::move(jump));
  }

  QStringView mLine;
  QByteArray mBytes;
  const LabelIndex* mLabels;
  LineReading& mOut;
  qsizetype mAt;
  std::optional<Jump> mJump;  // the jump whose target is being read
};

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

OVFDModule::TypedLine typedLine(QStringView wide, qsizetype* read) {
  qsizetype cut = 0;
  while (cut < wide.size() && wide[cut].unicode() < kFirstStandIn) ++cut;
  if (read) *read = cut;
  return OVFDModule::ReadTypedLine(wide.first(cut).toLatin1());
}

LineReading readLine(QStringView line, qsizetype from, const LabelIndex* labels) {
  LineReading out;
  LineWalk(line, from, labels, out).run();
  return out;
}

QStringView definedLabel(QStringView text) {
  if (!text.startsWith(u'@')) return {};
  qsizetype end = 1;
  while (end < text.size() && !endsLineLabel(text[end])) ++end;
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

// The labels that catch a read are the beginnings of it, up to where a line's label must end.
std::optional<LabelIndex::Landing> LabelIndex::landingOf(QStringView read) const {
  qsizetype bound = 0;
  while (bound < read.size() && (bound == 0 || !endsLineLabel(read[bound]))) ++bound;
  std::optional<Landing> first;
  for (qsizetype size = 1; size <= bound; ++size) {
    const auto it = mFirst.constFind(read.first(size).toString());
    if (it != mFirst.cend() && (!first || *it < first->line)) first = Landing{*it, size, Rest::Nothing};
  }
  if (first) first->rest = restAfter(read.sliced(first->length));
  return first;
}

}  // namespace RegModule
