// The one quoting rule for words of a shell line.
#include "platform/ShellForm.h"

namespace kw {

namespace {

bool plainChar(QChar c) {
  const char16_t u = c.unicode();
  // Both halves of a surrogate pair pass here too, so a backslash never splits one.
  if (u >= 0x80) return true;
  if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9')) return true;
  switch (u) {
    case '_': case '.': case '/': case ',': case '+': case ':': case '@': case '%': case '=': case '-':
      return true;
    default:
      return false;
  }
}

}  // namespace

QString shellForm(const QString& text) {
  // Unquoted, an empty word would vanish from the line and later arguments would move up.
  if (text.isEmpty()) return QStringLiteral("''");
  QString out;
  out.reserve(text.size() + 8);
  for (QChar c : text) {
    if (plainChar(c)) {
      out += c;
    } else if (c == u'\n') {
      out += QStringLiteral("'\n'");
    } else {
      out += u'\\';
      out += c;
    }
  }
  return out;
}

}  // namespace kw
