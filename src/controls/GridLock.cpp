// The bit-grid editor.
#include "controls/GridLock.h"

#include "platform/MenuPort.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

// Pixel positions and sizes of a grid fit in int; pin anything beyond instead of wrapping.
int px(qint64 v) { return int(std::clamp<qint64>(v, -(1 << 30), 1 << 30)); }

// Column (row) of a position for the drag test: the quotient truncated toward zero, plus one
// when the division leaves a remainder.
qint64 dragCell(qint64 pos, qint64 size) { return pos / size + (pos % size != 0 ? 1 : 0); }

bool clipboardHasText() {
  const QClipboard* clipboard = QGuiApplication::clipboard();
  return clipboard && !clipboard->text().isEmpty();
}

}  // namespace

GridLock::GridLock(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::StrongFocus);
  using kw::menu::bindHandler;
  bindHandler(this, QStringLiteral("EditCut"), [this] { return _EditCut_Action(); });
  bindHandler(this, QStringLiteral("EditCopy"), [this] { return _EditCopy_Action(); });
  bindHandler(this, QStringLiteral("EditPaste"), [this] { return _EditPaste_Action(); });
  bindHandler(this, QStringLiteral("EditClear"), [this] { return _EditClear_Action(); });
  // Paste follows the clipboard through the menu port's refresh, so its shortcut works as soon
  // as text arrives.
  kw::menu::bindEnabler(this, [this] { Event_EnableMenuItems(); });
}

void GridLock::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (mOpened) return;
  mOpened = true;
  ColorOff = QColor(255, 255, 255);
  AllowDragging = true;
  DefineGrid(8, 8);
  emit Open();
}

void GridLock::DefineGrid(qint64 rows, qint64 columns) {
  mRowCount = std::max<qint64>(rows, 0);
  mColumnCount = std::max<qint64>(columns, 0);
  GridSelected = GridLockData::BitGrid(mRowCount, mColumnCount);
  CreateImage();
  update();
}

void GridLock::Clear() {
  DefineGrid(mRowCount, mColumnCount);
  MakePreviewPic();
}

void GridLock::Resize() {
  CreateImage();
  update();
}

void GridLock::CreateImage() {
  const int w = px(mZoom * mColumnCount + 1);
  const int h = px(mZoom * mRowCount + 1);
  setFixedSize(w, h);
  mmGridImage = QImage(w, h, QImage::Format_ARGB32_Premultiplied);
  mmGridImage.fill(Qt::transparent);
  // Cell sizes are needed by a click or drag before anything has been painted.
  CellWidth = mColumnCount > 0 ? w / mColumnCount : 0;
  CellHeight = mRowCount > 0 ? h / mRowCount : 0;
}

void GridLock::paintEvent(QPaintEvent*) {
  DrawGrid();
  QPainter painter(this);
  painter.drawImage(0, 0, mmGridImage);
}

void GridLock::DrawGrid() {
  if (mmGridImage.size() != size()) {
    mmGridImage = QImage(size(), QImage::Format_ARGB32_Premultiplied);
  }
  mmGridImage.fill(Qt::transparent);
  // A grid without rows or columns shows nothing.
  if (mColumnCount <= 0 || mRowCount <= 0) return;
  CellWidth = width() / mColumnCount;
  CellHeight = height() / mRowCount;
  const int cw = px(CellWidth);
  const int ch = px(CellHeight);
  const int gridW = px(mColumnCount * CellWidth);
  const int gridH = px(mRowCount * CellHeight);

  // One-pixel lines as filled rectangles, so every line lands on exactly its pixel column or row.
  QPainter p(&mmGridImage);
  p.fillRect(0, 0, gridW, gridH, ColorOff);
  const QColor black(0, 0, 0);
  const QColor grey(128, 128, 128);
  p.fillRect(0, 0, gridW + 1, 1, black);
  p.fillRect(0, 0, 1, gridH + 1, black);
  for (qint64 j = 1; j <= mColumnCount; ++j) p.fillRect(px(j * CellWidth), 0, 1, gridH + 1, grey);
  for (qint64 i = 1; i <= mRowCount; ++i) p.fillRect(0, px(i * CellHeight), gridW + 1, 1, grey);
  for (qint64 i = 1; i <= mRowCount; ++i)
    for (qint64 j = 1; j <= mColumnCount; ++j)
      if (GridSelected.at(i, j))
        p.fillRect(px((j - 1) * CellWidth + 1), px((i - 1) * CellHeight + 1), cw - 1, ch - 1, ColorOn);
}

qint64 GridLock::GetColumnFromX(qint64 x) const {
  if (x <= CellWidth) return 1;
  return (x + CellWidth - 1) / CellWidth;
}

qint64 GridLock::GetRowFromY(qint64 y) const {
  if (y <= CellHeight) return 1;
  return (y + CellHeight - 1) / CellHeight;
}

void GridLock::mousePressEvent(QMouseEvent* event) {
  LastClickX = qint64(event->position().x());
  LastClickY = qint64(event->position().y());
  TrackClick(LastClickX, LastClickY, false);
  event->accept();  // the following drag events come here
}

void GridLock::mouseMoveEvent(QMouseEvent* event) {
  if (event->buttons() == Qt::NoButton || !AllowDragging) return;
  if (CellWidth <= 0 || CellHeight <= 0) return;
  const qint64 x = qint64(event->position().x());
  const qint64 y = qint64(event->position().y());
  // Compared with the press position, which stays for the whole drag: every event outside the
  // pressed cell is a step, also back in a cell already painted.
  if (dragCell(x, CellWidth) == dragCell(LastClickX, CellWidth) &&
      dragCell(y, CellHeight) == dragCell(LastClickY, CellHeight))
    return;
  TrackClick(x, y, true);
}

void GridLock::TrackClick(qint64 x, qint64 y, bool dragging) {
  if (mColumnCount <= 0 || mRowCount <= 0 || CellWidth <= 0 || CellHeight <= 0) return;
  // The right and bottom border lines and beyond are outside; positions left of or above the
  // grid count as its first column or row.
  if (x >= mColumnCount * CellWidth || y >= mRowCount * CellHeight) return;
  const qint64 column = GetColumnFromX(x);
  const qint64 row = GetRowFromY(y);
  if (CellClicked && CellClicked(row, column)) return;

  const bool old = GridSelected.at(row, column);
  const bool now = dragging ? LastClickedCellSetting : !old;
  if (!dragging) LastClickedCellSetting = now;
  GridSelected.set(row, column, now);
  if (now != old) {
    MakePreviewPic();
    emit CellChanged(row, column);
  }
  repaint();
}

void GridLock::MakePreviewPic() {
  QImage pic(px(mColumnCount), px(mRowCount), QImage::Format_RGB32);
  for (qint64 i = 1; i <= mRowCount; ++i)
    for (qint64 j = 1; j <= mColumnCount; ++j)
      pic.setPixel(px(j - 1), px(i - 1), GridSelected.at(i, j) ? 0xFFFFFFFFu : 0xFF000000u);
  mPrevPic = pic;
}

QString GridLock::GetBool2OvData(qint64 notation) const {
  return GridLockData::GetBool2OvData(GridSelected, notation);
}

QString GridLock::GetBool2TextData() const { return GridLockData::GetBool2TextData(GridSelected); }

void GridLock::SetOVData2Bool(const QString& text) {
  SetText2BoolData(GridLockData::dataTextToBitText(text, mRowCount, mColumnCount));
}

void GridLock::SetText2BoolData(const QString& text) {
  GridLockData::SetText2BoolData(GridSelected, text);
  MakePreviewPic();
  update();
}

bool GridLock::_EditCopy_Action() {
  QGuiApplication::clipboard()->setText(GetBool2TextData());
  return true;
}

bool GridLock::_EditCut_Action() {
  _EditCopy_Action();
  Clear();
  emit CopyPastEvent();
  return true;
}

bool GridLock::_EditClear_Action() {
  Clear();
  emit CopyPastEvent();
  return true;
}

bool GridLock::_EditPaste_Action() {
  const QString text = QGuiApplication::clipboard()->text();
  if (text.isEmpty()) return true;
  // Only "0" and "1": a grid's bit text; anything else: a line of board data.
  if (GridLockData::isBitText(text))
    SetText2BoolData(text);
  else
    SetOVData2Bool(text);
  emit CopyPastEvent();
  return true;
}

void GridLock::Event_EnableMenuItems() {
  for (QAction* item : {EditCut(), EditCopy(), EditClear()})
    if (item) item->setEnabled(true);
  if (QAction* paste = EditPaste()) paste->setEnabled(clipboardHasText());
}
