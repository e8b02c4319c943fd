// revidozforms: the RevIdoz command language in its three forms, the one place that knows it.
//
//  - TextForm:  "PC CLEAR 0A" (or "REVIDOZ ..."), hexadecimal words;
//  - ChrForm:   "CHR$(#80,4,0,#A)", a BASIC string expression a board program prints;
//  - RawPacket: the bytes 80 04 00 0A as they come back over the serial line.
//
// The writers build the two written forms and the raw bytes from a command and its argument
// digits; the reader recognises a line in any form and hands back the command with its values.
// No Qt widgets here: the executor, the monitor's feeder and the assistant's builders share it.
#pragma once

#include <QByteArray>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace revidozforms {

// How one argument is written in the ChrForm.
enum class ArgKind : std::uint8_t {
  Plain,      // "#" and the value's hex digits without leading zeros
  AsText,     // "#" and the same two digits as in the TextForm
  Data,       // pixel data: one item per pair of digits
  Rate,       // BPS: one four-digit word; low byte item first
  Score,      // MUSIC SCORE: the bytes of the score text, one word/item each
  StampsCode  // STAMPS flip and turn: "0" and the decimal digit, no "#"
};

struct CommandSpec {
  int code;                     // command code 0x00-0x15
  const char* words;            // text-form command words ("SPRITE START")
  int length;                   // packet length without data or score bytes counted separately
  std::vector<ArgKind> args;    // in the order of the packet
  int dataBytes;                // bytes of the Data argument (32, 8), 0 without one
};

// The 22 commands by code (index = code, 0x00-0x15).
const std::array<CommandSpec, 22>& commandTable();
// The command of a code, or nullptr outside 0x00-0x15.
const CommandSpec* commandByCode(std::int64_t code);

// The three forms of one command.
struct Written {
  QByteArray TextForm;
  QByteArray ChrForm;
  QByteArray RawPacket;
};

// Writes a command. args holds each argument as it stands in the TextForm: two hex digits for
// a one-byte value (copied digits keep their letter case: SOUND1's "a"), the pixel text for
// Data, four digits for Rate, the score's bytes for Score (at most 64 are written). STAMPS takes
// three or five arguments. Pixel text is padded with 0 digits or cut to the picture's length in
// both forms alike; nothing else is checked: the forms write what they are given.
Written write(int code, const std::vector<QByteArray>& args);

// Two-digit upper-case hex of 0-255 (more digits above).
QByteArray hex2(std::int64_t value);
// Upper-case hex without leading zeros.
QByteArray plainHex(std::int64_t value);
// The number a field's text begins with: decimal (a fraction cut off toward zero, 0 without a
// number), or hexadecimal after "&h". Blanks around the text are ignored.
std::int64_t leadingNumber(const QByteArray& text);
// The two written notations of a field's text: two-digit hex and plain hex (the assistant's
// Hex) of leadingNumber. A negative number gives its 64-bit two's complement.
QByteArray hex2Of(const QByteArray& decimalText);
QByteArray Hex(const QByteArray& decimalText);

// ---- Reading -----------------------------------------------------------------------------------

enum class Form : std::uint8_t { None, TextForm, ChrForm, RawPacket };

enum class Status : std::uint8_t {
  Done,            // a command the simulator carries out or accepts
  Ignored,         // no command: unknown form, code or word, wrong packet length, STAMPS count
  MissingArgument  // a known command that lacks a value it reads
};

struct Command {
  Status status = Status::Ignored;
  Form form = Form::None;
  int code = -1;                     // 0x00-0x15 when Done
  std::vector<std::int64_t> values;  // the numeric arguments in the executor's order
  QByteArray data;                   // pixel text of STAMP, STAMP1, SPRITE USER
};

// Whether a raw packet with this code and length byte has that command's form: a known code
// and the length its form gives (STAMPS 6 or 8 bytes, MUSIC SCORE 6 and up to 64 score bytes).
bool isPacketForm(int code, int length);

// Recognises one line (no line-end characters) in any of the three forms. For STAMPS the values
// are always five (flip and turn 0 when the short form was given). OUT keeps the low 8 bits.
Command read(const QByteArray& line);

// Number readers of the forms; each reads as far as its digits go, saturating at 64 bits.
std::int64_t readHex(const QByteArray& text);
std::int64_t readBinary(const QByteArray& text);
// Decimal with optional sign and fraction, truncated towards zero; whole is false when a
// non-zero fraction was cut off.
std::int64_t readDecimal(const QByteArray& text, bool* whole = nullptr);

}  // namespace revidozforms
