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
// every unit; a unit that stands for no board code gives none), split where isLineEnd says. A
// final line end leaves an empty last line, so two texts give equal lines exactly when they hold
// the same program with the same line ends.
QList<QByteArray> ProgramLines(const QString& displayText);

// Display-font text of lines of board bytes, each followed by a line feed, every byte decoded as
// the loader decodes board bytes (control codes inside strings and comments in offset form),
// except that a code 10 or 13 is a character of its line, in offset form wherever it stands.
QString DisplayTextOfLines(const QList<QByteArray>& lines);

// How a message names line index k (from 0) of a program: "line 2 of the program (line 10)", the
// number in parentheses when the line has one (ReadTypedLine).
QString programLinePlace(qsizetype k, const QByteArray& line);

// A program as a sender types it to a board: the lines its line editor keeps as they stand, or
// why nothing may go. The one rule every sender that types program lines asks before anything
// goes out, so that a refused program leaves the board's program as it was.
struct TypedProgram {
  QList<QByteArray> lines;  // board bytes, no line end, empty lines left out; none when refused
  QString refusal;          // the first line that would not go in as it stands, and why
  bool ok() const { return refusal.isEmpty(); }
  // What goes on the wire: every line followed by one LF.
  QByteArray bytes() const;
};

// The program of display-font text (first unit the mark, lines split as ProgramLines splits
// them; a unit that stands for no board code is no byte of it, as U16toASCII leaves it out), or
// a refusal naming the first line (its place in the text and its number, "Nothing was sent to
// the board: line 2 of the program (line 10) holds code 8, ...") that the line editor would not
// keep as it stands: one holding a code it ends the line at (10, 13, and 0, an empty cell), a
// code it acts on as a key (a cursor move, a deletion, the break), or more characters than it
// runs, a tab counting as the spaces it becomes. A tab is kept: the board stores its spaces, as
// the memory image does.
TypedProgram TypedLines(const QString& displayText);
// The same for lines of board bytes (no line ends between them).
TypedProgram TypedLines(const QList<QByteArray>& lines);
// The lines of Unicode text as typed, pasted or shown in an editor, each as its board bytes: the
// lines end where the text shows line ends (isLineEnd, CR LF once), and each line is folded on its
// own (U8toASCII), so a code 10 or 13 within a line (its offset form, even outside a string, where
// the fold writes the code itself) is a byte of that line, never a line end.
QList<QByteArray> TextLines(const QString& text);
// TypedLines of the lines of Unicode text (TextLines).
TypedProgram TypedLinesOfText(const QString& text);

// Why a link to the web emulator cannot carry a program: its first line holding a code 10 or 13,
// which a link's reader takes for a line end ("line 2 of the program (line 10) holds code 10,
// which ..."); empty when every line goes whole.
QString linkCutLine(const QList<QByteArray>& lines);

}  // namespace OVFDModule
