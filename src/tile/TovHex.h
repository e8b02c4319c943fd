// The 8-byte tile command and its hex text, the opcode look-up, the hex helpers that every writer
// of commands shares, and the class library's text-to-number conversion and numeric test that
// the tile language reads numbers with. Pure functions, no state.
#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>

namespace TovModule {

// One tile command: byte 0 the opcode, byte 1 the operand kinds (0x01 A, 0x04 B, 0x10 C is a
// box), bytes 2-3, 4-5, 6-7 the operands A, B, C, each 16-bit little-endian.
using Command = std::array<uint8_t, 8>;

// The end-of-program opcode of the code image.
inline constexpr uint8_t kEndOpcode = 0xFF;
// The code image: 512 bytes, written as 1024 hex digits; 63 commands and the end byte fit.
inline constexpr int kImageBytes = 512;
inline constexpr int kImageDigits = 1024;
inline constexpr int kMaxCommands = 63;

// The opcode of a command word ("LED" 1 ... "DRAW" 33, "RND" and "RANDOM" 15), letter case
// ignored; 0 for any other word and for the empty word.
int CmdToNum(const QString& word);
// The low 8 bits of value as exactly two upper-case hex digits (-1 gives "FF", 256 "00").
QString HEX2(qint64 value);
// A 16-bit operand as hex text: low byte first (523 gives "0B02", -32768 "0080").
QString Int16toHex(qint64 value);
// Merges partial commands: opcode and A from first, B from second, C from third, the kind bytes
// ORed; an empty second or third counts as sixteen "0" digits.
QString MargeQCode(const QString& first, const QString& second, const QString& third);

// The 16 upper-case digits of a command, byte 0 first.
QString hexOf(const Command& command);
// The command whose 16 digits start at index pos of hex (0-based). Each pair is read as a hex
// number up to its first non-hex character; pairs wholly or partly past the end read what is
// there (a lone last digit alone), nothing readable gives 0.
Command commandAt(QStringView hex, qsizetype pos);
// The operand of a slot (1 A, 2 B, 3 C) as stored: unsigned 0-65535.
inline int operand(const Command& c, int slot) { return c[2 * slot] | (c[2 * slot + 1] << 8); }
// The same, read as signed 16 bits.
inline int signedOperand(const Command& c, int slot) { return int16_t(uint16_t(operand(c, slot))); }

// The class library's text-to-number conversion: the number at the start of text (after
// leading blanks): decimal with sign, fraction and exponent, or "&h", "&o", "&b" radix forms;
// 0 when the text does not begin with one.
double Val(QStringView text);
// Whether the whole text is one number: decimal with an optional sign and fraction, or "&h"
// followed by hex digits. Box names ("A", "[0]", "#") are not.
bool IsNumeric(QStringView text);

}  // namespace TovModule
