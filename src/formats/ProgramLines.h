// Where a program's lines end: the one rule that the writers, the loader and the analysis of
// program text follow, and the program's lines as the board holds them.
//
// In Unicode and display-font text a line ends at a line feed or a carriage return (CR LF once),
// as the editor shows it. Codes 10 and 13 within a line (typed from the special characters, or
// read from a memory image, whose records hold any byte) are characters of the line, held in
// their offset forms U+010A and U+010D; in board bytes they are the bytes 10 and 13, which a
// text form of board bytes reads as line ends, so those forms cannot carry them.
#pragma once

#include "charset/OVFDModule.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace OVFDModule {

// Where a line ends is the board text's one rule (OVFDModule::isLineEnd, continuesLineEnd), which
// the loader of board bytes follows too.

// The lines of display-font text (first unit the mark), each as its board bytes (the low byte of
// every unit), split where isLineEnd says. A final line end leaves an empty last line, so two
// texts give equal lines exactly when they hold the same program with the same line ends.
QList<QByteArray> ProgramLines(const QString& displayText);

// Display-font text of lines of board bytes, each followed by a line feed, every byte decoded as
// the loader decodes board bytes (control codes inside strings and comments in offset form),
// except that a code 10 or 13 is a character of its line, in offset form wherever it stands.
QString DisplayTextOfLines(const QList<QByteArray>& lines);

// Why lines of board bytes are not typed to the board: the first one holding a code 10 or 13, at
// which the board's line editor ends the line, named by its place and number ("Nothing was sent
// to the board: line 2 of the program (line 10) holds code 13, which would end the line where the
// board reads it typed."); empty when every line goes whole. Every sender that types a program
// asks this, since only a memory image carries such a code.
QString typedLinesRefusal(const QList<QByteArray>& lines);

}  // namespace OVFDModule
