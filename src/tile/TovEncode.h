// One BASIC statement, cut into tokens, as one tile command: the encoder, its argument parsers
// and its operand writer. Every token list yields a command; what cannot be read becomes 0, the
// lowest allowed value or box 0. Nothing here throws.
#pragma once

#include "tile/TovHex.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace TovModule {

// Where a jump to a BASIC line lands: the 0-based command that line number names, or none.
using LineTargets = std::function<std::optional<qint64>(qint64 line)>;

// The command of a statement's tokens (as TovClass::CheckCmd leaves them); PRINT also takes
// its code as CHR$ and a number (0-255) or a box. Jump targets are asked of targets; without
// it line n is command n - 1, the numbering the BASIC writer uses.
//
// When notes is given, a text is appended for everything the command does not hold as written:
// a token the statement's form does not read, a value missing, a number outside its operand's
// range, a token that is no box where a box is read, a box above G, an IF on a box other than
// box 0 or with a comparison the board lacks, a BTN text that names no button, a PRINT text of
// other than one character, a word that is no statement of the tile language. A statement that
// cannot be held at all (an unknown word, an IF whose THEN is no jump, a jump to a line that
// names no command) gives the empty command, never a jump anywhere.
Command OrvToTov(const QStringList& tokens, QStringList* notes = nullptr, const LineTargets& targets = {});

// The words a statement of the tile language is written with: the statement and function words
// the encoder reads, CHR$, THEN and the button names. Compared without regard to letter case.
const QStringList& basicWords();

// A number token's value truncated toward zero and clamped to low-high; any other text gives low.
qint64 TovNumRange(const QString& text, qint64 low, qint64 high);
// As above for a number token (isBox false); any other text is a box (isBox true) and gives its
// box number, unclamped.
qint64 TovNumRange(const QString& text, qint64 low, qint64 high, bool& isBox);
// The box a token names: "[0]" and "#" box 0, a first letter A-Z (either case) 1-26, else 0.
qint64 ConvHakoToNum(const QString& text);
// Whether a token is written as a box: "[0]", "#" or one letter.
bool isBoxName(const QString& text);
// The words whose statement reads a value into box 0 (RND, IN, BTN, TICK, ...), letter case
// ignored.
bool isReadingWord(const QString& text);
// A quoted character's board code (isBox false; the first character inside the enclosing quotes
// counts, 0 for "", 34 for """), or the box that an unquoted token names (isBox true).
qint64 TovStrRange(const QString& text, bool& isBox);
// The button code of a token: 1 up, 2 down, 3 left, 4 right, 5 enter, 0 for anything else.
qint64 TovBtnRange(const QString& text);
// The comparison code: "=" (or "==") 0, ">" 1, "<" 2, "!=" (or "<>", "><") 3, anything else 0.
qint64 TovCompRange(const QString& text);
// Whether the board compares with this sign.
bool isComparison(const QString& text);
// The 0-based command index of a 1-based line number; never below 0.
qint64 TovLineRange(const QString& text);
// Writes value's low 16 bits as operand slot (1 A, 2 B, 3 C); isBox marks the operand a box.
void TovSetBoxValue(Command& command, qint64 value, bool isBox, qint64 slot);

// The numbers an operand takes, as the encoder keeps them: a number outside is raised or lowered
// to the nearer end.
struct OperandRange {
  qint64 low = 0, high = 0;
  bool operator==(const OperandRange&) const = default;
};
// The range of operand slot (1 A, 2 B, 3 C) of opcode; none for an operand that holds no number
// (a line, a button, a comparison, a character, a box operation's target) or no operand at all.
std::optional<OperandRange> operandRange(int opcode, int slot);

// What a note says the command does not hold as written. grep ORDER NoteKind
enum class NoteKind {
  IfBox,            // the box IF compares
  IfComparison,     // the sign IF compares with
  Button,           // the text BTN tests
  Box,              // a box name
  Unread,           // the tokens after the command's last
  SecondStatement,  // the tokens after the line's first colon
  Missing,          // the word short of a value
  Unknown,          // the word that is no statement
  Operation,        // the sign that is no box operation
  OtherBox,         // the arithmetic on another box
  ResultBox,        // the reading word, what stood left of it
  Range,            // low, high, the number, the value used
  Number,           // the token where a number belongs
  Separator,        // the separator expected, the token found
  Jump,             // the tokens where a line number belongs
  NoLine,           // the line number that names no command
  OneCharacter,     // the PRINT text
  WaitUnit,         // the WAIT unit
  Draw,             // the DRAW text
};
// The note's text, its arguments in the order the kind lists them.
QString noteOf(NoteKind kind, const QStringList& args);

}  // namespace TovModule
