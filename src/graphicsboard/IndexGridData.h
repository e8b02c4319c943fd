// The cells of the indexed-colour grid and its two texts: the cell text (one hex digit per cell,
// a palette index, row by row) and the board data text (one number per row, a cell of index 1 a
// set bit, in the notations of the on/off grid's data text, whose reader and writer it shares).
// No widgets: the grid control and its tests use it.
#pragma once

#include "controls/GridLockData.h"

#include <QString>
#include <QStringView>

#include <vector>

namespace IndexGridData {

// The colour grid's cells: palette indexes, every cell 0 when made.
using IndexGrid = GridLockData::CellGrid<int>;

// One upper-case hex digit per cell, rows from the top, columns from the left.
QString GetIndex2TextData(const IndexGrid& grid);
// The k-th cell from the k-th character read as one hex digit (either case); any other
// character, and a missing one, gives 0; surplus characters are ignored.
void SetText2IndexData(IndexGrid& grid, QStringView text);

// The rows as board data text in a notation (0 "`" binary, 1 decimal, 2 "#" hex, 3 the shorter
// of 1 and 2): a cell of index 1 is a set bit, every other index a clear one.
QString GetIndex2OvDataX(const IndexGrid& grid, qint64 notation);

}  // namespace IndexGridData
