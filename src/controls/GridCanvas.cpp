// The canvas both grid editors stand on.
#include "controls/GridCanvas.h"

#include "platform/MenuPort.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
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

GridCanvas::GridCanvas(QWidget* parent) : QWidget(parent) {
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

void GridCanvas::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  ensureOpened();
}

void GridCanvas::ensureOpened() {
  if (mOpened) return;
  mOpened = true;
  openDefaults();
  emit Open();
}

void GridCanvas::DefineGrid(qint64 rows, qint64 columns) {
  mRowCount = std::max<qint64>(rows, 0);
  mColumnCount = std::max<qint64>(columns, 0);
  resetCells(mRowCount, mColumnCount);
  CreateImage();
  update();
}

void GridCanvas::Clear() {
  DefineGrid(mRowCount, mColumnCount);
  MakePreviewPic();
}

void GridCanvas::Resize() {
  CreateImage();
  update();
}

void GridCanvas::CreateImage() {
  const int w = px(mZoom * mColumnCount + 1);
  const int h = px(mZoom * mRowCount + 1);
  setFixedSize(w, h);
  mmGridImage = QImage(w, h, QImage::Format_ARGB32_Premultiplied);
  mmGridImage.fill(Qt::transparent);
  // Cell sizes are needed by a press or drag before anything has been painted.
  CellWidth = mColumnCount > 0 ? w / mColumnCount : 0;
  CellHeight = mRowCount > 0 ? h / mRowCount : 0;
}

void GridCanvas::paintEvent(QPaintEvent*) {
  DrawGrid();
  QPainter painter(this);
  painter.drawImage(0, 0, mmGridImage);
}

void GridCanvas::DrawGrid() {
  if (mmGridImage.size() != size()) mmGridImage = QImage(size(), QImage::Format_ARGB32_Premultiplied);
  mmGridImage.fill(Qt::transparent);
  // A grid without rows or columns shows nothing.
  if (mColumnCount <= 0 || mRowCount <= 0) return;
  CellWidth = width() / mColumnCount;
  CellHeight = height() / mRowCount;
  const int cw = px(CellWidth);
  const int ch = px(CellHeight);
  const int gridW = px(mColumnCount * CellWidth);
  const int gridH = px(mRowCount * CellHeight);

  // One-pixel lines as filled rectangles, so every line lands on exactly its pixel column or
  // row: black top and left, grey inner lines and right and bottom edges.
  QPainter p(&mmGridImage);
  if (const std::optional<QColor> back = backgroundColour()) p.fillRect(0, 0, gridW, gridH, *back);
  const QColor black(0, 0, 0);
  const QColor grey(128, 128, 128);
  p.fillRect(0, 0, gridW + 1, 1, black);
  p.fillRect(0, 0, 1, gridH + 1, black);
  for (qint64 j = 1; j <= mColumnCount; ++j) p.fillRect(px(j * CellWidth), 0, 1, gridH + 1, grey);
  for (qint64 i = 1; i <= mRowCount; ++i) p.fillRect(0, px(i * CellHeight), gridW + 1, 1, grey);
  for (qint64 i = 1; i <= mRowCount; ++i)
    for (qint64 j = 1; j <= mColumnCount; ++j)
      if (const std::optional<QColor> fill = cellColour(i, j))
        p.fillRect(px((j - 1) * CellWidth + 1), px((i - 1) * CellHeight + 1), cw - 1, ch - 1, *fill);
}

qint64 GridCanvas::GetColumnFromX(qint64 x) const {
  if (x <= CellWidth) return 1;
  return (x + CellWidth - 1) / CellWidth;
}

qint64 GridCanvas::GetRowFromY(qint64 y) const {
  if (y <= CellHeight) return 1;
  return (y + CellHeight - 1) / CellHeight;
}

void GridCanvas::mousePressEvent(QMouseEvent* event) {
  // Only the left button edits: a right press opens a host's menu and must leave the cells alone.
  if (event->button() != Qt::LeftButton) {
    QWidget::mousePressEvent(event);
    return;
  }
  LastClickX = qint64(event->position().x());
  LastClickY = qint64(event->position().y());
  TrackClick(LastClickX, LastClickY, false);
  event->accept();  // the following drag events come here
}

void GridCanvas::mouseMoveEvent(QMouseEvent* event) {
  if (!(event->buttons() & Qt::LeftButton) || !dragSteps()) return;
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

void GridCanvas::TrackClick(qint64 x, qint64 y, bool dragging) {
  if (mColumnCount <= 0 || mRowCount <= 0 || CellWidth <= 0 || CellHeight <= 0) return;
  // The right and bottom border lines and beyond are outside; positions left of or above the
  // grid count as its first column or row.
  if (x >= mColumnCount * CellWidth || y >= mRowCount * CellHeight) return;
  const qint64 column = GetColumnFromX(x);
  const qint64 row = GetRowFromY(y);
  if (CellClicked && CellClicked(row, column)) return;
  if (applyClick(row, column, dragging)) {
    MakePreviewPic();
    emit CellChanged(row, column);
  }
  repaint();
}

void GridCanvas::MakePreviewPic() {
  QImage pic(px(mColumnCount), px(mRowCount), QImage::Format_RGB32);
  for (qint64 i = 1; i <= mRowCount; ++i)
    for (qint64 j = 1; j <= mColumnCount; ++j) pic.setPixelColor(px(j - 1), px(i - 1), previewColour(i, j));
  mPrevPic = pic;
}

bool GridCanvas::_EditCopy_Action() {
  QGuiApplication::clipboard()->setText(cellText());
  return true;
}

bool GridCanvas::_EditCut_Action() {
  _EditCopy_Action();
  Clear();
  emit CopyPastEvent();
  return true;
}

bool GridCanvas::_EditClear_Action() {
  Clear();
  emit CopyPastEvent();
  return true;
}

bool GridCanvas::_EditPaste_Action() {
  const QClipboard* clipboard = QGuiApplication::clipboard();
  const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
  if (!data || !data->hasText()) return true;
  if (pasteText(clipboard->text())) emit CopyPastEvent();
  return true;
}

void GridCanvas::Event_EnableMenuItems() {
  for (QAction* item : {EditCut(), EditCopy(), EditClear()})
    if (item) item->setEnabled(true);
  if (QAction* paste = EditPaste()) paste->setEnabled(clipboardHasText());
}
