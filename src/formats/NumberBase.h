// Rewrites the number literals of program text in another base.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

namespace OVFDModule {

// Target bases of ConvertNumType.
enum NumTarget : qint64 {
  kNumToBin = 0,   // "`" and binary digits
  kNumToDec = 1,   // decimal digits
  kNumToHex = 2,   // "#" and upper-case hexadecimal digits
  kNumToMixD = 3,  // decimal, the "#" form only when strictly shorter
  kNumToMixH = 4,  // "#" form, decimal only when strictly shorter
};

// The value of one whole number literal: decimal digits ("030"), "#" and hexadecimal digits in
// either case, or a backquote and binary digits. None for text that is no single literal: no
// digit after the prefix, a digit outside its base ("`102"), a second prefix ("12#34"), a value
// past 64 bits.
std::optional<quint64> LiteralValue(QByteArrayView literal);
// The target that writes a literal back in the form it has: kNumToBin after a backquote,
// kNumToHex after "#", else kNumToDec.
NumTarget LiteralForm(QByteArrayView literal);
// value written for target (0-4); none for any other target.
std::optional<QByteArray> LiteralText(quint64 value, qint64 target);

// Every number of the text (Unicode, folded to board characters first) written in the target
// base; the result is board bytes with LF line ends. A number token starts with a digit, "#" or
// a backquote; after "#" the letters A-F join it. A letter, "_" or "@" followed by letters,
// digits and "_" is a word (I2CR, LED1, GOTO100, @LOOP_2, @2) and is copied unchanged. A token
// that is no whole literal (LiteralValue) is copied as written, and so is every number under a
// target outside 0-4.
QByteArray ConvertNumType(const QString& text, qint64 target);

}  // namespace OVFDModule
