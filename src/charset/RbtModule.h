// Text helpers of the serial side: board bytes for the terminal's plain send, the echo of sent
// codes, hexadecimal views, and the chunk size of paced program sending.
#pragma once

#include "charset/OVFDModule.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

namespace RbtModule {

// Bytes per tick of a paced program send (the terminal, editor and web-emulator timers read it;
// the preferences set it, 9 when the setting is below 1).
inline int gSSize = 9;

// How many of the pending bytes one tick of a paced send writes: up to and including the first
// LF when it lies within the first chunkSize bytes, else chunkSize bytes (all that is left when
// fewer). A line end ends a tick, so the board gets each line whole before the next begins.
// A chunk size below 1 counts as 1.
qsizetype sendChunkLength(QByteArrayView pending, qsizetype chunkSize = gSSize);

// How the terminal's receive view shows board bytes (line ends already LF): ASCII as itself,
// control codes as they are outside string literals and comments and in offset form inside
// them, every code above 127 in offset form. state carries an open string or comment from one
// piece of a stream to the next.
QString viewText(QByteArrayView bytes, OVFDModule::ReadState& state);
// The receive view's echo of sent bytes: the bytes as viewText shows them, so the echo reads and
// copies as the same bytes would when received, with each LF as the return sequence rtr. A
// sender that echoes a text in pieces passes state from piece to piece; without one each piece
// starts afresh.
QString echoText(QByteArrayView chunk, const QString& rtr, OVFDModule::ReadState* state = nullptr);

// The display character of one board code: full-width kana for 160-223, the character for
// 32-127, LF for 10, the offset form (code + 256) otherwise. A code whose code + 256 is no
// Unicode character gives U+FFFD.
QString HexToZenKana(qint64 code);
// HexToZenKana of every code point of a text, in order.
QString HexToZenKana(const QString& text);

// Board bytes of a Unicode text: ASCII as it is, every character of the code table (compared
// ignoring case) as its code. fold runs ZenToHanOV first, so that typed and pasted text takes the
// board's characters. A character without a board code is left out, never sent as other bytes;
// each is named in *leftOut once when leftOut is given.
QByteArray MakeSendData(const QString& text, bool fold, QStringList* leftOut = nullptr);

// Two upper-case hexadecimal digits per byte, no separators.
QString StrToHex(const QByteArray& bytes);

// value in upper-case hexadecimal, zero-padded to 2 x width digits (never cut); with swap the
// digit pairs are reversed (least significant byte first). A negative value is written as its
// 64-bit two's complement; an odd digit count gets one more leading zero before a swap.
QString ValToHex(qint64 value, qint64 width, bool swap);

}  // namespace RbtModule
