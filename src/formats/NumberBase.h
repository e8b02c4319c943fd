// Rewrites the number literals of program text in another base.
#pragma once

#include <QByteArray>
#include <QString>

namespace OVFDModule {

// Target bases of ConvertNumType.
enum NumTarget : qint64 {
  kNumToBin = 0,   // "`" and binary digits
  kNumToDec = 1,   // decimal digits
  kNumToHex = 2,   // "#" and upper-case hexadecimal digits
  kNumToMixD = 3,  // decimal, the "#" form only when strictly shorter
  kNumToMixH = 4,  // "#" form, decimal only when strictly shorter
};

// Every number of the text (Unicode, folded to board characters first) written in the target
// base; the result is board bytes with LF line ends. A number token starts with a digit, "#" or
// a backquote; after "#" the letters A-F join it. A letter, "_" or "@" followed by letters,
// digits and "_" is a word (I2CR, LED1, GOTO100, @LOOP_2, @2) and is copied unchanged. A number too large for 64 bits
// is copied as written, and so is every number under a target outside 0-4.
QByteArray ConvertNumType(const QString& text, qint64 target);

}  // namespace OVFDModule
