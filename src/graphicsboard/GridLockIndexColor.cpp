// The indexed-colour grid editor.
#include "graphicsboard/GridLockIndexColor.h"

#include "graphicsboard/RevIdozTables.h"
#include "platform/MenuPort.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

int px(qint64 v) { return int(std::clamp<qint64>(v, -(1 << 30), 1 << 30)); }

// Column (row) of a position for the drag test: the quotient truncated toward zero, plus one
// when the division leaves a remainder.
qint64 dragCell(qint64 pos, qint64 size) { return pos / size + (pos % size != 0 ? 1 : 0); }

}  // namespace

GridLockIndexColor::GridLockIndexColor(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::StrongFocus);
  using kw::menu::bindHandler;
  bindHandler(this, QStringLiteral("EditClear"), [this] { return _EditClear_Action(); });
  bindHandler(this, QStringLiteral("EditCopy"), [this] { return _EditCopy_Action(); });
  bindHandler(this, QStringLiteral("EditCut"), [this] { return _EditCut_Action(); });
  bindHandler(this, QStringLiteral("EditPaste"), [this] { return _EditPaste_Action(); });
  kw::menu::bindEnabler(this, [this] { Event_EnableMenuItems(); });
}

void GridLockIndexColor::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  ensureOpened();
}

void GridLockIndexColor::ensureOpened() {
  if (mOpened) return;
  mOpened = true;
  for (std::size_t i = 0; i < ColorPal.size(); ++i) {
    const auto& c = RevIdozTables::kPalette[i];
    ColorPal[i] = QColor(c.r, c.g, c.b);
  }
  ColorOff = 1;
  AllowDragging = true;
  DefineGrid(8, 8);
  GridSelected.fill(int(ColorOff));
  emit Open();
}

void GridLockIndexColor::DefineGrid(qint64 rows, qint64 columns) {
  mRowCount = std::max<qint64>(rows, 0);
  mColumnCount = std::max<qint64>(columns, 0);
  GridSelected = IndexGridData::IndexGrid(mRowCount, mColumnCount);
  CreateImage();
  update();
}

void GridLockIndexColor::Clear() {
  DefineGrid(mRowCount, mColumnCount);
  MakePreviewPic();
}

void GridLockIndexColor::Resize() {
  CreateImage();
  update();
}

void GridLockIndexColor::CreateImage() {
  const int w = px(mZoom * mColumnCount + 1);
  const int h = px(mZoom * mRowCount + 1);
  setFixedSize(w, h);
  mmGridImage = QImage(w, h, QImage::Format_ARGB32_Premultiplied);
  mmGridImage.fill(Qt::transparent);
  // A press may come before the first paint has set the cell sizes.
  CellWidth = mColumnCount > 0 ? w / mColumnCount : 0;
  CellHeight = mRowCount > 0 ? h / mRowCount : 0;
}

void GridLockIndexColor::paintEvent(QPaintEvent*) {
  DrawGrid();
  QPainter painter(this);
  painter.drawImage(0, 0, mmGridImage);
}

void GridLockIndexColor::DrawGrid() {
  if (mmGridImage.size() != size()) mmGridImage = QImage(size(), QImage::Format_ARGB32_Premultiplied);
  mmGridImage.fill(Qt::transparent);
  if (mColumnCount <= 0 || mRowCount <= 0) return;
  CellWidth = width() / mColumnCount;
  CellHeight = height() / mRowCount;
  const int cw = px(CellWidth);
  const int ch = px(CellHeight);
  const int gridW = px(mColumnCount * CellWidth);
  const int gridH = px(mRowCount * CellHeight);
  // One-pixel lines as filled rectangles: black top and left, grey inner lines and right and
  // bottom edges.
  QPainter p(&mmGridImage);
  const QColor black(0, 0, 0);
  const QColor grey(128, 128, 128);
  p.fillRect(0, 0, gridW + 1, 1, black);
  p.fillRect(0, 0, 1, gridH + 1, black);
  for (qint64 j = 1; j <= mColumnCount; ++j) p.fillRect(px(j * CellWidth), 0, 1, gridH + 1, grey);
  for (qint64 i = 1; i <= mRowCount; ++i) p.fillRect(0, px(i * CellHeight), gridW + 1, 1, grey);
  for (qint64 i = 1; i <= mRowCount; ++i)
    for (qint64 j = 1; j <= mColumnCount; ++j)
      p.fillRect(px((j - 1) * CellWidth + 1), px((i - 1) * CellHeight + 1), cw - 1, ch - 1,
                 colour(GridSelected.at(i, j)));
}

qint64 GridLockIndexColor::GetColumnFromX(qint64 x) const {
  if (x <= CellWidth) return 1;
  return (x + CellWidth - 1) / CellWidth;
}

qint64 GridLockIndexColor::GetRowFromY(qint64 y) const {
  if (y <= CellHeight) return 1;
  return (y + CellHeight - 1) / CellHeight;
}

void GridLockIndexColor::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QWidget::mousePressEvent(event);
    return;
  }
  LastClickX = qint64(event->position().x());
  LastClickY = qint64(event->position().y());
  TrackClick(LastClickX, LastClickY, false);
  event->accept();
}

void GridLockIndexColor::mouseMoveEvent(QMouseEvent* event) {
  if (!(event->buttons() & Qt::LeftButton)) return;
  if (CellWidth <= 0 || CellHeight <= 0) return;
  const qint64 x = qint64(event->position().x());
  const qint64 y = qint64(event->position().y());
  if (dragCell(x, CellWidth) == dragCell(LastClickX, CellWidth) &&
      dragCell(y, CellHeight) == dragCell(LastClickY, CellHeight))
    return;
  TrackClick(x, y, true);
}

void GridLockIndexColor::TrackClick(qint64 x, qint64 y, bool dragging) {
  if (mColumnCount <= 0 || mRowCount <= 0 || CellWidth <= 0 || CellHeight <= 0) return;
  // Right of or below the grid is outside; left of or above it counts as column or row 1.
  if (x >= mColumnCount * CellWidth || y >= mRowCount * CellHeight) return;
  const qint64 column = GetColumnFromX(x);
  const qint64 row = GetRowFromY(y);
  if (CellClicked && CellClicked(row, column)) return;

  const int old = GridSelected.at(row, column);
  int now = 0;
  if (!dragging) {
    LastClickedCellSetting = old != targetColor;
    now = int(LastClickedCellSetting ? targetColor : ColorOff);
  } else {
    now = int(AllowDragging && LastClickedCellSetting ? targetColor : ColorOff);
  }
  GridSelected.set(row, column, now);
  if (now != old) {
    MakePreviewPic();
    emit CellChanged(row, column);
  }
  repaint();
}

void GridLockIndexColor::MakePreviewPic() {
  QImage pic(px(mColumnCount), px(mRowCount), QImage::Format_RGB32);
  for (qint64 i = 1; i <= mRowCount; ++i)
    for (qint64 j = 1; j <= mColumnCount; ++j) pic.setPixelColor(px(j - 1), px(i - 1), colour(GridSelected.at(i, j)));
  mPrevPic = pic;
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
  SetText2IndexData(IndexGridData::dataTextToIndexText(text, mRowCount, mColumnCount));
}

bool GridLockIndexColor::_EditClear_Action() {
  Clear();
  emit CopyPastEvent();
  return true;
}

bool GridLockIndexColor::_EditCopy_Action() {
  QGuiApplication::clipboard()->setText(GetIndex2TextData());
  return true;
}

bool GridLockIndexColor::_EditCut_Action() {
  _EditCopy_Action();
  Clear();
  emit CopyPastEvent();
  return true;
}

bool GridLockIndexColor::_EditPaste_Action() {
  const QClipboard* clipboard = QGuiApplication::clipboard();
  const QMimeData* data = clipboard->mimeData();
  if (!data || !data->hasText()) return true;
  const QString text = clipboard->text();
  if (!text.isEmpty()) SetText2IndexData(text);
  emit CopyPastEvent();
  return true;
}

void GridLockIndexColor::Event_EnableMenuItems() {
  for (QAction* item : {EditCut(), EditCopy(), EditClear()})
    if (item) item->setEnabled(true);
  if (QAction* paste = EditPaste()) paste->setEnabled(!QGuiApplication::clipboard()->text().isEmpty());
}
