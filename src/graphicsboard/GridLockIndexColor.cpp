// The indexed-colour grid editor.
#include "graphicsboard/GridLockIndexColor.h"

#include "controls/GridLockData.h"
#include "graphicsboard/RevIdozTables.h"

GridLockIndexColor::GridLockIndexColor(QWidget* parent) : GridCanvas(parent) { AllowDragging = true; }

void GridLockIndexColor::openDefaults() {
  for (std::size_t i = 0; i < ColorPal.size(); ++i) {
    const auto& c = RevIdozTables::kPalette[i];
    ColorPal[i] = QColor(c.r, c.g, c.b);
  }
  ColorOff = 1;
  AllowDragging = true;
  DefineGrid(8, 8);
  // Takes its value from ColorOff, so it must follow that assignment: the cells start at index 1.
  GridSelected.fill(int(ColorOff));
}

void GridLockIndexColor::resetCells(qint64 rows, qint64 columns) {
  GridSelected = IndexGridData::IndexGrid(rows, columns);
}

bool GridLockIndexColor::applyClick(qint64 row, qint64 column, bool dragging) {
  const int old = GridSelected.at(row, column);
  int now = 0;
  if (!dragging) {
    // A click on a cell that already has targetColor clears it, any other click paints it. With
    // targetColor 3, a cell at 1 becomes 3, and a second click brings it back to 1.
    LastClickedCellSetting = old != targetColor;
    now = int(LastClickedCellSetting ? targetColor : ColorOff);
  } else {
    // A drag repeats the choice its first click stored instead of toggling cell by cell.
    now = int(AllowDragging && LastClickedCellSetting ? targetColor : ColorOff);
  }
  GridSelected.set(row, column, now);
  return now != old;
}

QString GridLockIndexColor::GetIndex2TextData() const { return IndexGridData::GetIndex2TextData(GridSelected); }

void GridLockIndexColor::SetText2IndexData(const QString& text) {
  IndexGridData::SetText2IndexData(GridSelected, text);
  MakePreviewPic();
  update();
}

QString GridLockIndexColor::GetIndex2OvDataX(qint64 notation) const {
  return IndexGridData::GetIndex2OvDataX(GridSelected, notation);
}

void GridLockIndexColor::SetOVData2IndexX(const QString& text) {
  // The text is unpacked for the present grid size, so the rows and columns must be set
  // beforehand.
  SetText2IndexData(GridLockData::dataTextToBitText(text, RowCount(), ColumnCount()));
}

bool GridLockIndexColor::pasteText(const QString& text) {
  // Empty text leaves the cells as they are, yet still returns true.
  if (!text.isEmpty()) SetText2IndexData(text);
  return true;
}
