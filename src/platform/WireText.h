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
// The board's cursor pair (21 30) and screen-clear pair (19 12). A pair goes also when a pair
// that went stood between its two bytes (19 21 30 12 leaves nothing).

// Removes every control pair from bytes; false when there was none (nothing changed).
bool removeControlPairs(QByteArray& bytes);
// text without the control pairs (U+0015 U+001E and U+0013 U+000C).
QString withoutControlPairs(const QString& text);

// The same rule over a stream read in pieces: a pair split between two pieces goes as a whole,
// so what comes out does not depend on where the reads were cut. The opening bytes that end a
// piece wait for the next one (up to kHeldLimit of them; more go on).
class ControlPairReader {
public:
  static constexpr qsizetype kHeldLimit = 64;
  // piece without its control pairs, less the opening bytes held back for the next piece.
  QByteArray read(const QByteArray& piece);

private:
  QByteArray mHeld;
};

}  // namespace kw
