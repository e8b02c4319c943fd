// The conversion pipeline: the walk over the tokens, IF, FOR, jumps and labels, the condition
// operators, the closer stack and the final assembly of the output.
#include "microbit/MicroBitModule.h"

#include "analysis/Tokeniser.h"
#include "charset/OVFDModule.h"
#include "formats/NumberBase.h"
#include "microbit/MicroBitTables.h"
#include "platform/AppGlobals.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <algorithm>
#include <exception>
#include <utility>

namespace MicroBitModule {
namespace {

bool eq(const QString& a, QStringView b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Appends a collected text. Two signs in a row are an operator and a sign (A--3 is A-(-3));
// JavaScript reads two equal ones so only with a blank between them ("--" and "++" step).
void collect(const QString& text) {
  if (!text.isEmpty() && (text.front() == u'-' || text.front() == u'+') && mParam.endsWith(text.front())) mParam += u' ';
  mParam += text;
}

// A character of a string the micro:bit cannot show, named for the user: a kana or the yen sign
// with its code, a graphics or control code by its code alone (its character stands for nothing
// outside the board), anything else by its Unicode value.
QString unshownName(QChar c) {
  const int code = OVFDModule::codes::boardCodeOf(c.unicode());
  if (code >= 160 && code <= 223)
    return QStringLiteral("\u201C%1\u201D (code %2)").arg(QChar(OVFDModule::codes::kKana[std::size_t(code)])).arg(code);
  if (code >= 0) return QStringLiteral("code %1").arg(code);
  return OVFDModule::unheldNames({QString(c)});
}

// A string literal as JavaScript writes it: closed, with its backslashes doubled. The micro:bit
// shows the printable ASCII characters alone: every other character of the board's text (kana,
// the yen sign, graphics and control codes) is left out, and the note names it.
QString jsString(const QString& text) {
  QString body = text.mid(1);
  if (body.endsWith(u'"')) body.chop(1);
  QString shown;
  QStringList unshown;
  for (const QChar c : std::as_const(body)) {
    const char16_t unit = c == QChar(OVFDModule::codes::kOffsetSpace) ? u' ' : c.unicode();
    if (unit >= 32 && unit < 127) {
      shown += unit == u'\\' ? QStringLiteral("\\\\") : QString(QChar(unit));
    } else if (const QString name = unshownName(c); !unshown.contains(name)) {
      unshown << name;
    }
  }
  if (!unshown.isEmpty()) {
    const QString note = noteUnshown(mLine, unshown.join(QStringLiteral(", ")));
    if (!mNotes.contains(note)) mNotes << note;
  }
  return u'"' + shown + u'"';
}

// The FOR loop that NEXT closes; a refusal when none is open, or when the IF line it stands in
// did not open it.
OpenFor closeFor() {
  if (mFors.empty()) throw Refused{refusalNextWithoutFor(mLine)};
  if (mCompOpen > 0 && !mFors.back().inIf) throw Refused{refusalLoopAcrossBlock(mFors.back().line)};
  OpenFor f = mFors.back();
  mFors.pop_back();
  return f;
}

// A label block begins or ends: no loop may stay open across it.
void crossBlock() {
  if (!mFors.empty()) throw Refused{refusalLoopAcrossBlock(mFors.back().line)};
}

// Words the board writes as operators become JavaScript operators as they are collected, so that
// the names around them stay apart. One operator token may hold several operators the colouring
// did not part ("=NOT", "(NOT").
void collectOperator(const QString& text) {
  static constexpr std::pair<QStringView, QStringView> kWords[] = {
      {u"AND", u"&&"}, {u"OR", u"||"}, {u"NOT", u"!"}, {u"MOD", u"%"}};
  QString ops;
  for (qsizetype i = 0; i < text.size();) {
    const auto word = std::find_if(std::begin(kWords), std::end(kWords), [&](const auto& w) {
      return QStringView(text).mid(i).startsWith(w.first, Qt::CaseInsensitive);
    });
    if (word == std::end(kWords)) {
      ops += text[i++];
    } else {
      ops += word->second;
      i += word->first.size();
    }
  }
  collect(ops);
}

// The loop variables that some statement outside their loops reads or sets: in the program's
// text, before, after or beside the loops (a subroutine), or in a loop's own start value.
QStringList sharedLoopVariables(const TokenList& tokens) {
  QStringList loopVars, outside;
  std::vector<QString> open;  // the variables of the loops the walk is in
  QString target;             // the variable of a FOR header before its TO
  bool awaitTarget = false, afterNext = false;
  for (const Token& t : tokens) {
    if (eq(t.type, u"LOOP")) {
      awaitTarget = eq(t.text, u"FOR");
      if (eq(t.text, u"TO") && !target.isEmpty()) open.push_back(std::exchange(target, QString()));
      if (eq(t.text, u"NEXT")) {
        if (!open.empty()) open.pop_back();
        afterNext = true;  // names after NEXT are not written
      }
    } else if ((eq(t.type, u"EOL") || eq(t.type, u"DELIM")) && t.text != u",") {
      afterNext = false;
    } else if (eq(t.type, u"VAR") && !afterNext) {
      const QString name = t.text.trimmed().toUpper();
      if (awaitTarget) {
        target = name;
        loopVars << name;
        awaitTarget = false;
      } else if (std::find(open.begin(), open.end(), name) == open.end()) {
        outside << name;
      }
    }
  }
  QStringList shared;
  for (const QString& v : loopVars)
    if (outside.contains(v) && !shared.contains(v)) shared << v;
  return shared;
}

// A run no colouring rule marks that is one letter: the last name of a text without a final line
// end, which the board reads as the variable it names.
bool unmarkedName(const Token& t) {
  if (!eq(t.type, u"EOL") || RegModule::isLineEnd(t.type, t.text)) return false;
  const QString name = t.text.trimmed();
  return name.size() == 1 && name[0].isLetter() && name[0].unicode() <= 127;
}

TokenList readTokens(const TokenList& tokens) {
  TokenList read = tokens;
  for (Token& t : read)
    if (unmarkedName(t)) t = {QStringLiteral("VAR"), t.text.trimmed()};
  return read;
}

void resetState(const TokenList& tokens) {
  mTokens = readTokens(tokens);
  mClb = &mTokens;
  mCmd.clear();
  mComp.clear();
  mCompOpen = 0;
  mElseTaken.clear();
  mDeadRest = false;
  mRestLeftOut = false;
  mLeftOutLoops = 0;
  mIfStart = 0;
  mConditionWords.clear();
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
  mSharedLoopVars = sharedLoopVariables(mTokens);
  mRefusal.clear();
  mNotes.clear();
  mJumpWord.clear();
  DoTojiClear();
}

// The variable list, with the one-letter names of variables it lacks (a name the colouring left
// unmarked), in the list's order.
QStringList declared(const QStringList& variables, const TokenList& tokens) {
  QStringList names = variables;
  bool added = false;
  for (const Token& t : tokens) {
    if (!eq(t.type, u"VAR")) continue;
    const QString name = t.text.trimmed();
    if (name.size() != 1 || names.contains(name, Qt::CaseInsensitive)) continue;
    names.append(name);
    added = true;
  }
  if (added) std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) { return a.compare(b) < 0; });
  return names;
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
    if (!RegModule::isLineEnd(type, text)) {
      // A NEXT left out with an IF ends a loop begun before it: the board leaves that loop when the
      // IF is false, which the JavaScript cannot nest, as with any loop across a one-line IF.
      if (mRestLeftOut && eq(type, u"LOOP") && eq(text, u"FOR")) ++mLeftOutLoops;
      if (mRestLeftOut && eq(type, u"LOOP") && eq(text, u"NEXT")) {
        if (mLeftOutLoops > 0) --mLeftOutLoops;
        else if (!mFors.empty()) throw Refused{refusalLoopAcrossBlock(mFors.back().line)};
      }
      return;
    }
    mDeadRest = false;
    mRestLeftOut = false;
  }
  // A GOTO's label target is no block start; a GOSUB whose target is no label has no call.
  if (type != u"SPACE") {
    if (mGoto) {
      mGoto = false;
      if (eq(type, u"LABEL")) return;
    }
    if (mJump && !eq(type, u"LABEL")) {
      Append(dropped(mJumpWord));
      mJump = false;
    }
  }

  if (eq(type, u"LINE")) mLine = text.trimmed();
  if (eq(type, u"REM") || eq(type, u"LINE") || eq(type, u"SPACE")) return;
  if (eq(type, u"JUMP")) {
    if (eq(text, u"GOSUB") || eq(text, u"GSB")) {
      mJump = true;
      mJumpWord = text;
    } else if (eq(text, u"RETURN") || eq(text, u"RTN")) {
      if (currentLineMarked()) Append(LF);
      if (mCompOpen > 0 && mFunc) {
        // Inside a one-line IF the subroutine goes on after the line: it returns from there.
        Append(QStringLiteral("return"));
      } else {
        crossBlock();
        Append(mLabelEnd + LF);
        mFunc = false;
      }
    } else {
      Append(dropped(text));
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
      mIfStart = mRes.size();
      mConditionWords.clear();
      Append(QStringLiteral("if("));
    } else if (eq(text, u"THEN")) {
      if (!leaveOutCondition()) {
        SetCommandEnd(QStringLiteral("COMP"));
        Append(QStringLiteral(") {") + LF);
        OpenIfBlock();
      }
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
      // Left out, the ELIF leaves the block before it closed.
      Append(QStringLiteral("}"));
      mIfStart = mRes.size();
      mConditionWords.clear();
      Append(QStringLiteral(" else if("));
      if (mCompOpen > 0) {  // its THEN opens the next one
        --mCompOpen;
        mElseTaken.pop_back();
      }
    }
    mComp = text;
    return;
  }
  if (eq(type, u"LOOP")) {
    // The header is written whole at the end of its statement, once its step is known.
    if (eq(text, u"FOR")) {
      mFors.push_back({mLine, mCompOpen > 0});
    } else if (eq(text, u"TO") && !mFors.empty()) {
      mFors.back().init = std::exchange(mParam, QString());
    } else if (eq(text, u"STEP") && !mFors.empty()) {
      mFors.back().limit = std::exchange(mParam, QString());
    } else if (eq(text, u"NEXT")) {
      const OpenFor loop = closeFor();
      if (!mParam.isEmpty() && !mParam.contains(kDelete)) Append(checked(jsAssignment(mParam)).text + LF);
      mParam.clear();
      if (currentLineMarked()) Append(LF);
      if (!loop.exit.isEmpty()) Append(QStringLiteral("if(") + loop.exit + QStringLiteral(") break") + LF);
      Append(QStringLiteral("}") + LF);
      if (!loop.restore.isEmpty()) Append(loop.restore + LF);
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
      // A run no colouring rule marks (a name among them is read as a VAR): a fraction's point,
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
  if (eq(type, u"ARRAY")) Append(dropped(text));
}

}  // namespace

void Append(const QString& text) { mRes += text; }

QString ConvertMicroBitJS(const QStringList& variables, const TokenList& tokens) {
  const QString& LF = AppModule::gLF;
  try {
    resetState(tokens);
    const qsizetype n = qsizetype(mTokens.size());
    for (qsizetype i = 0; i < n; ++i) {
      mTarget = i;
      const QString& type = mTokens[std::size_t(i)].type;
      const QString text = withoutByteOrderMark(mTokens[std::size_t(i)].text);
      // A line number alone on the last line, typed without a line end after it, is no number.
      const bool lineStart = i == 0 || RegModule::isLineEnd(mTokens[std::size_t(i - 1)].type, mTokens[std::size_t(i - 1)].text);
      if (lineStart && i + 1 == n && eq(type, u"DEC")) continue;
      if (eq(mComp, u"IF") || eq(mComp, u"ELIF")) CheckCompThen(type, text);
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
    for (const QString& name : declared(variables, mTokens))
      if (name.size() == 1 && !body.contains(QStringLiteral("for(let ") + name, Qt::CaseInsensitive))
        header += QStringLiteral("let ") + name + QStringLiteral("=0") + LF;
    return header + body;
  } catch (const Refused& r) {
    mRefusal = r.message;
    mNotes.clear();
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

QString refusalForNeverRuns(const QString& line) {
  return QCoreApplication::translate("MicroBitModule",
                                     "Line %1: this FOR starts beyond its limit in the direction of its step; the board "
                                     "stops there with \"Illegal argument\".")
      .arg(line);
}

QString refusalForHeader(const QString& line) {
  return QCoreApplication::translate("MicroBitModule", "Line %1: this FOR has no JavaScript form, so its loop cannot be written.")
      .arg(line);
}

QString refusalExpression(const QString& line) {
  return QCoreApplication::translate("MicroBitModule", "Line %1: the board cannot read this expression, so it has no JavaScript form.")
      .arg(line);
}

QString refusalShift(const QString& line, const QString& op) {
  return QCoreApplication::translate("MicroBitModule",
                                     "Line %1: %2 gives the board's value in JavaScript only with a count written as a number.")
      .arg(line, op);
}

QString noteLeftOut(const QString& line, const QString& word) {
  return QCoreApplication::translate("MicroBitModule", "Line %1: %2 has no micro:bit form, so its statement was left out.")
      .arg(line, word);
}

QString noteUnshown(const QString& line, const QString& characters) {
  return QCoreApplication::translate("MicroBitModule",
                                     "Line %1: the micro:bit cannot show %2, so each was left out of its text.")
      .arg(line, characters);
}

QString noteIfLeftOut(const QString& line, const QString& word) {
  return QCoreApplication::translate("MicroBitModule",
                                     "Line %1: %2 has no micro:bit form, so the IF it stands in was left out with the "
                                     "rest of its line.")
      .arg(line, word);
}

QString dropped(const QString& word) {
  if (eq(mComp, u"IF") || eq(mComp, u"ELIF")) {
    mConditionWords << word.trimmed();
    return kDelete;
  }
  const QString note = noteLeftOut(mLine, word.trimmed());
  if (!mNotes.contains(note)) mNotes << note;
  return kDelete;
}

bool leaveOutCondition() {
  if (!mParam.contains(kDelete) && !QStringView(mRes).mid(mIfStart).contains(kDelete)) return false;
  mRes.truncate(mIfStart);
  for (const QString& word : std::as_const(mConditionWords)) {
    const QString note = noteIfLeftOut(mLine, word);
    if (!mNotes.contains(note)) mNotes << note;
  }
  mConditionWords.clear();
  mParam.clear();
  mCmd.clear();
  DoTojiClear();
  mComp = QStringLiteral("THEN");
  mDeadRest = true;
  mRestLeftOut = true;
  mLeftOutLoops = 0;
  return true;
}

bool currentLineMarked() {
  const qsizetype lf = mRes.lastIndexOf(AppModule::gLF);
  return QStringView(mRes).mid(lf + 1).contains(kDelete, Qt::CaseInsensitive);
}

void DoComma() {
  mParam += u',';
  if (mTojiC < 0) return;
  --mTojiN[std::size_t(mTojiC)];
  if (mTojiT[std::size_t(mTojiC)] == 0 && mTojiN[std::size_t(mTojiC)] <= 0) DoTojiDel();
}

void CheckCompThen(const QString& type, const QString& text) {
  if (CheckPrevOpe(mParam)) return;
  // The board goes on with the next statement after a true condition, whatever word begins it.
  // A ":" ends the condition as THEN does.
  const bool statement = eq(type, u"VAR") || eq(type, u"CMD") || eq(type, u"M:Bit") || eq(type, u"JUMP") ||
                         eq(type, u"ARRAY") || (eq(type, u"COMP") && eq(text, u"IF")) ||
                         (eq(type, u"LOOP") && (eq(text, u"FOR") || eq(text, u"NEXT"))) ||
                         (eq(type, u"DELIM") && text == u":");
  if (!statement) return;
  if (leaveOutCondition()) return;
  SetCommandEnd(type);
  Append(QStringLiteral(") {") + AppModule::gLF);
  OpenIfBlock();
  mComp = QStringLiteral("THEN");
}

bool CheckPrevOpe(const QString& text) {
  if (text.isEmpty()) return true;
  // A word without a micro:bit form stands for a value.
  if (text.endsWith(kDelete)) return false;
  // An open parenthesis, or a comma inside one, still waits for what closes it.
  if (parenthesisDepth(text) > 0) return true;
  // "~" too: in IF ~A PRINT 1 the condition is ~A, which still waits for its A.
  static const QString kOps = QStringLiteral("+-*/&=^|<>%!~(");
  if (kOps.contains(text.back())) return true;
  if (text.right(2).compare(u"OR", Qt::CaseInsensitive) == 0) return true;
  const QString last3 = text.right(3);
  return eq(last3, u"AND") || eq(last3, u"MOD") || eq(last3, u"NOT");
}

QString CompCompParam(const QString& text) { return checked(jsExpression(text, ValueUse::Truth)).text; }

JsExpression checked(JsExpression e) {
  if (e.ok()) return e;
  if (e.problem == kUnreadable) throw Refused{refusalExpression(mLine)};
  throw Refused{refusalShift(mLine, e.problem)};
}

void EndLine() {
  // A loop begun inside a one-line IF must end on that line: the IF's block closes here.
  if (!mFors.empty() && mFors.back().inIf) throw Refused{refusalLoopAcrossBlock(mFors.back().line)};
  if (eq(mComp, u"IF") || eq(mComp, u"ELIF")) {
    // A condition with nothing after it still opens its block, unless it is left out.
    if (!leaveOutCondition()) {
      SetCommandEnd(QStringLiteral("COMP"));
      Append(QStringLiteral(") {") + AppModule::gLF);
      OpenIfBlock();
    }
    mComp = QStringLiteral("THEN");
  }
  // The line ends here, and with it the rest an IF left out.
  mDeadRest = false;
  mRestLeftOut = false;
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
  qsizetype depth = 0;
  QChar quote;
  for (const QChar c : text) {
    if (!quote.isNull()) {
      if (c == quote) quote = QChar();
    } else if (c == u'"' || c == u'\'') {
      quote = c;
    } else if (c == u'(') {
      ++depth;
    } else if (c == u')' && depth > 0) {
      --depth;
    }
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
