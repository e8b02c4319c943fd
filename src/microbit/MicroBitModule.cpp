// The conversion pipeline: the walk over the tokens, IF, FOR, jumps and labels, the condition
// operators, the closer stack and the final assembly of the output.
#include "microbit/MicroBitModule.h"

#include "formats/NumberBase.h"
#include "microbit/MicroBitTables.h"
#include "platform/AppGlobals.h"

#include <exception>

namespace MicroBitModule {
namespace {

bool eq(const QString& a, QStringView b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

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
  mParam += operatorText(text);
}

void resetState(const TokenList& tokens) {
  mClb = &tokens;
  mCmd.clear();
  mComp.clear();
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
  DoTojiClear();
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

  if (eq(type, u"REM") || eq(type, u"LINE") || eq(type, u"SPACE")) return;
  if (eq(type, u"JUMP")) {
    if (eq(text, u"GOSUB") || eq(text, u"GSB")) {
      mJump = true;
    } else if (eq(text, u"RETURN") || eq(text, u"RTN")) {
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
    } else if (eq(text, u"ELSE")) {
      SetCommandEnd(QStringLiteral("COMP"));
      if (currentLineMarked()) Append(LF);
      Append(QStringLiteral("} else {") + LF);
    } else if (eq(text, u"ELIF")) {
      SetCommandEnd(QStringLiteral("COMP"));
      if (currentLineMarked()) Append(LF);
      Append(QStringLiteral("} else if("));
    }
    mComp = text;
    return;
  }
  if (eq(type, u"LOOP")) {
    if (eq(text, u"FOR")) {
      Append(QStringLiteral("for(let "));
    } else if (eq(text, u"TO")) {
      Append(mParam);
      mLoopVar = mParam.left(1);
      Append(QStringLiteral("; ") + mLoopVar + QStringLiteral("<="));
      mParam.clear();
    } else if (eq(text, u"STEP")) {
      Append(mParam + QStringLiteral("; ") + mLoopVar + QStringLiteral("+="));
      mParam.clear();
    } else if (eq(text, u"NEXT")) {
      if (!mParam.isEmpty()) Append(mParam + LF);
      mParam.clear();
      if (currentLineMarked()) Append(LF);
      Append(QStringLiteral("}") + LF);
      mAfterNext = true;  // the loop's names after NEXT are not written
    }
    mLoop = text;
    return;
  }
  if (eq(type, u"EOL") || eq(type, u"DELIM")) {
    if (text == u",") {
      if (!mAfterNext) DoComma();
    } else {
      SetCommandEnd(type);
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
    mParam += QString::fromLatin1(OVFDModule::ConvertNumType(text, OVFDModule::kNumToDec));
    return;
  }
  if (eq(type, u"VAR")) {
    if (!mAfterNext) mParam += text;
    return;
  }
  if (eq(type, u"STRING") || eq(type, u"DEC")) {
    mParam += text;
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
    for (qsizetype i = 0; i < qsizetype(tokens.size()); ++i) {
      mTarget = i;
      const QString& type = tokens[std::size_t(i)].type;
      const QString text = withoutByteOrderMark(tokens[std::size_t(i)].text);
      if (eq(mComp, u"IF") || eq(mComp, u"ELIF")) CheckCompThen(type);
      handleToken(type, text);
    }
    SetCommandEnd(tokens.empty() ? QString() : tokens.back().type);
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
    for (const QString& name : variables)
      if (name.size() == 1 && !body.contains(QStringLiteral("for(let ") + name, Qt::CaseInsensitive))
        header += QStringLiteral("let ") + name + QStringLiteral("=0") + LF;
    return header + body;
  } catch (const std::exception&) {
    return {};
  }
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
  mComp = QStringLiteral("THEN");
}

bool CheckPrevOpe(const QString& text) {
  if (text.isEmpty()) return true;
  static const QString kOps = QStringLiteral("+-*/&=^|<>%!");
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
