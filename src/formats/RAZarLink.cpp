// Coding board bytes into web-emulator links and back.
#include "formats/RAZarLink.h"

#include "charset/OVFDModule.h"
#include "formats/FileTypes1.h"
#include "formats/FormatSettings.h"

#include <QHash>

namespace OVFDModule {
namespace {

// Look-alikes of codes 128-159 and 224-255 (160-223 share gRAZarCode2's entries).
constexpr char32_t kLookAlikeLow[32] = {
    0x3000, 0x2598, 0x259D, 0x2580, 0x2596, 0x258C, 0x259E, 0x259B,
    0x2597, 0x259A, 0x2590, 0x259C, 0x2584, 0x2599, 0x259F, 0x2588,
    0x30FB, 0x2501, 0x2503, 0x254B, 0x252B, 0x2523, 0x253B, 0x2533,
    0x250F, 0x2513, 0x2517, 0x251B, 0x25E4, 0x25E5, 0x25E3, 0x25E2,
};
// Entry i stands for code 224 + i. Code points above U+FFFF take four UTF-8 bytes, so their forms
// are 12 characters long: U+1F51F, for code 234, becomes "%F0%9F%94%9F".
constexpr char32_t kLookAlikeHigh[32] = {
    0x2190,  0x2192,  0x2191,  0x2193,  0x2660,  0x2665,  0x2663,  0x2666,
    0x26AB,  0x26AA,  0x1F51F, 0x1F359, 0x1F431, 0x1F47E, 0x266A,  0x1F300,
    0x1F680, 0x1F6F8, 0x2307,  0x1F681, 0x1F4A5, 0x1F4B0, 0x1F9F0, 0x1F4F6,
    0x1F6AA, 0x1F574, 0x1F57A, 0x1F483, 0x1F3CC, 0x1F3C3, 0x1F6B6, 0x1F353,
};

// Upper case matters: the forms built with these digits are hash keys that ConvertRAZarCode
// compares byte for byte.
const char kHexDigits[] = "0123456789ABCDEF";

void appendPercent(QByteArray& out, quint8 byte) {
  out.append('%');
  out.append(kHexDigits[byte >> 4]);
  out.append(kHexDigits[byte & 0x0F]);
}

QByteArray percentUtf8(char32_t codePoint) {
  const QByteArray utf8 = QString::fromUcs4(&codePoint, 1).toUtf8();
  QByteArray out;
  for (char c : utf8) appendPercent(out, quint8(c));
  return out;
}

// Board code of every entry of both tables, for the one-pass decoding.
QHash<QByteArray, int>& formCodes() {
  static QHash<QByteArray, int> codes;
  return codes;
}

void ensureTables() {
  if (gRAZarCode2[0].isEmpty() || formCodes().isEmpty()) InitRAZarCode();
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Whether a byte is written as itself in a link.
bool isPlain(quint8 b) {
  // “%”, “<” and “>” are not in this set, so a program's own percent sign goes out as %25 and its
  // “<<<” as %3C%3C%3C, which the marker removal in ConvertRAZarCode does not touch.
  return (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') ||
         b == '(' || b == ')' || b == '*' || b == '-' || b == '@' || b == '~' || b == 127;
}

}  // namespace

void InitRAZarCode() {
  QHash<QByteArray, int> codes;
  for (int i = 0; i < 128; ++i) {
    const int code = 128 + i;
    char32_t written;
    // Codes 128-159 go to U+0180-U+019F, 160 to U+00A5, 161-223 to U+FF61-U+FF9F and 224-255 to
    // U+01E0-U+01FF. Code 177 gives U+FF61 + 16 = U+FF71, written "%EF%BD%B1".
    if (code < 160) written = 0x0180 + char32_t(i);
    else if (code == 160) written = 0x00A5;
    else if (code < 224) written = 0xFF61 + char32_t(code - 161);
    else written = 0x01E0 + char32_t(code - 224);
    gRAZarCode2[i] = percentUtf8(written);
    if (code < 160) gRAZarCode[i] = percentUtf8(kLookAlikeLow[i]);
    else if (code < 224) gRAZarCode[i] = gRAZarCode2[i];
    else gRAZarCode[i] = percentUtf8(kLookAlikeHigh[code - 224]);
  }
  // Codes 160-223 have the same form in both tables, so the second insert just stores the same
  // code again. A form added to a look-alike table must not already stand for another code, or the
  // later insert would win.
  for (int i = 0; i < 128; ++i) {
    codes.insert(gRAZarCode[i], 128 + i);
    codes.insert(gRAZarCode2[i], 128 + i);
  }
  formCodes() = codes;
}

void RegisterInitRAZarCode() { setInitRAZarCodeHook(&InitRAZarCode); }

QString RAZarAddress(qint64 kind) {
  return kind == 0 ? Settings::kRAZarAddress0 : Settings::kRAZarAddress1;
}

QString RAZarUrlTemplate() {
  return QStringLiteral("[InternetShortcut]\nURL=") + QLatin1String(kRAZarPlaceholder) + u'\n';
}

QString RAZarWeblocTemplate() {
  return QStringLiteral(
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
             "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
             "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
             "<plist version=\"1.0\">\n"
             "<dict>\n"
             "\t<key>URL</key>\n"
             "\t<string>") +
         QLatin1String(kRAZarPlaceholder) +
         QStringLiteral(
             "</string>\n"
             "</dict>\n"
             "</plist>");
}

QByteArray MakeRAZarURL(const QByteArray& bytes) {
  ensureTables();
  QByteArray out;
  out.reserve(bytes.size() * 3);
  for (char c : bytes) {
    // The unsigned value is needed: where char is signed, a code from 128 up would be negative and
    // fail the test below. The bytes “A”, 32 and 128 give "A%20%C6%80".
    const quint8 b = quint8(c);
    if (b >= 128) out.append(gRAZarCode2[b - 128]);
    else if (isPlain(b)) out.append(c);
    else appendPercent(out, b);
  }
  return out;
}

QString MakeRAZarData(const QString& text, qint64 kind, const QString& typeName) {
  // Editor text becomes board text, then board bytes, then the coded program. That is plain ASCII,
  // so fromLatin1 keeps it unchanged.
  const QByteArray code = MakeRAZarURL(U16toASCII(U8toOVFD(text), false));
  const QString link = RAZarAddress(kind) + QStringLiteral("/#") + QString::fromLatin1(code);
  const QString placeholder = QLatin1String(kRAZarPlaceholder);
  if (FileTypes1::isType(typeName, FileTypes1::URLTYPE()))
    return RAZarUrlTemplate().replace(placeholder, link);
  if (FileTypes1::isType(typeName, FileTypes1::WEBLOCTYPE()))
    return RAZarWeblocTemplate().replace(placeholder, link);
  if (FileTypes1::isType(typeName, FileTypes1::OVWEBTXTTYPE())) return link;
  return QString::fromLatin1(code);
}

QByteArray ConvertRAZarCode(const QByteArray& link) {
  ensureTables();
  const QHash<QByteArray, int>& codes = formCodes();
  // Every form is a whole UTF-8 character whose lead byte fixes its length, so forms never
  // overlap and at most one matches at a "%": one pass gives what replacing code by code does.
  QByteArray out;
  out.reserve(link.size());
  const qsizetype n = link.size();
  for (qsizetype i = 0; i < n;) {
    if (link[i] == '%') {
      bool matched = false;
      // Two, three or four UTF-8 bytes at three characters each. Lengths rise, so the first that
      // runs past the end rules out the longer ones.
      for (qsizetype length : {6, 9, 12}) {
        if (i + length > n) break;
        const auto found = codes.constFind(QByteArray::fromRawData(link.constData() + i, length));
        if (found != codes.constEnd()) {
          appendPercent(out, quint8(found.value()));
          i += length;
          matched = true;
          break;
        }
      }
      if (matched) continue;
    }
    // An unmatched “%” is copied alone and its digits follow as ordinary characters, so "%20"
    // reaches decodeProgram intact. Lower-case "%c6%80" matches no form either and ends as the two
    // bytes C6 and 80.
    out.append(link[i]);
    ++i;
  }
  // The markers that kept replaced forms apart are gone; so is any "<<<" or ">>>" of the link.
  out.replace("<<<", "");
  out.replace(">>>", "");
  return out;
}

namespace {

// The board bytes of a coded program: the forms of codes 128-255 made percent codes, then each
// "%" and the two characters after it one byte.
QByteArray decodeProgram(const QString& coded) {
  // The forms must be folded first: "A%C6%80" becomes "A%80" and then bytes 65 and 128, whereas
  // direct percent decoding would give three bytes.
  const QByteArray percent = ConvertRAZarCode(coded.toUtf8());
  QByteArray out;
  out.reserve(percent.size());
  const qsizetype n = percent.size();
  for (qsizetype i = 0; i < n;) {
    if (percent[i] != '%') {
      out.append(percent[i]);
      ++i;
      continue;
    }
    // "%" and the two characters after it are one byte; reading stops at a non-hex character.
    int value = 0;
    // After a non-hex character the digits no longer count but are still consumed: "%4G" gives 4,
    // "%G1" gives 0, and a "%" at the very end gives a zero byte.
    bool reading = true;
    qsizetype taken = 0;
    for (; taken < 2 && i + 1 + taken < n; ++taken) {
      const int digit = hexValue(percent[i + 1 + taken]);
      if (digit < 0) reading = false;
      if (reading) value = value * 16 + digit;
    }
    out.append(char(value));
    i += 1 + taken;
  }
  return out;
}

}  // namespace

QByteArray MakeRAZarToAsc(const QString& link, const QString& base) {
  QString rest = link;
  // Longest prefix first: taking out the bare base before the others would leave "/#" to be
  // decoded as two program bytes.
  for (const QString& prefix : {base + QStringLiteral("/#"), base + u'/', base}) {
    const qsizetype at = rest.indexOf(prefix, 0, Qt::CaseInsensitive);
    if (at >= 0) rest.remove(at, prefix.size());
  }
  return decodeProgram(rest);
}

std::optional<QByteArray> RAZarLinkProgram(const QString& address) {
  for (const QString& base : {RAZarAddress(0), RAZarAddress(1)}) {
    // An empty base would make an empty address, "/" or anything starting with "/#" count as an
    // emulator address.
    if (base.isEmpty()) continue;
    if (address.compare(base, Qt::CaseInsensitive) == 0 || address.compare(base + u'/', Qt::CaseInsensitive) == 0)
      return QByteArray();
    const QString programStart = base + QStringLiteral("/#");
    if (address.startsWith(programStart, Qt::CaseInsensitive)) return decodeProgram(address.mid(programStart.size()));
  }
  return std::nullopt;
}

}  // namespace OVFDModule
