// The cells of the indexed-colour grid and its two texts: the cell text (one hex digit per cell,
// a palette index, row by row) and the board data text (one number per row, a cell of index 1 a
// set bit, in the notations of the on/off grid's data text, whose reader and writer it shares).
// No widgets: the grid control and its tests use it.
#pragma once

#include <QString>
#include <QStringView>

#include <vector>

namespace IndexGridData {

// Rows and columns count from 1. Every cell is 0 when the grid is made.
class IndexGrid {
public:
  IndexGrid() = default;
  IndexGrid(qint64 rows, qint64 columns);  // negative counts are taken as 0

  qint64 rows() const { return mRows; }
  qint64 columns() const { return mColumns; }
  // Cells outside the grid read 0; setting one is ignored.
  int at(qint64 row, qint64 column) const;
  void set(qint64 row, qint64 column, int index);
  void fill(int index);

private:
  bool inside(qint64 row, qint64 column) const {
    return row >= 1 && row <= mRows && column >= 1 && column <= mColumns;
  }
  qint64 mRows = 0;
  qint64 mColumns = 0;
  std::vector<int> mCells;
};

// One upper-case hex digit per cell, rows from the top, columns from the left.
QString GetIndex2TextData(const IndexGrid& grid);
// The k-th cell from the k-th character read as one hex digit (either case); any other
// character, and a missing one, gives 0; surplus characters are ignored.
void SetText2IndexData(IndexGrid& grid, QStringView text);

// The rows as board data text in a notation (0 "`" binary, 1 decimal, 2 "#" hex, 3 the shorter
// of 1 and 2): a cell of index 1 is a set bit, every other index a clear one.
QString GetIndex2OvDataX(const IndexGrid& grid, qint64 notation);

}  // namespace IndexGridData
