// Small helpers of the character-set tests: texts from UTF-16 literals and readable unit lists,
// so a failing comparison shows "U+0041 U+0109" rather than raw bytes.
#pragma once

#include <QByteArray>
#include <QString>

#include <string>
#include <string_view>

namespace charsettest {

// A QString of exactly these units (NUL included).
inline QString U(std::u16string_view s) { return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size())); }

// Display-font text: the byte-order mark, then these units.
inline QString D(std::u16string_view s) { return QChar(0xFEFF) + U(s); }

// Board bytes from a byte literal of known length.
inline QByteArray B(std::string_view s) { return QByteArray(s.data(), static_cast<qsizetype>(s.size())); }

inline std::string units(const QString& s) {
  std::string out;
  for (QChar c : s) {
    if (!out.empty()) out += ' ';
    out += QStringLiteral("U+%1").arg(c.unicode(), 4, 16, QChar(u'0')).toUpper().toStdString();
  }
  return out;
}

inline std::string hex(const QByteArray& b) { return b.toHex(' ').toUpper().toStdString(); }

}  // namespace charsettest
