// One BASIC statement, cut into tokens, as one tile command: the encoder, its argument parsers
// and its operand writer. Every token list yields a command; what cannot be read becomes 0, the
// lowest allowed value or box 0. Nothing here throws.
#pragma once

#include "tile/TovHex.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace TovModule {

// The command of a statement's tokens (as TovClass::CheckCmd leaves them); PRINT also takes
// its code as CHR$ and a number (0-255) or a box. When notes is given,
// a text is appended for what the board will not do as written: an IF on a box other than box 0
// (the board compares box 0 only), an IF comparison other than =, >, <, != (<> and >< are !=),
// a BTN text that names no button, a box above G (the board has boxes # and A to G).
Command OrvToTov(const QStringList& tokens, QStringList* notes = nullptr);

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
// A quoted character's board code (isBox false; the first character inside the enclosing quotes
// counts, 0 for "", 34 for """), or the box that an unquoted token names (isBox true).
qint64 TovStrRange(const QString& text, bool& isBox);
// The button code of a token: 1 up, 2 down, 3 left, 4 right, 5 enter, 0 for anything else.
qint64 TovBtnRange(const QString& text);
// The comparison code: "=" 0, ">" 1, "<" 2, "!=" (or "<>", "><") 3, anything else 0.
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

// The note texts.
QString noteIfBox(const QString& box);
QString noteIfComparison(const QString& sign);
QString noteButton(const QString& text);
QString noteBoxAboveG(qint64 box);

}  // namespace TovModule
