// Serial-side text helpers: send encoding, echo characters and hexadecimal views.
#include "charset/RbtModule.h"

#include "charset/OVFDModule.h"

#include <algorithm>
#include <array>

namespace RbtModule {

using namespace OVFDModule::codes;

namespace {

// Case-insensitive code of a character, as comparing it with every gOVKana entry ignoring case
// and taking the first equal one: case folding maps every entry onto an entry (only A-Z change),
// so the folded character finds its class, and the class remembers its lowest code.
const std::array<std::int16_t, 256>& firstCodeOfSameCase() {
  static const std::array<std::int16_t, 256> first = [] {
    std::array<std::int16_t, 256> t{};
    for (int c = 0; c < 256; ++c) {
      const char32_t folded = QChar::toCaseFolded(char32_t(kKana[c]));
      int d = 0;
      while (QChar::toCaseFolded(char32_t(kKana[d])) != folded) ++d;
      t[c] = static_cast<std::int16_t>(d);
    }
    return t;
  }();
  return first;
}

int sendCodeOf(char32_t cp) {
  const char32_t folded = QChar::toCaseFolded(cp);
  const int code = boardCodeOf(folded);
  if (code < 0 || kKana[code] != folded) return -1;  // an offset form is no entry of the table
  return firstCodeOfSameCase()[code];
}

bool isScalarValue(qint64 cp) { return cp >= 0 && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF); }

// Calls f(code point, view of its units) for each code point; a lone surrogate counts as one.
template <typename F>
void forEachCodePoint(const QString& text, F f) {
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = text[i];
    if (c.isHighSurrogate() && i + 1 < n && text[i + 1].isLowSurrogate()) {
      f(QChar::surrogateToUcs4(c, text[i + 1]), QStringView(text).mid(i, 2));
      ++i;
    } else {
      f(char32_t(c.unicode()), QStringView(text).mid(i, 1));
    }
  }
}

}  // namespace

QString HexToZenKana(qint64 code) {
  if (code >= kZenFirst && code <= kZenLast) return QString(QChar(kZen[code]));
  if (code >= 32 && code <= 127) return QString(QChar(static_cast<char16_t>(code)));
  if (code == 10) return QStringLiteral("\n");
  const qint64 cp = code + 256;
  if (!isScalarValue(cp)) return QString(QChar(QChar::ReplacementCharacter));
  const char32_t ucs4 = static_cast<char32_t>(cp);
  return QString::fromUcs4(&ucs4, 1);
}

QString HexToZenKana(const QString& text) {
  QString out;
  out.reserve(text.size());
  forEachCodePoint(text, [&](char32_t cp, QStringView) { out += HexToZenKana(qint64(cp)); });
  return out;
}

QByteArray MakeSendData(const QString& text, bool fold, QStringList* leftOut) {
  const QString source = fold ? OVFDModule::ZenToHanOV(text, leftOut) : text;
  QByteArray out;
  out.reserve(source.size());
  forEachCodePoint(source, [&](char32_t cp, QStringView units) {
    // The folding writes kana as offset forms, which are no entries of the code table; after it
    // they are taken as the codes they stand for instead of going out as UTF-8.
    const int offsetCode = fold && cp >= kOffset ? boardCodeOf(cp) : -1;
    if (cp <= 0x7F) {
      out.append(static_cast<char>(cp));
    } else if (const int code = offsetCode >= 0 ? offsetCode : sendCodeOf(cp); code >= 0) {
      out.append(static_cast<char>(code));
    } else if (leftOut && !leftOut->contains(units)) {
      // No board code: nothing goes, since any bytes would be some other character to the board.
      leftOut->append(units.toString());
    }
  });
  return out;
}

QString StrToHex(const QByteArray& bytes) { return QString::fromLatin1(bytes.toHex().toUpper()); }

qsizetype sendChunkLength(QByteArrayView pending, qsizetype chunkSize) {
  const qsizetype window = std::min(pending.size(), std::max<qsizetype>(chunkSize, 1));
  const qsizetype lineEnd = pending.first(window).indexOf('\n');
  return lineEnd < 0 ? window : lineEnd + 1;
}

QString viewText(QByteArrayView bytes, OVFDModule::ReadState& state) {
  // Every line end is already one LF: the view's text is the display text without its mark.
  QString shown = OVFDModule::ASCIItoOVFD(bytes, true, state);
  shown.remove(0, 1);
  return shown;
}

QString echoText(QByteArrayView chunk, const QString& rtr, OVFDModule::ReadState* state) {
  OVFDModule::ReadState fresh;
  QString out = viewText(chunk, state ? *state : fresh);
  if (rtr != u"\n" && out.contains(QChar(u'\n'))) out.replace(QChar(u'\n'), rtr);
  return out;
}

QString ValToHex(qint64 value, qint64 width, bool swap) {
  QString digits = QString::number(static_cast<quint64>(value), 16).toUpper();
  const qint64 wanted = 2 * width;
  if (digits.size() < wanted) digits.prepend(QString(wanted - digits.size(), QChar(u'0')));
  if (!swap) return digits;
  if (digits.size() % 2 != 0) digits.prepend(QChar(u'0'));
  QString swapped;
  swapped.reserve(digits.size());
  for (qsizetype i = digits.size() - 2; i >= 0; i -= 2) swapped += QStringView(digits).mid(i, 2);
  return swapped;
}

}  // namespace RbtModule
