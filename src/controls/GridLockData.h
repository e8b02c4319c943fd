// The cells of an on/off grid and its two texts: the bit text (one "1" or "0" per cell, row by
// row) and the board data text (one number per row in the board BASIC's notations, joined by
// commas, as a POKE line carries them). No widget code: the grid control and its tests use it.
#pragma once

#include <QString>
#include <QStringView>

#include <algorithm>
#include <vector>

namespace GridLockData {

// The cells of a grid editor, T a cell's value. Row and column numbers count from 1; every cell
// holds T{} when the grid is made. Cells outside the grid read T{}; setting one is ignored.
template <typename T>
class CellGrid {
public:
  CellGrid() = default;
  CellGrid(qint64 rows, qint64 columns)  // negative counts are taken as 0
      : mRows(rows > 0 ? rows : 0), mColumns(columns > 0 ? columns : 0), mCells(std::size_t(mRows * mColumns), T{}) {}

  qint64 rows() const { return mRows; }
  qint64 columns() const { return mColumns; }
  T at(qint64 row, qint64 column) const { return inside(row, column) ? T(mCells[index(row, column)]) : T{}; }
  void set(qint64 row, qint64 column, T value) {
    if (inside(row, column)) mCells[index(row, column)] = value;
  }
  void fill(T value) { std::fill(mCells.begin(), mCells.end(), value); }

private:
  bool inside(qint64 row, qint64 column) const {
    return row >= 1 && row <= mRows && column >= 1 && column <= mColumns;
  }
  std::size_t index(qint64 row, qint64 column) const { return std::size_t((row - 1) * mColumns + (column - 1)); }
  qint64 mRows = 0;
  qint64 mColumns = 0;
  std::vector<T> mCells;
};

// The on/off grid: every cell off when made.
class BitGrid : public CellGrid<bool> {
public:
  using CellGrid::CellGrid;
  // The row as a binary number, first column most significant. With more than 64 columns only
  // the last 64 count (the higher bits fall off the 64-bit value).
  quint64 rowValue(qint64 row) const;
};

// Notations of the board data text.
enum Notation : qint64 { Binary = 0, Decimal = 1, Hexadecimal = 2, Shortest = 3 };

// "1"/"0" per cell, rows from the top, columns from the left, no separators.
QString GetBool2TextData(const BitGrid& grid);
// Fills the grid in its own shape from a bit text: the k-th cell is on exactly when the k-th
// character is "1"; cells past the end of the text are off, surplus characters ignored.
void SetText2BoolData(BitGrid& grid, QStringView bitText);

// One value in a notation: 0 "`" and binary digits, 1 decimal, 2 "#" and upper-case hex,
// 3 the decimal form when strictly shorter than the hex form, else hex. Other notations
// write nothing.
QString formatValue(quint64 value, qint64 notation);
// The rows' values in the notation, joined by "," (commas stay even when a notation writes
// nothing). A grid without rows gives "".
QString GetBool2OvData(const BitGrid& grid, qint64 notation);

// One item of a board data text as a number: "`" or "&b" binary, "#" or "&h" hex, else decimal. Digits are
// read up to the first character that is not one; an item without leading digits is 0.
// Decimal items may have blanks and a "+" before the digits; a "-" sign gives 0. A value too
// large for 64 bits saturates at the largest one (every cell of its row on).
quint64 readItem(QStringView item);
// The bit text for a grid of the given shape from a board data text: a first item beginning
// with "POKE" (any letter case) is dropped, each further item fills one row with the low
// column-count bits of its value, rows without an item are off, surplus items are ignored.
QString dataTextToBitText(QStringView dataText, qint64 rows, qint64 columns);
// Whether a board data text holds any value: an item, past a first "POKE" item, that begins with
// a digit of its notation. Any other text ("hello world") would read as a grid of clear rows.
bool holdsData(QStringView dataText);
// Sets every cell of the grid from a board data text.
void SetOVData2Bool(BitGrid& grid, QStringView dataText);

// A clipboard text is a bit text when nothing but "0" and "1" is in it.
bool isBitText(QStringView text);

}  // namespace GridLockData
