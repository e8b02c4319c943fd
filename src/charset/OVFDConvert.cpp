// Conversions between the three forms of board text: board bytes, display-font text and
// Unicode text. Each is one pass over its argument into one preallocated buffer.
#include "charset/OVFDModule.h"

#include <type_traits>

namespace OVFDModule {

using namespace codes;

namespace {

// Unit written for a character that has no board code after the folding (Latin-1 U+00A0-U+00DF
// other than the yen sign, and the offset forms of ASCII U+0120-U+017F): the offset form of 255,
// the code the clipboard form gives such a character too.
inline constexpr char16_t kNoCodeUnit = kOffset + 255;

constexpr bool isLetter(char16_t c, char16_t lower) { return (c | 0x20) == lower; }

// The string-or-comment flag, updated for the character c before it is written; n1 and n2 are
// the two characters after it (0 past the end). A quotation mark flips the flag; an apostrophe,
// or R E M in any case (even inside a word such as PREMIX), sets it. Line ends clear it.
constexpr void updateFlag(bool& flag, char16_t c, char16_t n1, char16_t n2) {
  if (c == u'"')
    flag = !flag;
  else if (c == u'\'' || (isLetter(c, u'r') && isLetter(n1, u'e') && isLetter(n2, u'm')))
    flag = true;
}

template <typename Unit>
constexpr char16_t at(const Unit* s, qsizetype i, qsizetype n) {
  return i < n ? static_cast<char16_t>(static_cast<std::make_unsigned_t<Unit>>(s[i])) : char16_t(0);
}

char16_t* units(QString& s) { return reinterpret_cast<char16_t*>(s.data()); }

}  // namespace

QString U8toOVFD(const QString& text) {
  const QString folded = detail::fold(text, true);
  const char16_t* s = reinterpret_cast<const char16_t*>(folded.utf16());
  const qsizetype n = folded.size();
  QString out(n + 1, Qt::Uninitialized);
  char16_t* o = units(out);
  *o++ = kBOM;
  bool flag = false;
  for (qsizetype i = 0; i < n; ++i) {
    const char16_t c = s[i];
    updateFlag(flag, c, at(s, i + 1, n), at(s, i + 2, n));
    if (c == u'\n') {
      *o++ = u'\n';
      flag = false;
    } else if (c < 0x20 && !flag) {
      *o++ = c;
    } else {
      const int code = boardCodeOf(c);
      if (code < 0)
        *o++ = kNoCodeUnit;
      else if (code >= 32 && code <= 127)
        *o++ = static_cast<char16_t>(code);
      else
        *o++ = static_cast<char16_t>(kOffset + code);
    }
  }
  return out;
}

QString ASCIItoOVFD(const QByteArray& bytes, bool foldSpace) {
  // No unit U+0120 is ever written here, so foldSpace has nothing to change.
  Q_UNUSED(foldSpace);
  const char* s = bytes.constData();
  const qsizetype n = bytes.size();
  const bool crlfMode = bytes.contains("\r\n");
  QString out(n + 1, Qt::Uninitialized);
  char16_t* const begin = units(out);
  char16_t* o = begin;
  *o++ = kBOM;
  bool flag = false;
  for (qsizetype i = 0; i < n; ++i) {
    const char16_t b = at(s, i, n);
    updateFlag(flag, b, at(s, i + 1, n), at(s, i + 2, n));
    const bool lineEnd = crlfMode ? (b == u'\r' && at(s, i + 1, n) == u'\n') : (b == u'\r' || b == u'\n');
    if (lineEnd) {
      *o++ = u'\n';
      flag = false;
      if (crlfMode) ++i;
    } else if ((b < 0x20 && !flag) || (b >= 0x20 && b <= 0x7F)) {
      // In CR LF mode a lone CR or LF lands here: a control code that does not end the line.
      *o++ = b;
    } else {
      *o++ = static_cast<char16_t>(kOffset + b);
    }
  }
  out.truncate(o - begin);
  return out;
}

QByteArray U16toASCII(const QString& text, bool crlf) {
  const char16_t* s = reinterpret_cast<const char16_t*>(text.utf16());
  const qsizetype n = text.size();
  QByteArray out(crlf ? 2 * n : n, Qt::Uninitialized);
  char* const begin = out.data();
  char* o = begin;
  // The first unit is the byte-order mark of every display-font text; it is dropped unseen.
  for (qsizetype i = 1; i < n; ++i) {
    const char16_t u = s[i];
    if (crlf && u == u'\n') *o++ = '\r';
    *o++ = static_cast<char>(u & 0xFF);
  }
  out.truncate(o - begin);
  return out;
}

QString U16toU8(const QString& text, bool foldSpace) {
  const char16_t* s = reinterpret_cast<const char16_t*>(text.utf16());
  const qsizetype n = text.size();
  QString out(n, Qt::Uninitialized);
  char16_t* const begin = units(out);
  char16_t* o = begin;
  bool afterCR = false;  // a LF right after a CR (byte-order marks between them removed) is dropped
  for (qsizetype i = 0; i < n; ++i) {
    char16_t u = s[i];
    if (u == kBOM) continue;
    if (foldSpace && u == kOffsetSpace) u = u' ';
    if (u == u'\n' && afterCR) {
      afterCR = false;
      continue;
    }
    afterCR = u == u'\r';
    *o++ = afterCR ? u'\n' : u;
  }
  out.truncate(o - begin);
  return out;
}

QByteArray U8toASCII(const QString& text) { return U16toASCII(U8toOVFD(text), false); }

QString toASCspace(const QString& text) {
  QString out = text;
  out.replace(QChar(kOffsetSpace), QChar(u' '));
  return out;
}

}  // namespace OVFDModule
