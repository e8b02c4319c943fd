/*
 * Converts between command bytes and their hex text, and reads the number tokens of BASIC. HEX2 is
 * the one writer of digits and leadingHex the reader for whole commands and merged flags, so both
 * directions agree on two digits a byte. Val reads as much of a text as forms a number, while
 * IsNumeric judges the whole token, so callers ask IsNumeric first when trailing text matters.
 */
#include "tile/TovHex.h"

#include <cmath>

namespace TovModule {

namespace {

struct WordCode {
  const char* word;
  int code;
};

constexpr WordCode kWords[] = {
    {"LED", 1},     {"OUT", 2},     {"PWM", 3},     {"WAIT", 4},    {"GOTO", 5},    {"IN", 6},
    {"ANA", 7},     {"BTN", 8},     {"RANDOM", 15}, {"RND", 15},    {"GOIF", 16},   {"END", 17},
    {"CLS", 18},    {"PRINT", 19},  {"LC", 20},     {"SCR", 21},    {"LRUN", 22},   {"BEEP", 23},
    {"CLT", 24},    {"TICK", 25},   {"OUTP", 26},   {"ACCEL", 27},  {"MAGNET", 28}, {"TEMP", 29},
    {"RADIOT", 30}, {"RADIOR", 31}, {"CH", 32},     {"DRAW", 33},
};

int hexDigit(QChar c) {
  const char16_t u = c.unicode();
  if (u >= '0' && u <= '9') return u - '0';
  if (u >= 'A' && u <= 'F') return u - 'A' + 10;
  if (u >= 'a' && u <= 'f') return u - 'a' + 10;
  return -1;
}

// The value of the hex digits at the start of text (0 when none).
qint64 leadingHex(QStringView text) {
  qint64 v = 0;
  for (QChar c : text) {
    const int d = hexDigit(c);
    if (d < 0) break;
    v = (v << 4) | d;
    // Stopping here keeps the shift from overflowing: the value is at most 48 bits before a digit
    // adds four more.
    if (v > (qint64(1) << 48)) break;  // far past anything a caller keeps
  }
  return v;
}

bool isDigit(QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; }

}  // namespace

int CmdToNum(const QString& word) {
  for (const WordCode& w : kWords)
    if (word.compare(QLatin1String(w.word), Qt::CaseInsensitive) == 0) return w.code;
  return 0;
}

QString HEX2(qint64 value) {
  static const char kDigits[] = "0123456789ABCDEF";
  const unsigned b = unsigned(value & 0xFF);
  const QChar pair[2] = {QChar(kDigits[b >> 4]), QChar(kDigits[b & 15])};
  return QString(pair, 2);
}

// Low byte first, the order TovSetBoxValue stores operands in: 523 is 0x020B and gives 0B02.
QString Int16toHex(qint64 value) { return HEX2(value & 0xFF) + HEX2((value >> 8) & 0xFF); }

// Joins three commands that each carry one operand in its own slot. The opcode and slot 1 come
// from first, slot 2 from digits 8 to 11 of second, slot 3 from digit 12 on of third. The box
// flags are a bit per slot in byte 1, so they are ORed: 01 and 04 give 05.
QString MargeQCode(const QString& first, const QString& second, const QString& third) {
  static const QString kZero = QStringLiteral("0000000000000000");
  const QString& b = second.isEmpty() ? kZero : second;
  const QString& c = third.isEmpty() ? kZero : third;
  const qint64 kinds = leadingHex(QStringView(first).mid(2, 2)) | leadingHex(QStringView(b).mid(2, 2)) |
                       leadingHex(QStringView(c).mid(2, 2));
  return first.mid(0, 2) + HEX2(kinds) + first.mid(4, 4) + b.mid(8, 4) + c.mid(12);
}

QString hexOf(const Command& command) {
  QString s;
  s.reserve(16);
  for (uint8_t b : command) s += HEX2(b);
  return s;
}

Command commandAt(QStringView hex, qsizetype pos) {
  Command c{};
  for (int j = 0; j < 8; ++j) {
    const qsizetype p = pos + 2 * j;
    // Bytes past the end of the text stay 0 from the initialisation above.
    if (p >= hex.size()) break;
    c[j] = uint8_t(leadingHex(hex.mid(p, 2)) & 0xFF);
  }
  return c;
}

double Val(QStringView text) {
  qsizetype i = 0;
  while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) ++i;
  text = text.mid(i);
  if (text.size() >= 2 && text[0] == u'&') {
    const char16_t r = text[1].toUpper().unicode();
    const int base = r == 'H' ? 16 : r == 'O' ? 8 : r == 'B' ? 2 : 0;
    if (base) {
      // Radix forms are 64-bit patterns: a set top bit is negative.
      quint64 v = 0;
      for (QChar c : text.mid(2)) {
        const int d = hexDigit(c);
        // A digit too large for the base ends the number, so &B12 is 1.
        if (d < 0 || d >= base) break;
        v = v * quint64(base) + quint64(d);
      }
      return double(qint64(v));
    }
    return 0;
  }
  qsizetype p = 0;
  bool negative = false;
  if (p < text.size() && (text[p] == u'-' || text[p] == u'+')) negative = text[p++] == u'-';
  double v = 0;
  bool any = false;
  while (p < text.size() && isDigit(text[p])) v = v * 10 + (text[p++].unicode() - '0'), any = true;
  if (p < text.size() && text[p] == u'.') {
    ++p;
    double scale = 0.1;
    while (p < text.size() && isDigit(text[p])) v += (text[p++].unicode() - '0') * scale, scale /= 10, any = true;
  }
  if (!any) return 0;
  // An exponent needs a character after the e, which makes reading text[q] valid; without digits
  // it is ignored, so 1e stays 1.
  if (p + 1 < text.size() && (text[p] == u'e' || text[p] == u'E')) {
    qsizetype q = p + 1;
    bool expNegative = false;
    if (text[q] == u'-' || text[q] == u'+') expNegative = text[q++] == u'-';
    int e = 0;
    bool expAny = false;
    while (q < text.size() && isDigit(text[q]) && e < 400) e = e * 10 + (text[q++].unicode() - '0'), expAny = true;
    if (expAny) v *= std::pow(10.0, expNegative ? -e : e);
  }
  return negative ? -v : v;
}

// Stricter than Val: leading blanks, exponents and the &O and &B forms are refused, so 1e3 is no
// number here though Val reads 1000.
bool IsNumeric(QStringView text) {
  if (text.size() > 2 && text[0] == u'&' && text[1].toUpper() == u'H') {
    for (QChar c : text.mid(2))
      if (hexDigit(c) < 0) return false;
    return true;
  }
  qsizetype p = 0;
  if (p < text.size() && (text[p] == u'-' || text[p] == u'+')) ++p;
  bool any = false;
  while (p < text.size() && isDigit(text[p])) ++p, any = true;
  if (p < text.size() && text[p] == u'.') {
    ++p;
    while (p < text.size() && isDigit(text[p])) ++p, any = true;
  }
  // 5. and .5 pass, a lone sign or point has no digit, and 12a stops before its end.
  return any && p == text.size();
}

}  // namespace TovModule
