// What each tile command picker makes of the row the user took: the command text (16 hex
// digits: opcode, operand kinds, operands A, B and C low byte first) or the operand it adds,
// the number field's conversion and its ranges, the jump picker's rows and the DRAW bits.
// Pure functions: the windows only ask them.
//
// An inner picker's answer is passed as text; an empty answer is a cancelled inner picker, and
// every composition then answers "" too, so a cancelled chain never ends in a command.
#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace PickerLogic {

// ---- Numbers -----------------------------------------------------------------------------

// The range an operand takes; a number outside it would be changed by the next compile.
struct NumRange {
  int lo;
  int hi;
  bool operator==(const NumRange&) const = default;
};

// The operand's range as the compiler keeps it (the encoder's table), by opcode and operand
// (1 A, 2 B, 3 C); none for an operand that holds no number.
std::optional<NumRange> operandRange(int opcode, int slot);

// The number field's text as a 16-bit operand: the number at the start of the text (the
// tile language's text-to-number conversion), cut toward zero to 32 bits (outside that range
// -2147483648), its low 16 bits written low byte first.
QString numberToHex(const QString& text);

// Accepting the field's text. Without a range, always accepted as numberToHex. With one, a
// value (cut toward zero) outside it is not accepted: the field is to show the nearest bound.
struct NumAccept {
  bool accepted;
  QString hex;        // when accepted
  QString fieldText;  // when not: the bound to put in the field
};
NumAccept acceptNumber(const QString& text, std::optional<NumRange> range);

// One step of the arrows: the number at the start of the text cut toward zero to 64 bits,
// plus delta, as plain decimal; with a range the result stays inside it.
QString stepNumber(const QString& text, int delta, std::optional<NumRange> range);

// A fixed row's text read as a decimal number, cut toward zero, low 16 bits as hex.
QString rowValueHex(const QString& rowText);

// ---- Compositions ------------------------------------------------------------------------

// The three operand fields with v at the operand that ap names ("01" A, "04" B, "10" C);
// nullopt for any other position code.
std::optional<QString> operandsAt(const QString& ap, const QString& v);

// The command picker: the fixed command of a command word's opcode (END, CLS, BEEP, CLT,
// TICK, TEMP, RADIOR), nullopt for the others.
std::optional<QString> fixedCommand(int opcode);
// GOTO: the jump picker's target completed to a command.
QString gotoCommand(const QString& target);

// The on/off picker: row 0 ON, 1 OFF, 2 a box (inner: the box picker's answer).
QString onOffResult(const QString& id, const QString& ap, int row, const QString& inner);
// The output picker: rows 0-4 the fixed values (their text), 5 a number, 6 a box.
QString outResult(const QString& id, int row, const QString& rowText, const QString& inner);
// The OUTP picker: the port (its row's text) merged with the on/off picker's answer.
QString outpResult(const QString& id, const QString& portText, const QString& onOff);

// The box picker: the box number (mode 0), or the box-operation picker's answer (mode 1).
QString itemBox(int row);
QString itemResult(int row, qint64 mode, const QString& inner);
// The box-operation picker: row r is opcode 9 + r on box a1, value from the value picker.
QString howOpcode(int row);
QString howResult(int row, const QString& a1, const QString& value);
// The value-source picker: row 0 a number, row 1 a box, at the operand ap; for LC and SCR
// (id "14", "15") then merged with the Y step's answer (y; ignored for other ids).
QString whatResult(const QString& id, const QString& ap, int row, const QString& inner);
bool whatAsksY(const QString& id);
QString whatWithY(const QString& x, const QString& y);

// The PWM value picker: rows 0-2 the fixed values, 3 a number, 4 a box (operand B).
QString pwmFrqResult(const QString& id, const QString& port, int row, const QString& rowText,
                     const QString& inner);
// The WAIT picker: rows 0-2 half a second, one, two (thousandths, B 0); 3 a number, 4 a box
// (B 1: the value is the board's own unit).
QString waitResult(const QString& id, int row, const QString& inner);
// The CH picker: rows 0-3 the channel, 4 a number, 5 a box.
QString chResult(const QString& id, int row, const QString& rowText, const QString& inner);
// IN and ANA: the port of the row's text.
QString portResult(const QString& id, const QString& rowText);
// BTN, LRUN, ACCEL, MAGNET: operand A the row index.
QString indexResult(const QString& id, int row);

// The jump picker's rows: the program's non-empty lines (any line end), then " 3" ... "64"
// so the list has 64 rows whenever the program has fewer lines.
QStringList gotoRows(const QString& program);
// GOIF: target line, relation (the relation picker's row) and value (the number picker's).
QString goifResult(const QString& id, const QString& target, int relation, const QString& value);

// The PRINT picker: its rows (the 32 board characters of codes 255 down to 224 as the
// display font shows them, U+0100 + code, then the space and "ITEM") and its result.
QStringList printRows();
QString printResult(const QString& id, int row, int rowCount, const QString& inner);
bool printRowIsBox(int row, int rowCount);

// ---- DRAW -------------------------------------------------------------------------------

// The three pattern words of the 5 x 5 dots: dot i (0 top right ... 24 bottom left) is bit
// i mod 10 of word i div 10.
using DrawWords = std::array<int, 3>;
DrawWords drawSet(DrawWords words, int dot, bool on);
QString drawResult(const QString& id, const DrawWords& words);

}  // namespace PickerLogic
