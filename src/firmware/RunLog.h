// The writers' logs (the run log, the ESP monitor) as they show what arrives: appended at the
// end with the end in sight. A line that never ends (a board printing without line ends) goes on
// in a new line every piece, so laying out what arrives costs one piece at most however long the
// line has grown; a log past its limit keeps only its newest text, as the terminal's receive
// view does; and nothing that came and went is kept for an undo, so a log's memory stays with
// what it shows however long it runs.
#pragma once

#include <QString>

class QPlainTextEdit;

namespace firmware {

// The longest line shown, as the tool runner passes a line on.
constexpr qsizetype kLogPiece = 4096;
// Past kLogLimit characters the log keeps its last kLogKeep (from the start of a line on).
constexpr qsizetype kLogLimit = 200000;
constexpr qsizetype kLogKeep = 100000;

// text as it is shown after a last line of tail characters: a line end put in wherever a line
// would grow past piece characters.
QString inPieces(const QString& text, qsizetype tail, qsizetype piece = kLogPiece);

// Appends text to log by these rules and brings the end into view.
void appendToLog(QPlainTextEdit* log, const QString& text);

}  // namespace firmware
