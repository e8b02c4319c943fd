/*
 * Turns 8-byte tile commands into BASIC text. ConvHextoOrv walks the hex text 16 digits at a time
 * and numbers the statements that TovToOrv builds from opcode, kind bits and operands; the small
 * Conv functions write the single operands. Line numbers are command index plus one, and jumps
 * rely on that, so each command must produce exactly one line. Apart from reading gTovBoxZero the
 * functions keep no state.
 */
#include "tile/TovToOrv.h"

#include "prefs/TovLanguageIndex.h"

namespace TovModule {

namespace {

QString axis(int a) {
  switch (a) {
    case 0: return QStringLiteral("X()");
    case 1: return QStringLiteral("Y()");
    case 2: return QStringLiteral("Z()");
    default: return {};
  }
}

}  // namespace

// Zero is handled first because 64 + 0 would give "@" and not the box's own form.
QString ConvNumToHako(qint64 n) {
  if (n == 0) return gTovBoxZero;
  if (n >= 1 && n <= 63) return QString(QChar(char16_t(64 + n)));
  return QStringLiteral("?");
}

// Constants are written as passed in. TovToOrv passes unsigned operands, so the bytes FF FF come
// out as 65535, where the signed reading in TovToTov gives -1.
QString ConvTovToNum(qint64 n, bool isBox) { return isBox ? ConvNumToHako(n) : QString::number(n); }

QString ConvTovToLine(qint64 n, bool isBox) { return isBox ? ConvNumToHako(n) : QString::number(n + 1); }

QString ConvTovToStr(qint64 n, bool isBox) {
  if (isBox) return ConvNumToHako(n);
  // Only the low byte counts: 321 is 256 + 65 and gives "A" in quotes. Code 10 becomes U+010A.
  const int code = int(n & 0xFF);
  const QChar ch = code >= 32 && code <= 127 ? QChar(char16_t(code)) : QChar(char16_t(0x100 + code));
  return QStringLiteral("\"") + ch + QStringLiteral("\"");
}

// The codes are those of the 0x10 command's operand B, in the same order as kSyms in TovToTov;
// another code leaves the sign out.
QString ConvTovToComp(qint64 code) {
  switch (code) {
    case 0: return QStringLiteral("=");
    case 1: return QStringLiteral(">");
    case 2: return QStringLiteral("<");
    case 3: return QStringLiteral("!=");
    default: return {};
  }
}

// Code 0 has no name here and gives BTN() with empty brackets, while the tile text shows it as
// BUTTON.
QString ConvTovToBtn(qint64 code) {
  switch (code) {
    case 1: return QStringLiteral("UP");
    case 2: return QStringLiteral("DOWN");
    case 3: return QStringLiteral("LEFT");
    case 4: return QStringLiteral("RIGHT");
    case 5: return QStringLiteral("ENTER");
    default: return {};
  }
}

QString TovToOrv(const Command& c) { return TovToOrv(c, [](qint64 index) { return ConvTovToLine(index, false); }); }

QString TovToOrv(const Command& c, const LineOf& lineOf) {
  // Each kind bit makes its operand a box number and not a constant.
  const bool a = c[1] & 0x01, b = c[1] & 0x04, cc = c[1] & 0x10;
  // A box target is written as the box itself; lineOf is asked only for constant indexes, so the
  // plus one never touches a box number.
  const auto target = [&](qint64 index) { return a ? ConvNumToHako(index) : lineOf(index); };
  const qint64 A = operand(c, 1), B = operand(c, 2), C = operand(c, 3);
  // Statements built from A8 or B8 ignore the operand's high byte, so LED with A = 257 is written
  // LED1.
  const qint64 A8 = c[2], B8 = c[4];
  const QString& Z = gTovBoxZero;
  // The box is both target and left side: A8 = 2 and B = 5 with "+" give B=B+5.
  const auto boxOp = [&](const char* sign) {
    return ConvNumToHako(A8) + QStringLiteral("=") + ConvNumToHako(A8) + QLatin1String(sign) + ConvTovToNum(B, b);
  };
  switch (c[0]) {
    case 0x01: return QStringLiteral("LED") + ConvTovToNum(A8, a);
    case 0x02: return QStringLiteral("OUT") + ConvTovToNum(A, a);
    case 0x03: return QStringLiteral("PWM") + ConvTovToNum(A8, a) + QStringLiteral(",") + ConvTovToNum(B, b);
    // B decides the form: A = 500 gives WAIT500,1000 when B is 0 and WAIT500 otherwise.
    case 0x04: return QStringLiteral("WAIT") + ConvTovToNum(A, a) + (B == 0 ? QStringLiteral(",1000") : QString());
    case 0x05: return QStringLiteral("GOTO") + target(A);
    case 0x06: return Z + QStringLiteral("=IN(") + ConvTovToNum(A8, a) + QStringLiteral(")");
    case 0x07: return Z + QStringLiteral("=ANA(") + ConvTovToNum(A8, a) + QStringLiteral(")");
    case 0x08: return Z + QStringLiteral("=BTN(") + ConvTovToBtn(A8) + QStringLiteral(")");
    case 0x09: return ConvNumToHako(A8) + QStringLiteral("=") + ConvTovToNum(B, b);
    case 0x0A: return boxOp("+");
    case 0x0B: return boxOp("-");
    case 0x0C: return boxOp("*");
    case 0x0D: return boxOp("/");
    case 0x0E: return boxOp("%");
    case 0x0F: return Z + QStringLiteral("=RND(") + ConvTovToNum(A, a) + QStringLiteral(")");
    case 0x10:
      // The text order differs from the operand order: A is the jump target, B the comparison, C
      // the value. A = 4, B = 1, C = 10 compares box 0 with >10 and ends in GOTO5.
      return QStringLiteral("IF") + Z + ConvTovToComp(B8) + ConvTovToNum(C, cc) + QStringLiteral("GOTO") + target(A);
    case 0x11: return QStringLiteral("END");
    case 0x12: return QStringLiteral("CLS");
    case 0x13:
      // A line-end code between quotes would be a line end of every text file the BASIC is saved
      // in, so these two are written as numbers.
      if (!a && (A8 == 10 || A8 == 13)) return QStringLiteral("?CHR$(") + QString::number(A8) + QStringLiteral(")");
      return QStringLiteral("?") + ConvTovToStr(A8, a);
    case 0x14: return QStringLiteral("LC") + ConvTovToNum(A8, a) + QStringLiteral(",") + ConvTovToNum(B8, b);
    case 0x15:
      return Z + QStringLiteral("=SCR(") + ConvTovToNum(A8, a) + QStringLiteral(",") + ConvTovToNum(B8, b) +
             QStringLiteral(")");
    case 0x16: return QStringLiteral("LRUN") + ConvTovToNum(A8, a);
    case 0x17: return QStringLiteral("BEEP");
    case 0x18: return QStringLiteral("CLT");
    case 0x19: return Z + QStringLiteral("=TICK()");
    // Shares the word OUT with opcode 0x02, but has two arguments.
    case 0x1A: return QStringLiteral("OUT") + ConvTovToNum(A8, a) + QStringLiteral(",") + ConvTovToNum(B8, b);
    case 0x1B: return Z + QStringLiteral("=Accel") + axis(int(A8));
    case 0x1C: return Z + QStringLiteral("=Magnet") + axis(int(A8));
    case 0x1D: return Z + QStringLiteral("=TEMP()");
    case 0x1E: return QStringLiteral("RadioT ") + ConvTovToNum(A, a);
    case 0x1F: return Z + QStringLiteral("=RadioR()");
    case 0x20: return QStringLiteral("CHANNEL ") + ConvTovToNum(A, a);
    case 0x21:
      // Five groups of five bits, lowest first: two from A, two from B, one from C. A = 545 is 17
      // * 32 + 1 and gives "0111"; the bits above are dropped.
      return QStringLiteral("DRAW \"") + HEX2(A & 31) + HEX2((A >> 5) & 31) + HEX2(B & 31) + HEX2((B >> 5) & 31) +
             HEX2(C & 31) + QStringLiteral("\"");
    default: return {};
  }
}

QString ConvHextoOrv(const QString& hex, const Progress& progress) {
  const qsizetype L = hex.size();
  // Calling an empty std::function throws, so each call is guarded. This first one tells the
  // maximum before any command is read.
  if (progress) progress(L, 0);
  QString out;
  int k = 0;
  for (qsizetype p = 0; p < L; p += 16) {
    const Command c = commandAt(hex, p);
    // Without an end opcode the walk goes on to the end of the text.
    if (c[0] == kEndOpcode) break;
    ++k;
    // An opcode without a statement still gets its numbered line, which keeps later line numbers
    // equal to index + 1.
    out += QString::number(k) + QLatin1Char(' ') + TovToOrv(c) + QLatin1Char('\n');
    if (progress) progress(L, p + 1);
  }
  return out;
}

}  // namespace TovModule
