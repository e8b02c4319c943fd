// The conversion pipeline: the walk over the tokens, IF, FOR, jumps and labels, the condition
// operators, the closer stack and the final assembly of the output.
#include "microbit/MicroBitModule.h"

#include "analysis/Tokeniser.h"
#include "formats/NumberBase.h"
#include "microbit/MicroBitTables.h"
#include "platform/AppGlobals.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <algorithm>
#include <exception>

namespace MicroBitModule {
namespace {

bool eq(const QString& a, QStringView b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// A program the JavaScript cannot hold as the board runs it.
struct Refused {
  QString message;
};

// Appends a collected text. Two signs in a row are an operator and a sign (A--3 is A-(-3));
// JavaScript reads two equal ones so only with a blank between them ("--" and "++" step).
void collect(const QString& text) {
  if (!text.isEmpty() && (text.front() == u'-' || text.front() == u'+') && mParam.endsWith(text.front())) mParam += u' ';
  mParam += text;
}

// A string literal as JavaScript writes it: closed, with its backslashes doubled.
QString jsString(const QString& text) {
  QString body = text.mid(1);
  if (body.endsWith(u'"')) body.chop(1);
  body.replace(u'\\', QStringLiteral("\\\\"));
  return u'"' + body + u'"';
}

// The FOR loop that NEXT closes; a refusal when none is open, or when the IF line it stands in
// did not open it.
void closeFor() {
  if (mFors.empty()) throw Refused{refusalNextWithoutFor(mLine)};
  if (mCompOpen > 0 && !mFors.back().inIf) throw Refused{refusalLoopAcrossBlock(mFors.back().line)};
  mFors.pop_back();
}

// A label block begins or ends: no loop may stay open across it.
void crossBlock() {
  if (!mFors.empty()) throw Refused{refusalLoopAcrossBlock(mFors.back().line)};
}

// The output line being written holds the deletion marker.
bool currentLineMarked() {
  const qsizetype lf = mRes.lastIndexOf(AppModule::gLF);
  return QStringView(mRes).mid(lf + 1).contains(kDelete, Qt::CaseInsensitive);
}

// Words the board writes as operators become JavaScript operators as they are collected.
QString operatorText(const QString& text) {
  if (eq(text, u"AND")) return QStringLiteral("&&");
  if (eq(text, u"OR")) return QStringLiteral("||");
  if (eq(text, u"NOT")) return QStringLiteral("!");
  if (eq(text, u"MOD")) return QStringLiteral("%");
  if (text == u"<>" || text == u"><") return QStringLiteral("!=");
  return text;
}

void collectOperator(const QString& text) {
  // "<" and ">" may come as two tokens: the pair still means "not equal".
  if ((text == u">" && mParam.endsWith(u'<')) || (text == u"<" && mParam.endsWith(u'>'))) {
    mParam.chop(1);
    mParam += QStringLiteral("!=");
    return;
  }
  collect(operatorText(text));
}

void resetState(const TokenList& tokens) {
  mClb = &tokens;
  mCmd.clear();
  mComp.clear();
  mCompOpen = 0;
  mElseTaken.clear();
  mDeadRest = false;
  mLoop.clear();
  mLoopVar.clear();
  mParam.clear();
  mRes.clear();
  mLabelEnd.clear();
  mFunc = false;
  mJump = false;
  mGoto = false;
  mAfterNext = false;
  mLastPos = QStringLiteral("0,0");
  mTarget = 0;
  mLine = QStringLiteral("1");
  mTextLine = 1;
  mPrintItems.clear();
  mFors.clear();
  mRefusal.clear();
  DoTojiClear();
}

// The variable list, with the one-letter names the colouring left unmarked (a name that ends the
// program without a final line end), in the list's order.
QStringList declared(const QStringList& variables, const TokenList& tokens) {
  QStringList names = variables;
  bool added = false;
  for (const Token& t : tokens) {
    if (!eq(t.type, u"EOL") || RegModule::isLineEnd(t.type, t.text)) continue;
    const QString name = t.text.trimmed();
    if (name.size() != 1 || !name[0].isLetter() || name[0].unicode() > 127) continue;
    if (names.contains(name, Qt::CaseInsensitive)) continue;
    names.append(name);
    added = true;
  }
  if (added) std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) { return a.compare(b) < 0; });
  return names;
}

// ---- Integer division: text positions inside quoted texts are skipped ----

bool isNameChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'.' || c == u'$'; }

std::vector<bool> quotedMask(const QString& t) {
  std::vector<bool> quoted(std::size_t(t.size()), false);
  QChar open;
  for (qsizetype i = 0; i < t.size(); ++i) {
    const bool quote = t[i] == u'"' || t[i] == u'\'';
    if (!open.isNull()) {
      quoted[std::size_t(i)] = true;
      if (t[i] == open) open = QChar();
    } else if (quote) {
      quoted[std::size_t(i)] = true;
      open = t[i];
    }
  }
  return quoted;
}

// The "(" that the ")" at close closes, or -1.
qsizetype groupStart(const QString& t, const std::vector<bool>& q, qsizetype close) {
  int depth = 0;
  for (qsizetype i = close; i >= 0; --i) {
    if (q[std::size_t(i)]) continue;
    if (t[i] == u')') ++depth;
    if (t[i] == u'(' && --depth == 0) return i;
  }
  return -1;
}

// The ")" that closes the "(" at open, or -1.
qsizetype groupEnd(const QString& t, const std::vector<bool>& q, qsizetype open) {
  int depth = 0;
  for (qsizetype i = open; i < t.size(); ++i) {
    if (q[std::size_t(i)]) continue;
    if (t[i] == u'(') ++depth;
    if (t[i] == u')' && --depth == 0) return i;
  }
  return -1;
}

// The start of the name, number, call or group that ends right before end; -1 for none.
qsizetype primaryStart(const QString& t, const std::vector<bool>& q, qsizetype end) {
  qsizetype i = end - 1;
  if (i < 0 || q[std::size_t(i)]) return -1;
  if (t[i] == u')') {
    i = groupStart(t, q, i);
    if (i < 0) return -1;
    --i;  // a called name before the group
  } else if (!isNameChar(t[i])) {
    return -1;
  }
  while (i >= 0 && !q[std::size_t(i)] && isNameChar(t[i])) --i;
  return i + 1;
}

// The left operand of the division at slash: the products and remainders before it, as the board
// and JavaScript both bind them, with their signs; -1 for none.
qsizetype dividendStart(const QString& t, const std::vector<bool>& q, qsizetype slash) {
  static const QString kBefore = QStringLiteral("=<>!&|+-*/%^~(,");
  qsizetype start = primaryStart(t, q, slash);
  while (start >= 0) {
    // A sign with an operator or nothing before it belongs to the operand.
    while (start > 0 && (t[start - 1] == u'-' || t[start - 1] == u'+' || t[start - 1] == u'~') &&
           (start == 1 || kBefore.contains(t[start - 2])))
      --start;
    if (start == 0 || q[std::size_t(start - 1)] || (t[start - 1] != u'*' && t[start - 1] != u'%')) return start;
    const qsizetype before = primaryStart(t, q, start - 1);
    if (before < 0) return start;
    start = before;
  }
  return -1;
}

// The end (exclusive) of the right operand that starts at from; -1 for none.
qsizetype divisorEnd(const QString& t, const std::vector<bool>& q, qsizetype from) {
  qsizetype i = from;
  while (i < t.size() && !q[std::size_t(i)] && (t[i] == u'-' || t[i] == u'+' || t[i] == u'~')) ++i;
  if (i >= t.size() || q[std::size_t(i)]) return -1;
  if (isNameChar(t[i])) {
    while (i < t.size() && !q[std::size_t(i)] && isNameChar(t[i])) ++i;
    if (i >= t.size() || t[i] != u'(') return i;
  }
  if (t[i] != u'(') return -1;
  const qsizetype close = groupEnd(t, q, i);
  return close < 0 ? -1 : close + 1;
}

QString withoutByteOrderMark(QString text) {
  const qsizetype bom = text.indexOf(QChar(0xFEFF));
  if (bom >= 0) return text.remove(bom, 1);
  const qsizetype latin = text.indexOf(QStringLiteral("\u00EF\u00BB\u00BF"));
  if (latin >= 0) text.remove(latin, 3);
  return text;
}

void handleToken(const QString& type, const QString& text) {
  const QString& LF = AppModule::gLF;
  if (mDeadRest) {
    if (!RegModule::isLineEnd(type, text)) return;
    mDeadRest = false;
  }
  // A GOTO's label target is no block start; a GOSUB whose target is no label has no call.
  if (type != u"SPACE") {
    if (mGoto) {
      mGoto = false;
      if (eq(type, u"LABEL")) return;
    }
    if (mJump && !eq(type, u"LABEL")) {
      Append(kDelete);
      mJump = false;
    }
  }

  if (eq(type, u"LINE")) mLine = text.trimmed();
  if (eq(type, u"REM") || eq(type, u"LINE") || eq(type, u"SPACE")) return;
  if (eq(type, u"JUMP")) {
    if (eq(text, u"GOSUB") || eq(text, u"GSB")) {
      mJump = true;
    } else if (eq(text, u"RETURN") || eq(text, u"RTN")) {
      crossBlock();
      if (currentLineMarked()) Append(LF);
      Append(mLabelEnd + LF);
      mFunc = false;
    } else {
      Append(kDelete);
      mGoto = true;
    }
    return;
  }
  if (eq(type, u"LABEL")) {
    if (mJump) {
      Append(text.mid(1) + QStringLiteral("()") + LF);
      mJump = false;
    } else {
      crossBlock();
      SetJumpLabel(text);
    }
    return;
  }
  if (eq(type, u"COMP")) {
    if (eq(text, u"IF")) {
      Append(QStringLiteral("if("));
    } else if (eq(text, u"THEN")) {
      mParam = CompCompParam(mParam);
      SetCommandEnd(QStringLiteral("COMP"));
      Append(QStringLiteral(") {") + LF);
      OpenIfBlock();
    } else if (eq(text, u"ELSE")) {
      SetCommandEnd(QStringLiteral("COMP"));
      if (mElseTaken.empty() || mElseTaken.back()) {
        // A false IF goes on after the first ELSE behind it, or past the line when another IF
        // comes first, so an ELSE belongs to the innermost IF; one more ELSE, or one without an
        // IF, only ends what runs before it.
        mDeadRest = true;
      } else {
        mElseTaken.back() = true;
        if (currentLineMarked()) Append(LF);
        Append(QStringLiteral("} else {") + LF);
      }
    } else if (eq(text, u"ELIF")) {
      SetCommandEnd(QStringLiteral("COMP"));
      if (currentLineMarked()) Append(LF);
      Append(QStringLiteral("} else if("));
      if (mCompOpen > 0) {  // its THEN opens the next one
        --mCompOpen;
        mElseTaken.pop_back();
      }
    }
    mComp = text;
    return;
  }
  if (eq(type, u"LOOP")) {
    if (eq(text, u"FOR")) {
      mFors.push_back({mLine, mCompOpen > 0});
      Append(QStringLiteral("for(let "));
    } else if (eq(text, u"TO")) {
      Append(integerDivision(mParam));
      mLoopVar = mParam.left(1);
      Append(QStringLiteral("; ") + mLoopVar + QStringLiteral("<="));
      mParam.clear();
    } else if (eq(text, u"STEP")) {
      Append(integerDivision(mParam) + QStringLiteral("; ") + mLoopVar + QStringLiteral("+="));
      mParam.clear();
    } else if (eq(text, u"NEXT")) {
      closeFor();
      if (!mParam.isEmpty()) Append(integerDivision(mParam) + LF);
      mParam.clear();
      if (currentLineMarked()) Append(LF);
      Append(QStringLiteral("}") + LF);
      mAfterNext = true;  // the loop's names after NEXT are not written
    }
    mLoop = text;
    return;
  }
  if (eq(type, u"EOL") || eq(type, u"DELIM")) {
    // Between PRINT's items "," and ";" separate them; inside an item's parentheses a comma
    // separates a function's arguments.
    if ((text == u"," || text == u";") && inPrint() && parenthesisDepth(mParam) == 0) {
      EndPrintItem(text);
    } else if (text == u",") {
      if (!mAfterNext) DoComma();
    } else if (eq(type, u"DELIM")) {
      SetCommandEnd(type);
    } else if (RegModule::isLineEnd(type, text)) {
      EndLine();
      // A line without a number is named by its place in the text.
      mLine = QString::number(++mTextLine);
    } else if (!mAfterNext) {
      // A run no colouring rule marks: a name at the very end of the program, a fraction's point,
      // the word ENTER; blanks, such as a tab, are not collected.
      collect(QString(text).remove(QRegularExpression(QStringLiteral("\\s"))));
    }
    return;
  }
  if (eq(type, u"CMD")) {
    SetCommandStart(text);
    return;
  }
  if (eq(type, u"M:Bit")) {
    SetMBitStart(text);
    return;
  }
  if (eq(type, u"BIN") || eq(type, u"HEX")) {
    collect(QString::fromLatin1(OVFDModule::ConvertNumType(text, OVFDModule::kNumToDec)));
    return;
  }
  if (eq(type, u"VAR")) {
    if (!mAfterNext) mParam += text;
    return;
  }
  if (eq(type, u"STRING")) {
    mParam += jsString(text);
    return;
  }
  if (eq(type, u"DEC")) {
    collect(text);
    return;
  }
  if (eq(type, u"OPCODE")) {
    collectOperator(text);
    return;
  }
  // An array reference has no JavaScript form: its statement is dropped whole.
  if (eq(type, u"ARRAY")) Append(kDelete);
}

}  // namespace

void Append(const QString& text) { mRes += text; }

QString ConvertMicroBitJS(const QStringList& variables, const TokenList& tokens) {
  const QString& LF = AppModule::gLF;
  try {
    resetState(tokens);
    const qsizetype n = qsizetype(tokens.size());
    for (qsizetype i = 0; i < n; ++i) {
      mTarget = i;
      const QString& type = tokens[std::size_t(i)].type;
      const QString text = withoutByteOrderMark(tokens[std::size_t(i)].text);
      // A line number alone on the last line, typed without a line end after it, is no number.
      const bool lineStart = i == 0 || RegModule::isLineEnd(tokens[std::size_t(i - 1)].type, tokens[std::size_t(i - 1)].text);
      if (lineStart && i + 1 == n && eq(type, u"DEC")) continue;
      if (eq(mComp, u"IF") || eq(mComp, u"ELIF")) CheckCompThen(type);
      handleToken(type, text);
    }
    // The end of the program ends its last line.
    EndLine();
    if (!mFors.empty()) throw Refused{refusalForWithoutNext(mFors.back().line)};
    // A label block still open at the end is closed there.
    if (mFunc) {
      if (currentLineMarked()) Append(LF);
      Append(mLabelEnd + LF);
      mFunc = false;
    }

    QString out = mRes;
    for (const auto& pin : MicroBitTables::pinRewrites())
      out.replace(QString::fromUtf16(pin.from), QString::fromUtf16(pin.to), Qt::CaseInsensitive);

    QString body;
    for (const QString& line : out.split(LF))
      if (!line.isEmpty() && !line.contains(kDelete, Qt::CaseInsensitive)) body += line + LF;

    QString header;
    for (const QString& name : declared(variables, tokens))
      if (name.size() == 1 && !body.contains(QStringLiteral("for(let ") + name, Qt::CaseInsensitive))
        header += QStringLiteral("let ") + name + QStringLiteral("=0") + LF;
    return header + body;
  } catch (const Refused& r) {
    mRefusal = r.message;
    return {};
  } catch (const std::exception&) {
    return {};
  }
}

QString refusalForWithoutNext(const QString& line) {
  return QCoreApplication::translate("MicroBitModule", "Line %1: FOR has no NEXT, so its loop cannot be closed.").arg(line);
}

QString refusalNextWithoutFor(const QString& line) {
  return QCoreApplication::translate("MicroBitModule", "Line %1: NEXT has no FOR to close.").arg(line);
}

QString refusalLoopAcrossBlock(const QString& line) {
  return QCoreApplication::translate("MicroBitModule",
                                     "Line %1: the FOR loop that begins here reaches across the end of a one-line IF, "
                                     "a label or a RETURN, which JavaScript cannot nest.")
      .arg(line);
}

void DoComma() {
  mParam += u',';
  if (mTojiC < 0) return;
  --mTojiN[std::size_t(mTojiC)];
  if (mTojiT[std::size_t(mTojiC)] == 0 && mTojiN[std::size_t(mTojiC)] <= 0) DoTojiDel();
}

void CheckCompThen(const QString& type) {
  if (CheckPrevOpe(mParam)) return;
  if (!eq(type, u"VAR") && !eq(type, u"CMD") && !eq(type, u"M:Bit")) return;
  mParam = CompCompParam(mParam);
  SetCommandEnd(type);
  Append(QStringLiteral(") {") + AppModule::gLF);
  OpenIfBlock();
  mComp = QStringLiteral("THEN");
}

bool CheckPrevOpe(const QString& text) {
  if (text.isEmpty()) return true;
  // An open parenthesis, or a comma inside one, still waits for what closes it.
  if (parenthesisDepth(text) > 0) return true;
  static const QString kOps = QStringLiteral("+-*/&=^|<>%!(");
  if (kOps.contains(text.back())) return true;
  if (text.right(2).compare(u"OR", Qt::CaseInsensitive) == 0) return true;
  const QString last3 = text.right(3);
  return eq(last3, u"AND") || eq(last3, u"MOD") || eq(last3, u"NOT");
}

QString CompCompParam(const QString& text) {
  QString t = text;
  t.replace(QStringLiteral("="), QStringLiteral("=="));
  t.replace(QStringLiteral("==>"), QStringLiteral("=>"));
  t.replace(QStringLiteral("<=="), QStringLiteral("<="));
  t.replace(QStringLiteral("==<"), QStringLiteral("=<"));
  t.replace(QStringLiteral(">=="), QStringLiteral(">="));
  // Only a lone "&" or "|" is doubled: "&&" and "||" collected from AND and OR stay.
  QString out;
  out.reserve(t.size() + 4);
  for (qsizetype i = 0; i < t.size(); ++i) {
    const QChar c = t[i];
    if ((c == u'&' || c == u'|') && (i == 0 || t[i - 1] != c) && (i + 1 >= t.size() || t[i + 1] != c)) {
      out += c;
      out += c;
    } else {
      out += c;
    }
  }
  return out;
}

QString integerDivision(const QString& text) {
  if (!text.contains(u'/')) return text;
  QString t = text;
  qsizetype from = 0;
  for (;;) {
    const std::vector<bool> q = quotedMask(t);
    qsizetype slash = -1;
    for (qsizetype i = from; i < t.size() && slash < 0; ++i)
      if (t[i] == u'/' && !q[std::size_t(i)]) slash = i;
    if (slash < 0) return t;
    const qsizetype left = dividendStart(t, q, slash);
    const qsizetype right = divisorEnd(t, q, slash + 1);
    if (left < 0 || right < 0) {
      from = slash + 1;
      continue;
    }
    // Leftmost first: a division to the left is already a call, which the next one takes whole.
    t.replace(left, right - left,
              QStringLiteral("Math.idiv(") + t.mid(left, slash - left) + u',' + t.mid(slash + 1, right - slash - 1) + u')');
    from = left;
  }
}

void EndLine() {
  // A loop begun inside a one-line IF must end on that line: the IF's block closes here.
  if (!mFors.empty() && mFors.back().inIf) throw Refused{refusalLoopAcrossBlock(mFors.back().line)};
  if (eq(mComp, u"IF") || eq(mComp, u"ELIF")) {
    // A condition with nothing after it still opens its block, unless its line is dropped (a GOTO
    // after it), which takes the condition with it.
    const bool dropped = currentLineMarked();
    mParam = CompCompParam(mParam);
    SetCommandEnd(QStringLiteral("COMP"));
    if (!dropped) {
      Append(QStringLiteral(") {") + AppModule::gLF);
      OpenIfBlock();
    }
    mComp = QStringLiteral("THEN");
  }
  SetCommandEnd(QStringLiteral("EOL"));
}

void OpenIfBlock() {
  ++mCompOpen;
  mElseTaken.push_back(false);
}

void SetToji(qint64 count, qint64 kind) {
  mTojiN.push_back(count - 1);
  mTojiS.append(kind == 1 ? QStringLiteral(")") : QString());
  mTojiT.push_back(kind);
  mTojiC = qint64(mTojiN.size()) - 1;
}

void SetTojiC(qint64 count) { SetToji(count, 1); }

void DoToji() {
  if (mTojiC >= 0) Append(mTojiS.first());
  DoTojiClear();
}

void DoTojiClear() {
  mTojiN.clear();
  mTojiS.clear();
  mTojiT.clear();
  mTojiC = -1;
}

void DoTojiDel() {
  if (mTojiC < 0) return;
  mTojiN.pop_back();
  mTojiS.removeLast();
  mTojiT.pop_back();
  mTojiC = qint64(mTojiN.size()) - 1;
}

qsizetype parenthesisDepth(const QString& text) {
  const std::vector<bool> quoted = quotedMask(text);
  qsizetype depth = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (quoted[std::size_t(i)]) continue;
    if (text[i] == u'(') ++depth;
    if (text[i] == u')' && depth > 0) --depth;
  }
  return depth;
}

bool isNumeric(const QString& text) {
  qsizetype i = 0;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) ++i;
  qsizetype digits = 0;
  while (i < text.size() && text[i].isDigit() && text[i].unicode() < 128) ++i, ++digits;
  if (i < text.size() && text[i] == u'.') {
    ++i;
    while (i < text.size() && text[i].isDigit() && text[i].unicode() < 128) ++i, ++digits;
  }
  return digits > 0 && i == text.size();
}

}  // namespace MicroBitModule
