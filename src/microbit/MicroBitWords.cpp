// Statement words, labels and extension words of the micro:bit export, and the converters of
// their arguments (icons, arrows, notes, beats, melodies, LED pictures).
#include "microbit/MicroBitModule.h"
#include "microbit/MicroBitTables.h"

#include "platform/AppGlobals.h"

#include <cmath>
#include <optional>
#include <utility>

namespace MicroBitModule {
namespace {

using namespace MicroBitTables;

bool eq(const QString& a, QStringView b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

bool eqAny(const QString& a, std::initializer_list<QStringView> words) {
  for (QStringView w : words)
    if (eq(a, w)) return true;
  return false;
}

template <std::size_t N>
bool matchesWord(const QString& word, const char16_t* const (&words)[N]) {
  for (const char16_t* w : words)
    if (w && eq(word, QStringView(w))) return true;
  return false;
}

QString enumConvert(const QString& arg, std::span<const Member> rows, const QString& prefix, const QString& suffix) {
  for (const Member& m : rows)
    if (eq(arg, QStringView(m.number))) return prefix + QString::fromUtf16(m.name) + suffix;
  for (const Member& m : rows)
    if (eq(arg, QStringView(m.name)) || (m.alias && eq(arg, QStringView(m.alias))))
      return prefix + QString::fromUtf16(m.name) + suffix;
  return arg;
}

// The first comma outside parentheses, or -1.
qsizetype topLevelComma(const QString& arg) {
  int depth = 0;
  for (qsizetype i = 0; i < arg.size(); ++i) {
    if (arg[i] == u'(') ++depth;
    if (arg[i] == u')') --depth;
    if (arg[i] == u',' && depth == 0) return i;
  }
  return -1;
}

// The two-argument converters: first part and second part at the first comma between the
// arguments, or the whole argument twice when there is none.
QString splitConvert(const QString& arg, QString (*first)(const QString&), QString (*second)(const QString&)) {
  const qsizetype comma = topLevelComma(arg);
  const QString a = comma < 0 ? arg : arg.left(comma);
  const QString b = comma < 0 ? arg : arg.mid(comma + 1);
  return first(a) + u',' + second(b);
}

QString unquoted(QString text) { return text.remove(u'"'); }

void writeConverted(QString (*convert)(const QString&)) {
  mParam = convert(unquoted(mParam));
  Append(mParam + u')');
}

void writePull(const QString& mode) {
  if (isNumeric(mParam)) mParam = QStringLiteral("DigitalPin.P") + mParam;
  Append(mParam + QStringLiteral(", PinPullMode.") + mode + u')');
}

// WAIT counts sixtieths of a second; the block editor pauses in milliseconds.
QString waitMilliseconds(const QString& arg) {
  if (!isNumeric(arg)) return QStringLiteral("1000*(") + arg + QStringLiteral(")/60)");
  const double ms = std::floor(1000.0 * arg.toDouble() / 60.0);
  return QString::number(ms, 'f', 0) + u')';
}

// One value as the board computes it; an empty or dropped one as it stands.
QString collectedValue(const QString& text) {
  if (text.isEmpty() || text.contains(kDelete) || currentLineMarked()) return text;
  return checked(jsExpression(text, ValueUse::Number)).text;
}

// A number written as such, with its sign.
std::optional<double> literal(const QString& js) {
  if (!isNumeric(js)) return std::nullopt;
  return js.toDouble();
}

// FOR v=a TO b [STEP c]: the board runs the body for a first; each NEXT reads a, b and c again
// and ends the loop when v is at b, or when v+c (in 16 bits) passes b in the direction from a to
// b; else v becomes v+c. The loop leaves v at the last value the body saw.
//
// A written step other than 0 whose v+c cannot leave 16 bits short of b ends the loop where a
// test before each pass ends it, the plain JavaScript for, whose test follows the sign of the
// step. Any other step (0, one not written as a number, one that may carry v round past 32767)
// gets the board's own test at the end of each pass.
void writeForHeader() {
  if (mFors.empty() || mFors.back().init.isEmpty()) throw Refused{refusalForHeader(mLine)};
  OpenFor& f = mFors.back();
  (eq(mLoop, u"STEP") ? f.step : f.limit) = std::exchange(mParam, QString());
  for (const QString* part : {&f.init, &f.limit, &f.step})
    if (part->contains(kDelete)) throw Refused{refusalForHeader(f.line)};
  const JsAssignment init = jsAssignmentParts(f.init);
  const QString& v = init.target;
  const JsExpression start = checked(init.value);
  const JsExpression limit = checked(jsExpression(f.limit, ValueUse::Number));
  const QString to = limit.at(JsBinding::kAdditive);
  const bool stepped = !eq(mLoop, u"TO");
  const JsExpression step = stepped ? checked(jsExpression(f.step, ValueUse::Number)) : JsExpression{QStringLiteral("1")};
  const QString& by = step.text;
  const std::optional<double> c = literal(by);

  const auto a = literal(start.text), b = literal(limit.text);
  if (a && b && c && ((*c > 0 && *a > *b) || (*c < 0 && *a < *b))) throw Refused{refusalForNeverRuns(f.line)};

  const bool shared = mSharedLoopVars.contains(v, Qt::CaseInsensitive);
  const QString opening =
      QStringLiteral("for(") + (shared ? QString() : QStringLiteral("let ")) + v + u'=' + start.text + QStringLiteral("; ");
  const bool plain =
      c && *c != 0 && (std::abs(*c) == 1 || (*c > 0 ? limit.hi + *c <= 32767 : limit.lo + *c >= -32768));
  if (plain) {
    const QString test = v + (*c < 0 ? QStringLiteral(">=") : QStringLiteral("<=")) + to;
    Append(opening + test + QStringLiteral("; ") + v + (stepped ? QStringLiteral("+=") + by : QStringLiteral("++")) +
           QStringLiteral(") {"));
    // JavaScript leaves the variable one step past the last value the body saw.
    if (shared) f.restore = v + (*c < 0 ? QStringLiteral("+=") : QStringLiteral("-=")) + QString::number(std::abs(*c));
  } else {
    const QString from = start.at(JsBinding::kAdditive);
    if (c && *c == 0) {
      Append(opening + QStringLiteral("; ) {"));
      if (a && b) f.exit = v + (*a <= *b ? QStringLiteral(">=") : QStringLiteral("<=")) + to;
      else
        f.exit = from + QStringLiteral("<=") + to + u'?' + v + QStringLiteral(">=") + to + u':' + v + QStringLiteral("<=") + to;
    } else {
      const QString sum = c && *c < 0 ? v + by : v + u'+' + step.at(JsBinding::kAdditive + 1);
      const QString next = sum + QStringLiteral("<<16>>16");
      Append(opening + QStringLiteral("; ") + v + u'=' + next + QStringLiteral(") {"));
      const QString up = u'(' + next + QStringLiteral(")>") + to, down = u'(' + next + QStringLiteral(")<") + to;
      const QString passes =
          a && b ? (*a <= *b ? up : down) : u'(' + from + QStringLiteral("<=") + to + u'?' + up + u':' + down + u')';
      f.exit = v + QStringLiteral("==") + to + QStringLiteral("||") + passes;
    }
  }
  mLoopVar = v;
  mLoop.clear();
}

}  // namespace

// ---- Statement words ----

void SetCommandStart(const QString& word) {
  struct ValueRow {
    const char16_t* word;
    const char16_t* text;
  };
  static constexpr ValueRow kValues[] = {
      {u"ABS", u"Math.abs"}, {u"CHR$", u"String.fromCharCode"}, {u"RND", u"Math.random"},
      {u"IN", u"pins.digitalReadPin"}, {u"ANA", u"pins.analogReadPin"},
  };
  for (const ValueRow& v : kValues)
    if (eq(word, QStringView(v.word))) {
      mParam += QString::fromUtf16(v.text);
      return;
    }
  if (eqAny(word, {u"ASC", u"BIN$", u"BTN", u"DEC$", u"FILE", u"FREE", u"HEX$", u"I2CR", u"I2CW", u"INKEY",
                   u"LANG", u"LEN", u"LINE", u"PEEK", u"SOUND", u"STR$", u"TICK"})) {
    mParam += dropped(word);
    return;
  }

  DoTojiClear();
  mCmd = word;
  if (eq(word, u"BEEP")) {
    Append(QStringLiteral("music.ringTone(523)"));
  } else if (eq(word, u"CLS")) {
    Append(QStringLiteral("basic.clearScreen()"));
  } else if (eq(word, u"CONT")) {
    Append(QStringLiteral("continue"));
  } else if (eq(word, u"OUT")) {
    Append(QStringLiteral("pins.digitalWritePin("));
    SetTojiC(2);
  } else if (eqAny(word, {u"PRINT", u"?"})) {
    // Written at the statement's end, when all its items are known.
    mPrintItems.clear();
  } else if (eq(word, u"PWM")) {
    Append(QStringLiteral("pins.servoWritePin("));
    SetTojiC(2);
  } else if (eq(word, u"TEMPO")) {
    Append(QStringLiteral("music.setTempo("));
  } else if (eq(word, u"WAIT")) {
    Append(QStringLiteral("basic.pause("));
  } else if (eqAny(word, {u"LED", u"LOCATE", u"LC", u"LET"})) {
    // written at the statement's end
  } else {
    Append(dropped(word));
  }
  if (mRes.endsWith(u'(')) SetTojiC(1);
}

bool inPrint() { return eqAny(mCmd, {u"PRINT", u"?"}); }

void EndPrintItem(const QString& separator) {
  mPrintItems.append(collectedValue(mParam));
  mPrintItems.append(separator);
  mParam.clear();
}

namespace {

bool isStringLiteral(const QString& item) { return item.size() >= 2 && item.startsWith(u'"') && item.count(u'"') == 2 && item.endsWith(u'"'); }

// What PRINT writes: one number or one text as it is; several items, or a separator, as one
// text the way the board prints them (";" joins, "," puts a blank between); no item at all as an
// empty line.
QString printStatement(const QStringList& items) {
  const auto text = [](const QString& item) {
    return isStringLiteral(item) || item.contains(QStringLiteral("String.fromCharCode"));
  };
  if (items.size() == 1 && !items[0].isEmpty())
    return (text(items[0]) ? QStringLiteral("basic.showString(") : QStringLiteral("basic.showNumber(")) + items[0] + u')';
  QStringList parts;
  for (qsizetype i = 0; i < items.size(); i += 2) {
    const QString& item = items[i];
    if (!item.isEmpty()) parts << (isStringLiteral(item) ? item : u'(' + item + u')');
    if (i + 1 < items.size() && items[i + 1] == u",") parts << QStringLiteral("\" \"");
  }
  if (parts.isEmpty() || !isStringLiteral(parts.front())) parts.prepend(QStringLiteral("\"\""));
  return QStringLiteral("basic.showString(") + parts.join(u'+') + u')';
}

}  // namespace

void SetCommandEnd(const QString& endKind) {
  const QString& LF = AppModule::gLF;
  if (eqAny(mLoop, {u"FOR", u"TO", u"STEP"})) {
    writeForHeader();
  } else if (!currentLineMarked() && !mParam.contains(kDelete)) {
    // Conditions only ask whether they are 0; assignments keep their target; other statements
    // take a list of values. A dropped statement is not read.
    if (eqAny(mComp, {u"IF", u"ELIF"})) mParam = CompCompParam(mParam);
    else if (inPrint()) mParam = collectedValue(mParam);
    else if (!mParam.isEmpty())
      mParam = checked(mCmd.isEmpty() || eq(mCmd, u"LET") ? jsAssignment(mParam) : jsValueList(mParam)).text;
  }
  if (inPrint()) {
    mPrintItems.append(mParam);
    Append(printStatement(mPrintItems));
    mPrintItems.clear();
  } else if (eq(mCmd, u"LED")) {
    Append((mParam == u"1" ? QStringLiteral("led.plot(") : QStringLiteral("led.unplot(")) + mLastPos + u')');
  } else if (eqAny(mCmd, {u"LOCATE", u"LC"})) {
    mLastPos = mParam;
  } else if (eq(mCmd, u"WAIT")) {
    Append(waitMilliseconds(mParam));
  } else if (eq(mCmd, u"showleds")) {
    ConvShowLeds();
    Append(mParam + u')');
  } else if (eq(mCmd, u"showIcon")) {
    writeConverted(ConvMBShowIcon);
  } else if (eq(mCmd, u"showArrow")) {
    writeConverted(ConvMBShowArrow);
  } else if (eqAny(mCmd, {u"musicRingTone", u"RingTone"})) {
    writeConverted(ConvMBRingTone);
  } else if (eqAny(mCmd, {u"musicRest", u"Rest"})) {
    writeConverted(ConvMBBeatFraction);
  } else if (eqAny(mCmd, {u"musicPlayTone", u"PlayTone"})) {
    writeConverted(ConvMBPlayTone);
  } else if (eqAny(mCmd, {u"musicBeginMelody", u"BeginMelody"})) {
    writeConverted(ConvMBBeginMelody);
  } else if (eqAny(mCmd, {u"pinsSetPullup", u"SetPullup"})) {
    writePull(QStringLiteral("PullUp"));
  } else if (eqAny(mCmd, {u"pinsSetPullDown", u"SetPullDown"})) {
    writePull(QStringLiteral("PullDown"));
  } else if (eqAny(mCmd, {u"pinsSetPullNone", u"SetPullNone"})) {
    writePull(QStringLiteral("PullNone"));
  } else if (eq(mCmd, u"BEEP")) {
    // The fixed tone takes no arguments.
  } else {
    if (!mParam.isEmpty()) Append(mParam);
    DoToji();
  }

  if (mCompOpen > 0 && eq(endKind, u"EOL")) {
    // A closer on a dropped line would vanish with it.
    if (currentLineMarked()) Append(LF);
    Append(QString(mCompOpen, u'}'));
  }
  if (eq(endKind, u"EOL")) {
    mCompOpen = 0;
    mElseTaken.clear();
  }
  if (eq(endKind, u"EOL")) mComp.clear();
  if (!mRes.endsWith(LF)) Append(LF);
  mCmd.clear();
  mParam.clear();
  mAfterNext = false;
  DoTojiClear();
}

void SetJumpLabel(const QString& label) {
  const QString& LF = AppModule::gLF;
  if (mFunc) {
    if (currentLineMarked()) Append(LF);
    Append(mLabelEnd + LF);
  }
  mLabelEnd = QStringLiteral("})");
  QString opener;
  for (const LabelOpener& row : labelOpeners())
    if (matchesWord(label, row.labels)) {
      opener = QString::fromUtf16(row.opener);
      break;
    }
  if (opener.isEmpty()) {
    opener = QStringLiteral("function ") + label.mid(1) + QStringLiteral("() {");
    mLabelEnd = QStringLiteral("}");
  }
  Append(opener + LF);
  mFunc = true;
}

// ---- Extension words ----

void SetMBitStart(const QString& word) {
  for (const ValueWord& v : valueWords())
    if (matchesWord(word, v.words)) {
      mParam += QString::fromUtf16(v.text);
      if (v.args > 0) SetToji(v.args, 0);
      return;
    }
  DoTojiClear();
  mCmd = word;
  int args = 1;
  bool known = false;
  for (const StatementWord& s : statementWords())
    if (matchesWord(word, s.words)) {
      Append(QString::fromUtf16(s.opening));
      args = std::max(s.args, 1);
      known = true;
      break;
    }
  if (!known) Append(dropped(word));
  if (mRes.endsWith(u'(')) SetTojiC(args);
}

void ConvShowLeds() {
  QString t = unquoted(mParam);
  t.replace(u'1', u'#').replace(u'0', u'.');
  QString spaced;
  for (qsizetype i = 0; i < t.size(); ++i) {
    if (i > 0) spaced += u' ';
    spaced += t[i];
  }
  mParam = u'\'' + spaced + u'\'';
}

QString ConvMBShowIcon(const QString& arg) { return enumConvert(arg, icons(), QStringLiteral("IconNames."), {}); }

QString ConvMBShowArrow(const QString& arg) { return enumConvert(arg, arrows(), QStringLiteral("ArrowNames."), {}); }

QString ConvMBBeatFraction(const QString& arg) {
  return enumConvert(arg, beatFractions(), QStringLiteral("music.beat(BeatFraction."), QStringLiteral(")"));
}

QString ConvMBBuiltInMelody(const QString& arg) {
  return enumConvert(arg, melodies(), QStringLiteral("music.builtInMelody(Melodies."), QStringLiteral(")"));
}

QString ConvMBMelodyOption(const QString& arg) {
  return enumConvert(arg, melodyOptions(), QStringLiteral("MelodyOptions."), {});
}

QString ConvMBRingTone(const QString& arg) {
  for (const Note& n : notes())
    if (eq(arg, QStringView(n.name))) return QString::number(n.hertz);
  return arg;
}

QString ConvMBPlayTone(const QString& arg) { return splitConvert(arg, ConvMBRingTone, ConvMBBeatFraction); }

QString ConvMBBeginMelody(const QString& arg) { return splitConvert(arg, ConvMBBuiltInMelody, ConvMBMelodyOption); }

}  // namespace MicroBitModule
