// Number-base conversion of program text.
#include "formats/NumberBase.h"

#include "charset/OVFDModule.h"

#include <optional>

namespace OVFDModule {
namespace {

bool isDecimal(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isHexLetter(char c) { return (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

int digitValue(char c) {
  if (isDecimal(c)) return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return 99;
}

// The value of digits that are all of base; nullopt for none, another character or a value
// past 64 bits.
std::optional<quint64> readValue(QByteArrayView digits, int base) {
  if (digits.isEmpty()) return std::nullopt;
  quint64 value = 0;
  for (char c : digits) {
    const int d = digitValue(c);
    if (d >= base) return std::nullopt;
    if (value > (~quint64(0) - quint64(d)) / quint64(base)) return std::nullopt;
    value = value * quint64(base) + quint64(d);
  }
  return value;
}

}  // namespace

std::optional<quint64> LiteralValue(QByteArrayView literal) {
  if (literal.startsWith('`')) return readValue(literal.sliced(1), 2);
  if (literal.startsWith('#')) return readValue(literal.sliced(1), 16);
  return readValue(literal, 10);
}

NumTarget LiteralForm(QByteArrayView literal) {
  if (literal.startsWith('`')) return kNumToBin;
  if (literal.startsWith('#')) return kNumToHex;
  return kNumToDec;
}

std::optional<QByteArray> LiteralText(quint64 value, qint64 target) {
  const QByteArray dec = QByteArray::number(value);
  const QByteArray hex = '#' + QByteArray::number(value, 16).toUpper();
  switch (target) {
    case kNumToBin: return '`' + QByteArray::number(value, 2);
    case kNumToDec: return dec;
    case kNumToHex: return hex;
    case kNumToMixD: return hex.size() < dec.size() ? hex : dec;
    case kNumToMixH: return dec.size() < hex.size() ? dec : hex;
    default: return std::nullopt;
  }
}

QByteArray ConvertNumType(const QString& text, qint64 target) {
  if (text.isEmpty()) return {};
  const QByteArray work = U16toASCII(U8toOVFD(text), false);
  const qsizetype n = work.size();
  QByteArray out;
  out.reserve(n + n / 2);
  qsizetype pos = 0;
  while (pos < n) {
    const char c = work[pos];
    if (isLetter(c) || c == '_' || c == '@') {
      // A word: letters, digits and "_" after a letter, "_" or "@" are names (I2CR, LED1,
      // @LOOP_2, @2), never numbers.
      const qsizetype start = pos++;
      while (pos < n && (isLetter(work[pos]) || isDecimal(work[pos]) || work[pos] == '_')) ++pos;
      out.append(work.constData() + start, pos - start);
      continue;
    }
    if (c != '#' && c != '`' && !isDecimal(c)) {
      out.append(c);
      ++pos;
      continue;
    }
    // A number token; a "#" anywhere in it lets the letters A-F join.
    QByteArray token;
    bool hexRun = false;
    while (pos < n) {
      const char d = work[pos];
      if (d == '#') hexRun = true;
      else if (!(d == '`' || isDecimal(d) || (hexRun && isHexLetter(d)))) break;
      token.append(d);
      ++pos;
    }
    // A token that is no whole literal (`102, 12#34, a lone "#") stays as written: reading
    // part of it would drop digits the user wrote.
    const std::optional<quint64> value = LiteralValue(token);
    const std::optional<QByteArray> written = value ? LiteralText(*value, target) : std::nullopt;
    out.append(written ? *written : token);
  }
  return out;
}

}  // namespace OVFDModule
