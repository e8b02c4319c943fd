// The LCD initialiser's byte model without widgets: the thirteen instruction rows and their option
// pop-ups as tables (the window is built from them and its layout test reads them), how a row's
// options make its byte, the three field forms and four line notations of a byte, the bytes of the
// fifteen preset rows and the POKE line.
#pragma once

#include "editor/EditTools.h"

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>
#include <span>

namespace AqmData {

// An option pop-up: one member of a set (index -1 for a single pop-up), its place, rows and
// initial row. Its selected row times weight adds to its instruction row's byte.
struct OptionPopup {
  const char* set;
  int index;  // -1: a single control without index
  int top, left, width;
  QStringList rows;
  int initial;
  int weight;
};

// An instruction row: its caption label FncLV(fnc), its three byte fields, fixed code and options.
struct InstructionRow {
  int fnc;
  QString caption;
  int captionTop, captionLeft, captionWidth;
  const char* fields;        // name of the byte-field set, members 0 binary, 1 hex, 2 decimal
  std::array<int, 3> fieldLefts;
  qint64 code;
  const char* options;       // option pop-up set created with the row; nullptr for none
  const char* laterOptions;  // a single pop-up created after all rows (ICON, contrast)
};

// The rows in creation order (which is also the focus order).
std::span<const InstructionRow> instructionRows();
// Every option pop-up, in creation order within its set.
const QList<OptionPopup>& optionPopups();
// The pop-ups of one set, in index order.
QList<OptionPopup> popupsOf(const char* set);
// The fifteen rows of each preset pop-up, and the initial rows of members 0-7.
const QStringList& presetRows();
inline constexpr std::array<int, 8> kPresetInitial{7, 10, 14, 12, 13, 6, 4, 1};
inline const QStringList kNotations{QStringLiteral("BIN"), QStringLiteral("DEC"), QStringLiteral("HEX"),
                                    QStringLiteral("MIX")};
inline constexpr int kCgramTop = 372, kCgramLeft = 203, kCgramWidth = 80;

// The row's byte: fixed code plus each selected row times its pop-up's weight.
qint64 composeByte(qint64 code, std::span<const int> selected, std::span<const int> weights);

// The three field forms: "`" and the last eight binary digits, "#" and capital hex digits, decimal.
QString binaryField(qint64 value);
QString hexField(qint64 value);
QString decimalField(qint64 value);
// A byte in the line's notation: 0 BIN, 1 DEC, 2 HEX, 3 MIX (DEC when shorter, else HEX).
QString notationText(qint64 value, int notation);
// Whether a byte fits what POKE stores.
inline bool fitsByte(qint64 value) { return value >= 0 && value <= 255; }

// A decimal field's number, read as the editor reads its renumber fields: leading blanks skipped,
// optional sign, digits, the fraction cut toward zero; 0 when the text does not begin with a
// number; saturating instead of overflowing.
inline qint64 fieldNumber(const QString& text) { return EditTools::fieldNumber(text); }

// The byte a preset row stands for, given the decimal texts of the rows' fields (by field-set
// name) and whether the function row's table option is on "拡張"; nullopt for row 0 (no slot).
std::optional<qint64> presetByte(int row, const std::function<QString(const char* fields)>& decimalText,
                                 bool extendedTable);

// "POKE #700," the four fixed bytes and the used slots (negative ones leave nothing) in the
// notation, joined by commas.
QString initLine(std::span<const qint64> presets, int notation);

// ---- Places: the tables' layout made to hold what the controls show in the window's font ----

// The preset strip's slots of the given widths, side by side from origin in creation order; a
// slot that would reach past right starts a new line lineStep lower.
QList<QRect> presetStrip(const QList<int>& widths, QPoint origin, int right, int height, int lineStep);
// The places widened to what each control needs (never narrowed) and, taken in the order of
// their left edges, each moved right past any control before it that it would cover, gap
// beyond it. In the order given.
QList<QRect> fitted(const QList<QRect>& places, const QList<int>& needed, int gap);

}  // namespace AqmData
