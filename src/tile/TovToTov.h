// Tile commands as readable tile lines in the current vocabulary: the program phrase (what the
// command does) and the step path (the tiles chosen to enter it), and the code view's layout of
// a whole program in one or two columns.
#pragma once

#include "tile/TovHex.h"

#include <QString>

namespace TovModule {

// Program phrase + " : " + step path.
QString TovToTov(const Command& command);
// The code view's text of a hex text: one numbered line per command up to the first FF
// command, the columns chosen by the two flags and aligned at their colon, and an empty line
// after the last command; "" for a program without commands.
QString ConvHextoTov(const QString& hex, bool showProgram, bool showSteps);

// An operand in a program phrase: a box name (kind not 0; an index outside 0-7 reads as box 0),
// or the number.
QString argStr(int kind, qint64 value);
// An operand in a step path: ITEM > box, the number alone when bareValues (decimal values
// joined by ",") lists it, else NUMBER > number.
QString argStrSel(int kind, qint64 value, const QString& bareValues);
// n in the line-number glyphs U+0180 to U+0189 (a minus sign as U+0180).
QString TovLineNumString(qint64 n);
// The name of box x wherever the phrases read it unchanged: the box names for 0-7, the box word
// and the letter for 8-26 (boxes the board does not have), the box word and "?" otherwise.
QString boxName(qint64 x);

}  // namespace TovModule
