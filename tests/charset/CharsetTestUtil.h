// Small helpers of the character-set tests: texts from UTF-16 literals and readable unit lists,
// so a failing comparison shows "U+0041 U+0109" rather than raw bytes.
#pragma once

#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>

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

// A named text case: input units and the expected output units.
struct TextCase {
  const char* name;
  std::u16string_view in;
  std::u16string_view out;
};

// Runs f on every case's input and compares the result with expected(case's output).
template <typename F, std::size_t N>
void checkTexts(const TextCase (&cases)[N], F f, QString (*expected)(std::u16string_view) = U) {
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(units(f(U(c.in))), units(expected(c.out)));
  }
}

}  // namespace charsettest
