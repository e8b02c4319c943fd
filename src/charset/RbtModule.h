// Text helpers of the serial side: board bytes for the terminal's plain send, the echo of sent
// codes, hexadecimal views, and the chunk size of paced program sending.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace RbtModule {

// Bytes per tick of a paced program send (the terminal, editor and web-emulator timers read it;
// the preferences set it, 9 when the setting is below 1).
inline int gSSize = 9;

// How many of the pending bytes one tick of a paced send writes: up to and including the first
// LF when it lies within the first chunkSize bytes, else chunkSize bytes (all that is left when
// fewer). A line end ends a tick, so the board gets each line whole before the next begins.
// A chunk size below 1 counts as 1.
qsizetype sendChunkLength(QByteArrayView pending, qsizetype chunkSize = gSSize);

// The receive view's echo of sent bytes: LF as the return sequence rtr, a space as a space,
// every other byte c as U+0100 + c.
QString echoText(QByteArrayView chunk, const QString& rtr);

// The display character of one board code: full-width kana for 160-223, the character for
// 32-127, LF for 10, the offset form (code + 256) otherwise. A code whose code + 256 is no
// Unicode character gives U+FFFD.
QString HexToZenKana(qint64 code);
// HexToZenKana of every code point of a text, in order.
QString HexToZenKana(const QString& text);

// Board bytes of a Unicode text: ASCII as it is, every character of the code table (compared
// ignoring case) as its code, anything else as its UTF-8 bytes. fold runs ZenToHanOV first.
QByteArray MakeSendData(const QString& text, bool fold);

// Two upper-case hexadecimal digits per byte, no separators.
QString StrToHex(const QByteArray& bytes);

// value in upper-case hexadecimal, zero-padded to 2 x width digits (never cut); with swap the
// digit pairs are reversed (least significant byte first). A negative value is written as its
// 64-bit two's complement; an odd digit count gets one more leading zero before a swap.
QString ValToHex(qint64 value, qint64 width, bool swap);

}  // namespace RbtModule
