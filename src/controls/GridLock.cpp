// The bit-grid editor.
#include "controls/GridLock.h"

// Supplies the cells behind GridCanvas, whose mouse and Edit menu handling calls these hooks to
// change GridSelected. Board data text is first turned into bit text, so both text forms reach the
// cells through SetText2BoolData, which also rebuilds the preview.
GridLock::GridLock(QWidget* parent) : GridCanvas(parent) {}

void GridLock::openDefaults() {
  ColorOff = QColor(255, 255, 255);
  AllowDragging = true;
  DefineGrid(8, 8);
}

void GridLock::resetCells(qint64 rows, qint64 columns) { GridSelected = GridLockData::BitGrid(rows, columns); }

bool GridLock::applyClick(qint64 row, qint64 column, bool dragging) {
  const bool old = GridSelected.at(row, column);
  const bool now = dragging ? LastClickedCellSetting : !old;
  if (!dragging) LastClickedCellSetting = now;
  GridSelected.set(row, column, now);
  // After a press turns a cell on, dragging over a cell already on returns false, so no change is
  // announced.
  return now != old;
}

std::optional<QColor> GridLock::cellColour(qint64 row, qint64 column) const {
  if (GridSelected.at(row, column)) return ColorOn;
  return std::nullopt;  // an off cell keeps the background
}

QColor GridLock::previewColour(qint64 row, qint64 column) const {
  return GridSelected.at(row, column) ? QColor(255, 255, 255) : QColor(0, 0, 0);
}

QString GridLock::GetBool2OvData(qint64 notation) const {
  return GridLockData::GetBool2OvData(GridSelected, notation);
}

QString GridLock::GetBool2TextData() const { return GridLockData::GetBool2TextData(GridSelected); }

void GridLock::SetOVData2Bool(const QString& text) {
  SetText2BoolData(GridLockData::dataTextToBitText(text, RowCount(), ColumnCount()));
}

void GridLock::SetText2BoolData(const QString& text) {
  GridLockData::SetText2BoolData(GridSelected, text);
  MakePreviewPic();
  update();
}

bool GridLock::pasteText(const QString& text) {
  // An empty text would pass isBitText and switch every cell off.
  if (text.isEmpty()) return false;
  // Tested before board data because such text is also decimal: "101" sets the first three cells
  // on, off, on and the rest off.
  if (GridLockData::isBitText(text)) {
    SetText2BoolData(text);
    return true;
  }
  // Text that holds no value is not a character: the cells stay as they are.
  if (!GridLockData::holdsData(text)) return false;
  SetOVData2Bool(text);
  return true;
}
