// A Tovrik program's BASIC text compiled into the 512-byte code image: the text is tokenised
// (dialect 3), cut into one statement per line, each statement encoded into one tile command.
// The compile also says what the board will not take as written (notes). Widget-free.
#pragma once

#include "analysis/Tokeniser.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

namespace TileCompile {

// One line's tokens as the encoder reads them; line is the line's BASIC number when it has one,
// else its 1-based line in the text.
struct Statement {
  qint64 line = 0;
  QStringList tokens;
};

struct Note {
  qint64 line = 0;
  QString text;
  bool operator==(const Note&) const = default;
};

struct Image {
  QString hex;  // 1024 digits for up to 63 commands; longer, neither filled nor cut, beyond
  QList<Note> notes;
  int commands = 0;
  // More commands than the image holds: nothing of it may go to the board.
  bool tooLong() const;
};

// The statements of tokenised text: line numbers, blanks, "(", ")" and THEN dropped; only a
// line end closes a statement; lines left without tokens give none. Pieces the colouring cuts
// apart are one token again: a number with its fraction, a hex number, a two-sign comparison.
// text is the text that was tokenised (quoted texts are taken from it as written, up to their
// closing quote).
std::vector<Statement> statements(const RegModule::TokenAnalysis& analysis, const QString& text);
// Tokenises text as the editor does for a Tovrik program. Throws what the tokeniser throws.
RegModule::TokenAnalysis tokenise(const QString& text);
// The image of the statements: their commands, "FF", "0" digits up to 1024.
Image compile(const std::vector<Statement>& statements);
// tokenise, statements, compile.
Image compileText(const QString& text);

// The bytes that the digit pairs of hex stand for.
QByteArray hexToBytes(const QString& hex);
// The commands of a hex text before its first FF command.
int commandCount(const QString& hex);
// The user's text of a note.
QString noteText(const Note& note);
QString noteTooLong(int commands);

}  // namespace TileCompile
