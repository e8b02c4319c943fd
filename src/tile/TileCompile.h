// A Tovrik program's BASIC text compiled into the 512-byte code image: the text is read into one
// statement per line, each statement encoded into one tile command. The compile also says what
// the board will not take as written (notes). Widget-free.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

namespace TileCompile {

// One line's tokens as the encoder reads them; line is the line's BASIC number when it has one,
// else its 1-based line in the text. A line that holds only a comment has no tokens: it gives
// no command, but a jump to it lands on the next command, as on the board.
struct Statement {
  qint64 line = 0;
  QStringList tokens;
  // Where the line stands in the text: its first character, just after its last (before its
  // line end), and where its statement begins after the number and its blanks.
  qsizetype from = 0, to = 0, body = 0;
};

struct Note {
  qint64 line = 0;
  QString text;
  bool operator==(const Note&) const = default;
};

// A line of the text as the reader takes it: where it stands, and the number it stands as (its
// own, or its place in the text).
struct TextLine {
  qsizetype from = 0, to = 0;  // its characters, without the line end
  qsizetype next = 0;          // where the next line begins (the text's size after the last)
  bool blank = false;          // nothing but blanks: no line for the board
  bool numbered = false;       // it has a number of its own, whose digits stand at
  qsizetype numberFrom = 0, numberTo = 0;
  qint64 number = 0;
};

// A program text's statements as the board's line editor keeps its lines, with the notes on the
// lines it keeps otherwise than the text shows them, and every line of the text.
struct Program {
  std::vector<Statement> statements;
  QList<Note> notes;
  std::vector<TextLine> lines;
};

struct Image {
  QString hex;  // 1024 digits for up to 63 commands; longer, neither filled nor cut, beyond
  QList<Note> notes;
  int commands = 0;
  // More commands than the image holds: nothing of it may go to the board.
  bool tooLong() const;
};

// The program of a text (TileCompileReader.cpp). Each line's number is read as the board's line
// editor reads it (OVFDModule::ReadTypedLine: "1 0 LED 1" is line 10); a line without one stands
// as the line of its place in the text. The lines are kept as the line editor keeps them
// (OVFDModule::KeptLines): a later line replaces one of the same number, a number with nothing
// after it removes it, the lines run in number order; each line so lost or moved is noted. A
// line's statement is read after its number: tokens of words of the language (LEDA is LED and
// A), box names, numbers with their sign where a value is awaited (-1 in IF [0]>-1, but A=A -4
// subtracts 4), with a fraction (1.5, .5, 1.) or in hex (&h1E), quoted texts whole, two-sign
// comparisons, and single characters. A comment (' or REM) to the line's end is no token.
// Blanks separate tokens; "(", ")" and THEN are dropped; only a line end (LF, CR LF or CR)
// closes a statement.
Program program(const QString& text);
// The image of a program: its statements' commands, "FF", "0" digits up to 1024, and its notes
// followed by its statements'. A jump names a line by its number, as on the board: it lands on
// the first command from that line on; a line number that names no line, or no command at or
// after it, is noted and gives no jump.
Image compile(const Program& program);
// program, compile.
Image compileText(const QString& text);

// The bytes that the digit pairs of hex stand for.
QByteArray hexToBytes(const QString& hex);
// The commands of a hex text before its first FF command.
int commandCount(const QString& hex);
// The user's text of a note.
QString noteText(const Note& note);
// The notes in one line: the first note's text and how many more there are; empty for none.
QString notesSummary(const QList<Note>& notes);
QString noteTooLong(int commands);

}  // namespace TileCompile
