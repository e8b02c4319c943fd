// The splitter bar.
#include "controls/imSplitter.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <limits>

namespace {

// Geometry in Qt is int; the bar's arithmetic is 64-bit. Far-out values are pinned to int's
// range instead of wrapping.
int toInt(qint64 v) {
  return int(std::clamp<qint64>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

imSplitter::imSplitter(QWidget* parent) : QWidget(parent), mPointer([] { return QCursor::pos(); }) {}

void imSplitter::setPointerSource(PointerSource source) {
  mPointer = source ? std::move(source) : PointerSource([] { return QCursor::pos(); });
}

void imSplitter::AddControl(QWidget* control, bool before) {
  (before ? CtrlArrayBefore : CtrlArrayAfter).append(control);
}

void imSplitter::AddControlNoResize(QWidget* control, bool before) {
  (before ? CtrlArrayBeforeNoResize : CtrlArrayAfterNoResize).append(control);
}

qint64 imSplitter::extent() const {
  const QWidget* holder = parentWidget();
  if (!holder) return 0;
  return IsHorizontalSplitter ? holder->height() : holder->width();
}

qint64 imSplitter::leadingEdge() const { return IsHorizontalSplitter ? y() : x(); }

qint64 imSplitter::axisDelta(qint64 dx, qint64 dy) const { return IsHorizontalSplitter ? dy : dx; }

void imSplitter::recordPointer() {
  const QPoint p = mPointer();
  lastX = p.x();
  lastY = p.y();
}

void imSplitter::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (mOpened) return;
  mOpened = true;
  // The orientation is decided once; later size changes do not turn the bar.
  IsHorizontalSplitter = height() < width();
  setCursor(IsHorizontalSplitter ? Qt::SplitVCursor : Qt::SplitHCursor);
  mIsDockedPosition = imSplitterIs::NotDocked;
  emit Open();
}

void imSplitter::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (HasBackColor) painter.fillRect(QRect(0, 0, width(), height()), mBackColor);
  emit Paint(&painter);
}

void imSplitter::mousePressEvent(QMouseEvent* event) {
  recordPointer();
  emit MouseDown(qint64(event->position().x()), qint64(event->position().y()));
  event->accept();
}

void imSplitter::mouseMoveEvent(QMouseEvent* event) {
  if (event->buttons() == Qt::NoButton) return;
  MoveSplitter(0, 0);
  emit MouseDrag(qint64(event->position().x()), qint64(event->position().y()));
}

void imSplitter::mouseReleaseEvent(QMouseEvent* event) {
  emit MouseUp(qint64(event->position().x()), qint64(event->position().y()));
  if (mIsDocked) return;
  const qint64 edge = leadingEdge();
  if (edge < DockBeforeSize)
    Dock(true);
  else if (edge > extent() - DockAfterSize)
    Dock(false);
}

void imSplitter::mouseDoubleClickEvent(QMouseEvent* event) {
  // Qt delivers the second press of a double-click here instead of to mousePressEvent; record
  // the pointer as a press would, so a drag that follows moves from here.
  recordPointer();
  event->accept();
  if (mIsDocked) return;
  if (DoubleClickAction == 1)
    Dock(true);
  else if (DoubleClickAction == 2)
    Dock(false);
  emit DoubleClick(qint64(event->position().x()), qint64(event->position().y()));
}

void imSplitter::MoveSplitter(qint64 dx, qint64 dy) {
  const QPoint pointer = mPointer();
  if (dx == 0) dx = pointer.x() - lastX;
  if (dy == 0) dy = pointer.y() - lastY;
  if (dx == 0 && dy == 0) return;

  const qint64 edge = leadingEdge() + axisDelta(dx, dy);
  // The limits are inclusive, and a step past one is dropped whole rather than cut to it, so
  // the bar keeps its offset to the pointer from its last accepted step.
  if (edge < MinBeforeArea || edge > extent() - MinAfterArea) return;

  if (IsHorizontalSplitter)
    setGeometry(x(), toInt(edge), width(), height());
  else
    setGeometry(toInt(edge), y(), width(), height());
  emit SplitterMoved(x(), y());
  recordPointer();

  if (mIsDocked) {
    mIsDocked = false;
    if (mIsDockedPosition == imSplitterIs::DockedBefore) emit Undocked(true);
    if (mIsDockedPosition == imSplitterIs::DockedAfter) emit Undocked(false);
    mIsDockedPosition = imSplitterIs::NotDocked;
  }

  AdjustControlsBefore(dx, dy);
  AdjustControlsBeforeNoResize(dx, dy);
  AdjustControlsAfter(dx, dy);
  AdjustControlsAfterNoResize(dx, dy);
}

void imSplitter::Dock(bool before) {
  if (mIsDocked) return;
  const qint64 target = before ? MinBeforeArea : extent() - MinAfterArea;
  const qint64 delta = target - leadingEdge();
  if (IsHorizontalSplitter)
    MoveSplitter(0, delta);
  else
    MoveSplitter(delta, 0);
  // Marked docked even when the holder is too small for the move to be accepted.
  mIsDocked = true;
  mIsDockedPosition = before ? imSplitterIs::DockedBefore : imSplitterIs::DockedAfter;
  emit Docked(before);
}

// Each adjustment works from the control's current geometry and does not limit what it gives;
// only the component of the delta on the bar's axis counts.

void imSplitter::adjust(const ControlList& list, qint64 delta, bool move, bool resize, bool shrink) const {
  for (const QPointer<QWidget>& c : list) {
    if (!c) continue;
    const QRect g = c->geometry();
    const qint64 moveBy = move ? delta : 0;
    const qint64 growBy = resize ? (shrink ? -delta : delta) : 0;
    if (IsHorizontalSplitter)
      c->setGeometry(g.x(), toInt(g.y() + moveBy), g.width(), toInt(g.height() + growBy));
    else
      c->setGeometry(toInt(g.x() + moveBy), g.y(), toInt(g.width() + growBy), g.height());
  }
}

void imSplitter::AdjustControlsBefore(qint64 dx, qint64 dy) {
  adjust(CtrlArrayBefore, axisDelta(dx, dy), false, true, false);
}

void imSplitter::AdjustControlsBeforeNoResize(qint64 dx, qint64 dy) {
  adjust(CtrlArrayBeforeNoResize, axisDelta(dx, dy), true, false, false);
}

void imSplitter::AdjustControlsAfter(qint64 dx, qint64 dy) {
  adjust(CtrlArrayAfter, axisDelta(dx, dy), true, true, true);
}

void imSplitter::AdjustControlsAfterNoResize(qint64 dx, qint64 dy) {
  adjust(CtrlArrayAfterNoResize, axisDelta(dx, dy), true, false, false);
}
