// Tile commands written back as Orvane BASIC: one numbered line per command, boxes as the
// variables A to Z and box 0 in the user's form (TovModule::gTovBoxZero).
#pragma once

#include "tile/TovHex.h"

#include <QString>

#include <functional>

namespace TovModule {

// Told the text's length (the maximum) and the position of each command's first digit as the
// walk goes.
using Progress = std::function<void(qsizetype maximum, qsizetype value)>;

// The numbered BASIC lines of a hex text, up to its first FF command; each line ends in LF.
QString ConvHextoOrv(const QString& hex, const Progress& progress = {});
// One statement, without line number and line end; empty for an opcode without a statement.
// PRINT of the line-end codes 10 and 13 is written ?CHR$(10) and ?CHR$(13).
QString TovToOrv(const Command& command);
// The line a jump to the 0-based command index names.
using LineOf = std::function<QString(qint64 index)>;
// The same, a jump written to the line lineOf names (TovToOrv: index + 1).
QString TovToOrv(const Command& command, const LineOf& lineOf);

// Box n: box 0 as gTovBoxZero, 1-63 as the character 64 + n (A to Z from 1 to 26), others "?".
QString ConvNumToHako(qint64 n);
QString ConvTovToNum(qint64 n, bool isBox);
// A 0-based command index as a 1-based line, or the box.
QString ConvTovToLine(qint64 n, bool isBox);
// A one-character string literal of board code n (its low 8 bits), or the box. Codes 32-127 are
// themselves; every other code, line ends included, its display-font character U+0100 + code,
// so the literal never breaks its line.
QString ConvTovToStr(qint64 n, bool isBox);
QString ConvTovToComp(qint64 code);
QString ConvTovToBtn(qint64 code);

}  // namespace TovModule
