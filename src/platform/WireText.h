// Text on the serial line: what counts as a line end, and the board's cursor and screen-clear
// pairs, which are no part of what it prints. One rule each, for every sender and reader.
#pragma once

#include <QByteArray>
#include <QString>

namespace kw {

// ---- Line ends -------------------------------------------------------------------------------
// A line end is CR LF, a lone CR or a lone LF; LF CR are two.

// bytes with every line end written as lineEnd. With pendingCR the bytes are one piece of a
// stream: a CR that ended the previous piece makes a LF at the start of this one part of its line
// end (dropped), and *pendingCR tells afterwards whether this piece ended in CR.
QByteArray withLineEnds(const QByteArray& bytes, const QByteArray& lineEnd, bool* pendingCR = nullptr);
QString withLineEnds(const QString& text, const QString& lineEnd);

// ---- Control pairs -----------------------------------------------------------------------------
// The board's cursor pair (21 30) and screen-clear pair (19 12).

// Removes every control pair from bytes; false when there was none (nothing changed).
bool removeControlPairs(QByteArray& bytes);
// text without the control pairs (U+0015 U+001E and U+0013 U+000C).
QString withoutControlPairs(const QString& text);

}  // namespace kw
