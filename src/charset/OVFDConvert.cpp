// Conversions between the three forms of board text: board bytes, display-font text and
// Unicode text. Each is one pass over its argument into one preallocated buffer.
#include "charset/OVFDModule.h"

#include <array>
#include <cstdint>
#include <type_traits>

namespace OVFDModule {

using namespace codes;

namespace {

// Unit written for a Latin-1 sign that has no board code: the offset form of 255, the code the
// clipboard form gives such a character too.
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

QString toDisplay(const QString& text, char16_t unheldMark) {
  const QString folded = detail::fold(text, true, unheldMark, nullptr);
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
      // The fold leaves only characters with a code, and those it was told to keep.
      const int code = boardCodeOf(c);
      if (code < 0)
        *o++ = c;
      else
        *o++ = code >= 32 && code <= 127 ? static_cast<char16_t>(code) : static_cast<char16_t>(kOffset + code);
    }
  }
  return out;
}

}  // namespace

QString U8toOVFD(const QString& text) { return toDisplay(text, kNoCodeUnit); }

QString U8toOVFDKeepingUnheld(const QString& text) { return toDisplay(text, detail::kKeepUnheld); }

namespace {

// What a board byte needs beyond a table lookup: most bytes need nothing, so the loop below
// runs one predictable branch per byte even on binary data. REM is recognised at its M, by the
// two bytes before it, so a stream read in pieces needs no look beyond the end of a piece; R, E
// and M look the same inside and outside a comment, so the place changes nothing shown.
enum ByteClass : std::uint8_t { kPlain, kQuote, kApostrophe, kLetterM, kLineEnd };

constexpr std::array<std::uint8_t, 256> makeByteClasses() {
  std::array<std::uint8_t, 256> t{};
  t[u'"'] = kQuote;
  t[u'\''] = kApostrophe;
  t[u'm'] = t[u'M'] = kLetterM;
  for (int b = 0; b < 256; ++b)
    if (isLineEnd(char16_t(b))) t[b] = kLineEnd;
  return t;
}
inline constexpr std::array<std::uint8_t, 256> kByteClass = makeByteClasses();

// The unit of each byte outside (row 0) and inside (row 1) a string or comment: control codes
// keep their value outside and take their offset form inside; 32-127 are themselves, the rest
// take the offset form.
constexpr std::array<std::array<char16_t, 256>, 2> makeByteUnits() {
  std::array<std::array<char16_t, 256>, 2> t{};
  for (int flag = 0; flag < 2; ++flag)
    for (int b = 0; b < 256; ++b) {
      const bool plain = (b < 0x20 && !flag) || (b >= 0x20 && b <= 0x7F);
      t[flag][b] = static_cast<char16_t>(plain ? b : kOffset + b);
    }
  return t;
}
inline constexpr std::array<std::array<char16_t, 256>, 2> kByteUnit = makeByteUnits();

}  // namespace

QString ASCIItoOVFD(const QByteArray& bytes, bool foldSpace) {
  ReadState fresh;
  return ASCIItoOVFD(bytes, foldSpace, fresh);
}

QString ASCIItoOVFD(QByteArrayView bytes, bool foldSpace, ReadState& state) {
  // No unit U+0120 is ever written here, so foldSpace has nothing to change.
  Q_UNUSED(foldSpace);
  const unsigned char* s = reinterpret_cast<const unsigned char*>(bytes.data());
  const qsizetype n = bytes.size();
  // The byte i places before s[i], reaching into the bytes before this piece.
  const auto before = [&](qsizetype i, qsizetype places) -> char16_t {
    const qsizetype j = i - places;
    return j >= 0 ? s[j] : state.last[2 + j];
  };
  QString out(n + 1, Qt::Uninitialized);
  char16_t* const begin = units(out);
  char16_t* o = begin;
  *o++ = kBOM;
  unsigned flag = state.inString ? 1u : 0u;
  // The LF of a CR LF whose CR ended the piece before.
  const qsizetype first = state.afterCR && n > 0 && continuesLineEnd(u'\r', s[0]) ? 1 : 0;
  for (qsizetype i = first; i < n; ++i) {
    const unsigned char b = s[i];
    const std::uint8_t cls = kByteClass[b];
    if (cls == kPlain) {
      *o++ = kByteUnit[flag][b];
      continue;
    }
    switch (cls) {
      case kQuote: flag ^= 1u; break;
      case kApostrophe: flag = 1; break;
      case kLetterM:
        if (isLetter(before(i, 1), u'e') && isLetter(before(i, 2), u'r')) flag = 1;
        break;
      case kLineEnd:
        *o++ = u'\n';
        flag = 0;
        if (continuesLineEnd(b, at(s, i + 1, n))) ++i;
        continue;
    }
    *o++ = kByteUnit[flag][b];
  }
  state.inString = flag != 0;
  if (n > 0) state.afterCR = n > first && s[n - 1] == u'\r';
  if (n >= 2) state.last[0] = s[n - 2];
  else if (n == 1) state.last[0] = state.last[1];
  if (n >= 1) state.last[1] = s[n - 1];
  out.truncate(o - begin);
  return out;
}

QByteArray U16toASCII(const QString& text, bool crlf, QStringList* leftOut) {
  const char16_t* s = reinterpret_cast<const char16_t*>(text.utf16());
  const qsizetype n = text.size();
  QByteArray out(crlf ? 2 * n : n, Qt::Uninitialized);
  char* const begin = out.data();
  char* o = begin;
  // The first unit is the byte-order mark of every display-font text; it is dropped unseen.
  for (qsizetype i = 1; i < n; ++i) {
    const char16_t u = s[i];
    if (u >= 0x80 && (u < kOffset || u >= kOffset + 0x100)) {
      const qsizetype length = QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(s[i + 1]) ? 2 : 1;
      const QString character(reinterpret_cast<const QChar*>(s + i), length);
      if (leftOut && !leftOut->contains(character)) leftOut->append(character);
      i += length - 1;
      continue;
    }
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
