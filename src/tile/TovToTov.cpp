/*
 * Describes each tile command in words, as a phrase and the menu path that leads to the tile,
 * joined by " : ". TovToTov decodes one command; ConvHextoTov calls it for each 16 digits up to
 * the end opcode, then splits every line at that separator to align or hide the two halves. The
 * separator is therefore a contract between the two functions. Path words come from the vocabulary
 * arrays through W and box names from gQBoxA, so SetTovLang must have run first, and SetBoxLang
 * again after a vocabulary change.
 */
#include "tile/TovToTov.h"

#include "tile/TovLanguage.h"

#include <QStringList>

namespace TovModule {

using namespace TovLanguage;

namespace {

const QString kTo = QStringLiteral(" > ");

QString N(qint64 x) { return QString::number(x); }

// A character the view can show on one line: printable ASCII as itself, every other board code
// (line ends included) as its display-font glyph U+0100 + code.
QString printed(qint64 code) {
  // The mask also brings negative operands into 0-255: -1 becomes 255 and shows U+01FF.
  const int c = int(code & 0xFF);
  return QString(QChar(char16_t(c >= 32 && c <= 127 ? c : 0x100 + c)));
}

// Counts on from the letter X, so 0, 1, 2 give X, Y, Z. Results below the blank become "?" (-57
// gives code 31), and the upper bound keeps surrogate codes out.
QString axisOf(qint64 a) {
  const qint64 code = 'X' + a;
  return code >= 32 && code < 0xD800 ? QString(QChar(char16_t(code))) : QStringLiteral("?");
}

}  // namespace

// Boxes 0-7 use the prepared names; 8-26 are put together here with the letters H to Z, since 64 +
// 8 is H. The two ranges agree in language only while gQBoxA was built for the current gQLn.
QString boxName(qint64 x) {
  if (x >= 0 && x <= 7) return gQBoxA[std::size_t(x)];
  if (x >= 8 && x <= 26) return W(gQBoxM) + QChar(char16_t(64 + x));
  return W(gQBoxM) + QStringLiteral("?");
}

QString argStr(int kind, qint64 value) {
  if (kind == 0) return N(value);
  // A value outside 0-7 takes the name of box 0, which keeps the index inside the eight names.
  return gQBoxA[std::size_t(value >= 0 && value <= 7 ? value : 0)];
}

// Writes the path part for an operand. Values in the comma-separated bareValues stand alone,
// others go under the number word: for OUT in vocabulary 0, 33 gives "33" and 35 gives "NUMBER >
// 35". Whole entries are compared, so 3 does not match 33.
QString argStrSel(int kind, qint64 value, const QString& bareValues) {
  if (kind != 0) return W(gQItem) + kTo + argStr(kind, value);
  if (!bareValues.isEmpty() && bareValues.split(QLatin1Char(',')).contains(N(value))) return N(value);
  return W(gQNum) + kTo + N(value);
}

QString TovLineNumString(qint64 n) {
  QString s = N(n);
  // Each digit d becomes U+0180 + d, so 12 is U+0181 U+0182. A minus sign is mapped like the digit
  // 0.
  for (QChar& c : s) c = QChar(char16_t(0x180 + (c.isDigit() ? c.unicode() - u'0' : 0)));
  return s;
}

QString TovToTov(const Command& c) {
  const int op = c[0];
  // Each kind is a two-bit field, and a non-zero value means a box.
  const int kA = c[1] & 3, kB = (c[1] & 12) >> 2;
  // Read signed, unlike in TovToOrv, so negative constants show their sign.
  const qint64 A = signedOperand(c, 1), B = signedOperand(c, 2), C = signedOperand(c, 3);
  // Phrases exist in two languages only: vocabulary 0 takes the English one and the other five
  // share the Japanese one. The path words differ by vocabulary.
  const bool en = gQLn == 0;
  const QString spell = W(gQSpell) + kTo;
  QString phrase, path;
  const auto both = [&](const QString& e, const QString& j) { phrase = en ? e : j; };
  switch (op) {
    case 0x01:
      // The kind is tested before the value; otherwise box 1 would read as the constant 1, which
      // means on. Constants other than 1 read as off.
      if (kA != 0) {
        both(QStringLiteral("Turn ") + boxName(A) + QStringLiteral(" LED"), QStringLiteral("LEDを ") + boxName(A));
        path = W(gQLED) + kTo + W(gQItem) + kTo + boxName(A);
      } else if (A == 1) {
        both(QStringLiteral("Turn on LED"), QStringLiteral("LEDを つける"));
        path = W(gQLED) + kTo + W(gQOn);
      } else {
        both(QStringLiteral("Turn off LED"), QStringLiteral("LEDを けす"));
        path = W(gQLED) + kTo + W(gQOff);
      }
      break;
    case 0x02:
      both(QStringLiteral("Set OUT ") + argStr(kA, A), QStringLiteral("OUT ") + argStr(kA, A) + QStringLiteral(" にする"));
      path = W(gQOut) + kTo + argStrSel(kA, A, QStringLiteral("33,18,17,34,0"));
      break;
    case 0x03:
      both(QStringLiteral("Set PWM") + N(A) + QStringLiteral(", ") + argStr(kB, B),
           QStringLiteral("PWM") + N(A) + QStringLiteral("を ") + argStr(kB, B) + QStringLiteral("にする"));
      path = W(gQPwm) + kTo + N(A) + kTo + argStrSel(kB, B, QStringLiteral("100,150,200"));
      break;
    case 0x04:
      // With B = 0, A is a time, and 500, 1000 and 2000 are shown as 0.5, 1 and 2 seconds. With
      // another B, A is a count or a box.
      if (B == 0) {
        QString t;
        if (A == 500) t = QStringLiteral("0.5 ") + W(gQSec);
        else if (A == 1000) t = QStringLiteral("1 ") + W(gQSec);
        else if (A == 2000) t = QStringLiteral("2 ") + W(gQSec);
        both(QStringLiteral("Wait ") + t, t + QStringLiteral(" まつ"));
        path = W(gQWait) + kTo + t;
      } else if (kA == 0) {
        both(QStringLiteral("Wait ") + N(A) + QStringLiteral(" times"), N(A) + QStringLiteral("かい まつ"));
        path = W(gQWait) + kTo + W(gQNum) + kTo + N(A);
      } else {
        both(QStringLiteral("Wait ") + boxName(A), boxName(A) + QStringLiteral(" まつ"));
        path = W(gQWait) + kTo + W(gQItem) + kTo + boxName(A);
      }
      break;
    case 0x05:
      // A holds a 0-based command index, while the lines shown count from 1.
      both(QStringLiteral("Go To ") + TovLineNumString(A + 1), TovLineNumString(A + 1) + QStringLiteral(" へ いく"));
      path = W(gQGoto) + kTo + TovLineNumString(A + 1);
      break;
    case 0x06:
    case 0x07: {
      const QString word = op == 6 ? QStringLiteral("IN") : QStringLiteral("ANA");
      both(QStringLiteral("Check ") + word + N(A), word + N(A) + QStringLiteral("を しらべる"));
      path = W(op == 6 ? gQIn : gQAna) + kTo + N(A);
      break;
    }
    case 0x08: {
      static const char* const kWords[] = {"BUTTON", "UP", "DOWN", "LEFT", "RIGHT", "ENTER"};
      static const char* const kPhrases[] = {"ぼたん を しらべる", "うえ を しらべる",   "した を しらべる",
                                             "ひだり を しらべる", "みぎ を しらべる", "えんたー を しらべる"};
      static const WordId kArrays[] = {kButton, kUp, kDown, kLeft, kRight, kEnter};
      // A indexes three parallel arrays that must keep the same order, so the range is checked
      // before any of them is read. Other values leave the path open after the BTN word.
      if (A >= 0 && A <= 5) {
        both(QStringLiteral("Check ") + QLatin1String(kWords[A]), QString::fromUtf8(kPhrases[A]));
        path = W(gQBtn) + kTo + W(gQWords[kArrays[A]]);
      } else {
        phrase = QStringLiteral("Check ");
        path = W(gQBtn) + kTo;
      }
      break;
    }
    case 0x09:
    case 0x0A:
    case 0x0B:
    case 0x0C:
    case 0x0D:
    case 0x0E: {
      static const char* const kSigns[] = {" = ", " + ", " - ", " * ", " / ", " % "};
      static const WordId kOps[] = {kLet, kAdd, kSub, kMul, kDiv, kMod};
      // op - 9 picks sign and tile word together, so both arrays follow the opcode order 0x09 to
      // 0x0E.
      phrase = boxName(A) + QLatin1String(kSigns[op - 9]) + argStr(kB, B);
      // Returns here because this path starts at the item word and not under the spell word.
      // Adding 5 to box 1 in vocabulary 0 gives "BoxA + 5 : ITEM > BoxA > + ADD > NUMBER > 5".
      return phrase + QStringLiteral(" : ") + W(gQItem) + kTo + boxName(A) + kTo + W(gQWords[kOps[op - 9]]) + kTo +
             argStrSel(kB, B, QString());
    }
    case 0x0F:
      both(QStringLiteral("Random ") + argStr(kA, A), QStringLiteral("らんだむ ") + argStr(kA, A));
      path = W(gQRnd) + kTo + argStrSel(kA, A, QString());
      break;
    case 0x10: {
      static const char* const kSyms[] = {"=", ">", "<", "!="};
      static const WordId kTiles[] = {kEqual, kOver, kUnder, kUnequal};
      const QString sym = B >= 0 && B <= 3 ? QLatin1String(kSyms[B]) : QString();
      // Carries its own " > ", so an unknown comparison drops out without leaving a doubled
      // separator.
      const QString tile = B >= 0 && B <= 3 ? W(gQWords[kTiles[B]]) + kTo : QString();
      const QString k = N(C);
      both(QStringLiteral("If #") + sym + k + QStringLiteral(" go ") + TovLineNumString(A + 1),
           QStringLiteral("もし #") + sym + k + QStringLiteral(" ") + TovLineNumString(A + 1) + QStringLiteral(" へ"));
      // The path has the line number in plain digits, the phrase in the U+0180 ones. A = 4, B = 1,
      // C = 10 gives the path "GOIF > 5 > OVER > 10" in vocabulary 0.
      path = W(gQGoif) + kTo + N(A + 1) + kTo + tile + k;
      break;
    }
    case 0x11:
      phrase = QStringLiteral("END");
      path = W(gQEnd);
      break;
    case 0x12:
      both(QStringLiteral("Clear screen"), QStringLiteral("がめんを くりあ する"));
      path = W(gQCls);
      break;
    case 0x13:
      if (kA != 0) {
        both(QStringLiteral("Print ") + boxName(A), boxName(A) + QStringLiteral(" を かく"));
        path = W(gQPrint) + kTo + W(gQItem) + kTo + boxName(A);
      } else {
        const QString ch = QStringLiteral("'") + printed(A) + QStringLiteral("'");
        both(QStringLiteral("Print ") + ch, ch + QStringLiteral(" を かく"));
        path = W(gQPrint) + kTo + ch;
      }
      break;
    case 0x14:
    case 0x15: {
      // Ends with the closing bracket; the opening one is part of the Set and Get texts.
      const QString xy = argStr(kA, A) + QStringLiteral(", ") + argStr(kB, B) + QStringLiteral(")");
      if (op == 0x14) both(QStringLiteral("Set(") + xy, QStringLiteral("せっと(") + xy);
      else both(QStringLiteral("Get(") + xy, QStringLiteral("みる(") + xy);
      path = W(op == 0x14 ? gQLc : gQScr) + kTo + argStrSel(kA, A, QString()) + kTo + argStrSel(kB, B, QString());
      break;
    }
    case 0x16:
      both(QStringLiteral("Go JOURNEY") + N(A), QStringLiteral("ぼうけん") + N(A) + QStringLiteral(" へ いく"));
      path = W(gQLrun) + kTo + W(gQJourney) + N(A);
      break;
    case 0x17:
      both(QStringLiteral("Beep"), QStringLiteral("おとを ならす"));
      path = W(gQBeep);
      break;
    case 0x18:
      both(QStringLiteral("Reset clock"), QStringLiteral("とけいを りせっと する"));
      path = W(gQClt);
      break;
    case 0x19:
      both(QStringLiteral("Check clock"), QStringLiteral("とけいを しらべる"));
      path = W(gQTick);
      break;
    case 0x1A: {
      QString x, y;
      // The box case comes first, as box 0 would otherwise read as off. For constants B is signed,
      // so the bytes FF FF are -1 and count as off.
      if (kB != 0) {
        x = boxName(B) + QStringLiteral(" ");
        y = W(gQItem) + kTo + boxName(B);
      } else if (B > 0) {
        x = QStringLiteral("on ");
        y = W(gQOn);
      } else {
        x = QStringLiteral("off ");
        y = W(gQOff);
      }
      both(QStringLiteral("Turn ") + x + QStringLiteral("OUT") + N(A),
           QStringLiteral("OUT") + N(A) + QStringLiteral("を ") + x + QStringLiteral("にする"));
      path = W(gQOutp) + kTo + N(A) + kTo + y;
      break;
    }
    case 0x1B:
      both(QStringLiteral("Check accel ") + axisOf(A), QStringLiteral("あくせる") + axisOf(A) + QStringLiteral(" を しらべる"));
      path = W(gQAccel) + kTo + axisOf(A);
      break;
    case 0x1C:
      both(QStringLiteral("Check magnet ") + axisOf(A), QStringLiteral("じしゃく") + axisOf(A) + QStringLiteral(" を しらべる"));
      path = W(gQMagnet) + kTo + axisOf(A);
      break;
    case 0x1D:
      both(QStringLiteral("Check temp"), QStringLiteral("おんど を しらべる"));
      path = W(gQTemp);
      break;
    case 0x1E:
      both(QStringLiteral("Send radio ") + argStr(kA, A), QStringLiteral("でんぱ") + argStr(kA, A) + QStringLiteral(" を おくる"));
      path = W(gQRadioT) + kTo + argStr(kA, A);
      break;
    case 0x1F:
      both(QStringLiteral("Receive radio"), QStringLiteral("でんぱ を うけとる"));
      path = W(gQRadioR);
      break;
    case 0x20:
      both(QStringLiteral("Set CH ") + argStr(kA, A), QStringLiteral("ちゃんねる ") + argStr(kA, A));
      path = W(gQCh) + kTo + argStr(kA, A);
      break;
    case 0x21: {
      // The masks keep the same bits whether the operand is signed or not, so these ten digits
      // equal those TovToOrv writes for DRAW.
      const QString h = HEX2(A & 31) + HEX2((A >> 5) & 31) + HEX2(B & 31) + HEX2((B >> 5) & 31) + HEX2(C & 31);
      both(QStringLiteral("Draw '") + h + QStringLiteral("'"), QStringLiteral("'") + h + QStringLiteral("' を おえかき する"));
      path = W(gQDraw) + kTo + h;
      break;
    }
    default:
      // An unknown opcode still returns the separator, so its line splits like the others into a
      // numbered, empty program part and an empty path.
      return QStringLiteral(" : ");
  }
  return phrase + QStringLiteral(" : ") + spell + path;
}

// Works in two passes, because the column width is known only after every command has been turned
// into text.
QString ConvHextoTov(const QString& hex, bool showProgram, bool showSteps) {
  QStringList lines;
  for (qsizetype p = 0; p < hex.size(); p += 16) {
    const Command c = commandAt(hex, p);
    if (c[0] == kEndOpcode) break;
    // Each command adds one line, so the list size gives the 1-based number that jump phrases
    // refer to.
    const qint64 n = lines.size() + 1;
    // Numbers below 10 get a leading blank so that they line up with two-digit ones.
    lines.append((n < 10 ? QStringLiteral(" ") : QString()) + TovLineNumString(n) + QLatin1Char(' ') + TovToTov(c));
  }
  // With no command before the end opcode the result is empty, without the closing blank line.
  if (lines.isEmpty()) return {};
  // Each line's fields: the number and phrase with one trailing space, and the path with one
  // leading space; cut at the separator itself, so a phrase holding a colon stays whole.
  struct Fields {
    QString program, steps;
  };
  std::vector<Fields> fields;
  fields.reserve(std::size_t(lines.size()));
  qsizetype w = 0;
  for (const QString& line : lines) {
    const qsizetype at = line.indexOf(QStringLiteral(" : "));
    // In "x : y" the separator is at 1: left(2) is "x " and mid(3) is " y", so the colon itself
    // belongs to neither part.
    Fields f = at < 0 ? Fields{line, QString()} : Fields{line.left(at + 1), line.mid(at + 2)};
    w = std::max(w, f.program.size());
    fields.push_back(std::move(f));
  }
  // Leaves two blanks between the longest program part and the colon column: a longest part of 20
  // puts the colons at index 22.
  w += 2;
  QString out;
  for (const Fields& f : fields) {
    // Padding and colon are added only when both halves are shown. With both switched off, each
    // command still leaves its line end.
    if (showProgram) out += showSteps ? f.program.leftJustified(w) + QStringLiteral(": ") : f.program;
    if (showSteps) out += f.steps;
    out += QLatin1Char('\n');
  }
  out += QLatin1Char('\n');  // the empty line after the last command
  return out;
}

}  // namespace TovModule
