/*
 * Turns the rows and texts chosen in the pickers into command strings of hex digits. A plain
 * command has 16 digits: two for the opcode, two for the kind, then three operand fields of four.
 * Typed numbers pass through truncatedValue and numberToHex to become a field, and composite
 * answers are joined by MargeQCode. The functions keep no state between calls, and in the result
 * builders an empty string means there is no answer.
 */
#include "tile/PickerLogic.h"

#include "tile/TovEncode.h"
#include "tile/TovHex.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace PickerLogic {

using TovModule::HEX2;
using TovModule::Int16toHex;
using TovModule::MargeQCode;

namespace {

// One operand field of zero, used to fill the fields a command leaves unused.
const QString Z4 = QStringLiteral("0000");

// The number at the start of text, cut toward zero; 0 for text that is no number.
double truncatedValue(const QString& text) {
  const double v = TovModule::Val(text);
  if (std::isnan(v)) return 0;
  return std::trunc(v);
}

// Casting a double outside the target's range is undefined, so both ends saturate first. The upper
// literal rounds to 2^63 as a double, hence the >= test. NaN must be removed beforehand, as
// truncatedValue does.
qint64 toInt64(double v) {
  if (v >= 9223372036854775807.0) return std::numeric_limits<qint64>::max();
  if (v <= -9223372036854775808.0) return std::numeric_limits<qint64>::min();
  return qint64(v);
}

}  // namespace

// No value means that the operand has no limits to check, and is passed on as such.
std::optional<NumRange> operandRange(int opcode, int slot) {
  const auto range = TovModule::operandRange(opcode, slot);
  if (!range) return std::nullopt;
  return NumRange{int(range->low), int(range->high)};
}

QString numberToHex(const QString& text) {
  const double v = truncatedValue(text);
  // Outside the signed 32-bit range the conversion gives its lowest value, whose low 16 bits
  // are zero.
  const qint32 i = (v >= -2147483648.0 && v <= 2147483647.0) ? qint32(v) : std::numeric_limits<qint32>::min();
  // Keeps the low 16 bits, so larger numbers wrap: 65536 becomes 0, and 40000 has the same bits as
  // -25536.
  return Int16toHex(qint16(quint16(quint32(i) & 0xFFFF)));
}

// Returns the verdict, the hex field when accepted, and the nearest limit as text when refused.
// With a range of 0 to 100, "150" is refused with "100", while "100.7" is cut to 100 and accepted.
NumAccept acceptNumber(const QString& text, std::optional<NumRange> range) {
  if (range) {
    const double v = truncatedValue(text);
    if (v < range->lo) return {false, {}, QString::number(range->lo)};
    if (v > range->hi) return {false, {}, QString::number(range->hi)};
  }
  return {true, numberToHex(text), {}};
}

QString stepNumber(const QString& text, int delta, std::optional<NumRange> range) {
  qint64 v = toInt64(truncatedValue(text));
  // Comparing against the limit minus delta avoids overflowing in the addition itself; the value
  // sticks at the end of the 64-bit range.
  if (delta > 0)
    v = v > std::numeric_limits<qint64>::max() - delta ? std::numeric_limits<qint64>::max() : v + delta;
  else
    v = v < std::numeric_limits<qint64>::min() - delta ? std::numeric_limits<qint64>::min() : v + delta;
  // Clamping follows the step, so "9" stepped by 5 within 0 to 10 gives "10". The range must have
  // lo no greater than hi.
  if (range) v = std::clamp<qint64>(v, range->lo, range->hi);
  return QString::number(v);
}

QString rowValueHex(const QString& rowText) { return numberToHex(rowText); }

// Places a four-digit value in the first, second or third field for ap "01", "04" or "10". With
// "04", "0100" becomes "000001000000". Another ap gives no value.
std::optional<QString> operandsAt(const QString& ap, const QString& v) {
  if (ap == QLatin1String("01")) return v + Z4 + Z4;
  if (ap == QLatin1String("04")) return Z4 + v + Z4;
  if (ap == QLatin1String("10")) return Z4 + Z4 + v;
  return std::nullopt;
}

// Commands that need no further question; no value tells the caller that the opcode is not one of
// them.
std::optional<QString> fixedCommand(int opcode) {
  switch (opcode) {
    case 0x11: return QStringLiteral("1100000000000000");  // END
    case 0x12: return QStringLiteral("1200000000000000");  // CLS
    // Fields hold the low byte first: 523 is 0x020B and is written 0B02.
    case 0x17: return QStringLiteral("17000B0203000000");  // BEEP 523 Hz, 3
    case 0x18: return QStringLiteral("1800000000000000");  // CLT
    case 0x19: return QStringLiteral("1900000000000000");  // TICK
    case 0x1D: return QStringLiteral("1D00000000000000");  // TEMP
    case 0x1F: return QStringLiteral("1F00000000000000");  // RADIOR
    default: return std::nullopt;
  }
}

QString gotoCommand(const QString& target) {
  if (target.isEmpty()) return {};
  return QStringLiteral("0500") + target + Z4 + Z4;
}

// Rows 0 and 1 are constants of kind 00. Row 2 takes the nested picker's answer and uses ap both
// as the kind and to choose the field.
QString onOffResult(const QString& id, const QString& ap, int row, const QString& inner) {
  QString value, kind;
  switch (row) {
    case 0: value = QStringLiteral("0100"), kind = QStringLiteral("00"); break;
    case 1: value = Z4, kind = QStringLiteral("00"); break;
    case 2: value = inner, kind = ap; break;
    default: return {};
  }
  if (value.isEmpty()) return {};
  const auto fields = operandsAt(ap, value);
  return fields ? id + kind + *fields : QString();
}

QString outResult(const QString& id, int row, const QString& rowText, const QString& inner) {
  QString value, kind = QStringLiteral("00");
  // The first five rows carry their number in the row text; rows 5 and 6 use the nested answer and
  // differ only in the kind. Other rows leave value empty and so give no answer.
  if (row >= 0 && row <= 4)
    value = rowValueHex(rowText);
  else if (row == 5)
    value = inner;
  else if (row == 6)
    value = inner, kind = QStringLiteral("01");
  if (value.isEmpty()) return {};
  return id + kind + value + Z4 + Z4;
}

QString outpResult(const QString& id, const QString& portText, const QString& onOff) {
  if (onOff.isEmpty()) return {};
  const QString first = id + QStringLiteral("00") + rowValueHex(portText) + Z4 + Z4;
  return MargeQCode(first, onOff, QString());
}

QString itemBox(int row) { return Int16toHex(row); }

QString itemResult(int row, qint64 mode, const QString& inner) {
  if (row < 0) return {};
  // Mode 1 returns the nested answer even when it is empty; other modes encode the row index
  // itself.
  return mode == 1 ? inner : itemBox(row);
}

// Opcodes follow the row order from 9 on, so row 3 stands for opcode 12. Reordering the list would
// change the commands.
QString howOpcode(int row) { return HEX2(row + 9); }

QString howResult(int row, const QString& a1, const QString& value) {
  if (row < 0 || value.isEmpty()) return {};
  const QString base = howOpcode(row) + QStringLiteral("00") + a1 + Z4 + Z4;
  return MargeQCode(base, value, QString());
}

QString whatResult(const QString& id, const QString& ap, int row, const QString& inner) {
  if (inner.isEmpty()) return {};
  const auto fields = operandsAt(ap, inner);
  if (!fields) return {};
  if (row == 0) return id + QStringLiteral("00") + *fields;
  if (row == 1) return id + ap + *fields;
  return {};
}

bool whatAsksY(const QString& id) { return id == QLatin1String("14") || id == QLatin1String("15"); }

QString whatWithY(const QString& x, const QString& y) {
  if (x.isEmpty() || y.isEmpty()) return {};
  return MargeQCode(x, y, QString());
}

QString pwmFrqResult(const QString& id, const QString& port, int row, const QString& rowText,
                     const QString& inner) {
  if (row >= 0 && row <= 2) return id + QStringLiteral("00") + port + rowValueHex(rowText) + Z4;
  if (inner.isEmpty()) return {};
  if (row == 3) return id + QStringLiteral("00") + port + inner + Z4;
  // Kind 04 goes with a value in the second field, the same pairing operandsAt uses; the first
  // field holds the port.
  if (row == 4) return id + QStringLiteral("04") + port + inner + Z4;
  return {};
}

QString waitResult(const QString& id, int row, const QString& inner) {
  static constexpr int kMillis[] = {500, 1000, 2000};
  // The row indexes kMillis directly, so the check and the table must keep the same length.
  if (row >= 0 && row <= 2) return id + QStringLiteral("00") + Int16toHex(kMillis[row]) + Z4 + Z4;
  if (inner.isEmpty()) return {};
  if (row == 3) return id + QStringLiteral("00") + inner + QStringLiteral("0100") + Z4;
  if (row == 4) return id + QStringLiteral("01") + inner + QStringLiteral("0100") + Z4;
  return {};
}

QString chResult(const QString& id, int row, const QString& rowText, const QString& inner) {
  if (row >= 0 && row <= 3) return id + QStringLiteral("00") + rowValueHex(rowText) + Z4 + Z4;
  if (inner.isEmpty()) return {};
  if (row == 4) return id + QStringLiteral("00") + inner + Z4 + Z4;
  if (row == 5) return id + QStringLiteral("01") + inner + Z4 + Z4;
  return {};
}

QString portResult(const QString& id, const QString& rowText) {
  return id + QStringLiteral("00") + rowValueHex(rowText) + Z4 + Z4;
}

QString indexResult(const QString& id, int row) {
  if (row < 0) return {};
  return id + QStringLiteral("00") + Int16toHex(row) + Z4 + Z4;
}

QStringList gotoRows(const QString& program) {
  static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
  QStringList rows = QString(program).replace(lineEnd, QStringLiteral("\n")).split(QLatin1Char('\n'));
  // Blank lines are dropped before numbering, so a row's position counts only lines with text.
  rows.removeAll(QString());
  // Pads short programs to 64 rows with bare numbers: after three lines the next row is " 4".
  // Longer programs keep all their rows.
  for (qsizetype i = rows.size(); i < 64; ++i) {
    const qsizetype k = i + 1;
    rows << (k <= 9 ? QStringLiteral(" ") : QString()) + QString::number(k);
  }
  return rows;
}

QString goifResult(const QString& id, const QString& target, int relation, const QString& value) {
  if (relation < 0 || value.isEmpty()) return {};
  return id + QStringLiteral("00") + target + Int16toHex(relation) + value;
}

// Yields 32 glyph rows, then the space and ITEM, 34 in all. printResult relies on this order, with
// the last two found by counting from the end.
QStringList printRows() {
  QStringList rows;
  // The board font shows board code c at U+0100 + c; the list shows the board's own glyphs.
  for (int code = 255; code >= 224; --code) rows << QString(QChar(char16_t(0x100 + code)));
  rows << QStringLiteral(" ") << QStringLiteral("ITEM");
  return rows;
}

bool printRowIsBox(int row, int rowCount) { return row == rowCount - 1; }

QString printResult(const QString& id, int row, int rowCount, const QString& inner) {
  if (row < 0 || row >= rowCount) return {};
  if (row == rowCount - 2) return id + QStringLiteral("00") + QStringLiteral("2000") + Z4 + Z4;
  if (row == rowCount - 1) return inner.isEmpty() ? QString() : id + QStringLiteral("01") + inner + Z4 + Z4;
  // Undoes the descending order of printRows: row 0 is code 255 and row 31 is code 224.
  return id + QStringLiteral("00") + HEX2(255 - row) + QStringLiteral("00") + Z4 + Z4;
}

// Stores 25 dots, ten to a word. Dot 23 is bit 3 of the third word. A dot outside 0 to 24 leaves
// the words unchanged.
DrawWords drawSet(DrawWords words, int dot, bool on) {
  if (dot < 0 || dot > 24) return words;
  const int mask = 1 << (dot % 10);
  int& w = words[std::size_t(dot / 10)];
  // The bit is cleared first, so the off case needs nothing more; the mask also keeps the word
  // within 16 bits.
  w &= 0xFFFF ^ mask;
  if (on) w |= mask;
  return words;
}

QString drawResult(const QString& id, const DrawWords& words) {
  return id + QStringLiteral("00") + Int16toHex(words[0]) + Int16toHex(words[1]) + Int16toHex(words[2]);
}

}  // namespace PickerLogic
