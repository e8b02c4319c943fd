// The clipboard form of board text, and changing the case of a BASIC text.
#include "charset/OVFDModule.h"

#include <QClipboard>
#include <QGuiApplication>

namespace OVFDModule {

using namespace codes;

namespace {

// Clipboard character of a character without a board code; it reads back as code 255.
inline constexpr char16_t kNoCodeClip = 0xFF;

constexpr bool hasClipCharacter(qint64 code) { return code >= 10 && code <= kZenLast; }

}  // namespace

void DoCopyAsAscii(const QString& text) {
  // Without a GUI application there is no clipboard to write to; the call then does nothing.
  if (qGuiApp == nullptr) return;
  QGuiApplication::clipboard()->setText(U8toClip(text));
}

QString U8toClip(const QString& text) {
  // The fold leaves only characters with a code, and the mark: every character of the code
  // table at U+00FF has become its offset form.
  QString out = detail::fold(text, true, kNoCodeClip, nullptr);
  for (QChar& ch : out) {
    const char16_t c = ch.unicode();
    if (c == u'\n' || c == kNoCodeClip) continue;
    if (c < 0x20) {
      ch = QChar(kOffset + c);
      continue;
    }
    const int code = boardCodeOf(c);
    if (code >= 32 && code <= 127)
      ch = QChar(code);
    else if (code >= kZenFirst && code <= kZenLast)
      ch = QChar(kKana[code]);  // AsciiToClip(code): the yen sign and half-width katakana
    else
      ch = QChar(kOffset + code);
  }
  return out;
}

QString AsciiToClip(qint64 code) {
  return hasClipCharacter(code) ? QString(QChar(kKana[static_cast<int>(code)])) : QString();
}

QString OVUppercase(const QString& text, bool upper) {
  QString out = text;
  bool flag = false;  // inside a string literal or an apostrophe comment; REM does not count here
  for (QChar& ch : out) {
    char16_t n = ch.unicode();
    if (n >= kOffset && n < kOffset + 128) n = static_cast<char16_t>(n - kOffset);
    if (n == u'"')
      flag = !flag;
    else if (n == u'\'')
      flag = true;
    else if (n == u'\n')
      flag = false;
    else if (!flag && n >= u'a' && n <= u'z' && upper)
      n = static_cast<char16_t>(n - 0x20);
    else if (!flag && n >= u'A' && n <= u'Z' && !upper)
      n = static_cast<char16_t>(n + 0x20);
    ch = QChar(n);
  }
  return out;
}

}  // namespace OVFDModule
