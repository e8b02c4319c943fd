// The up/down arrow pair.
#include "controls/UpDownArrows.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionButton>

UpDownArrows::UpDownArrows(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::NoFocus);
}

QSize UpDownArrows::sizeHint() const { return {13, 23}; }

void UpDownArrows::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const int half = height() / 2;
  const QRect halves[2] = {QRect(0, 0, width(), half), QRect(0, half, width(), height() - half)};
  for (int i = 0; i < 2; ++i) {
    const QRect r = halves[i].adjusted(0, 0, -1, -1);
    painter.fillRect(r, mPressed == i ? palette().mid() : palette().button());
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(r);
    // A small filled triangle pointing up or down in the middle of its half.
    const QPointF c = QRectF(r).center();
    const qreal w = qMax<qreal>(2.0, r.width() / 2.0 - 1.0);
    const qreal h = qMax<qreal>(1.5, qMin<qreal>(w, r.height() / 2.0 - 1.0));
    QPainterPath arrow;
    if (i == 0) {
      arrow.moveTo(c.x() - w, c.y() + h / 2);
      arrow.lineTo(c.x() + w, c.y() + h / 2);
      arrow.lineTo(c.x(), c.y() - h / 2);
    } else {
      arrow.moveTo(c.x() - w, c.y() - h / 2);
      arrow.lineTo(c.x() + w, c.y() - h / 2);
      arrow.lineTo(c.x(), c.y() + h / 2);
    }
    arrow.closeSubpath();
    painter.fillPath(arrow, isEnabled() ? palette().buttonText() : palette().mid());
  }
}

void UpDownArrows::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    event->ignore();
    return;
  }
  mPressed = event->position().y() < height() / 2 ? 0 : 1;
  update();
  if (mPressed == 0)
    emit up();
  else
    emit down();
}

void UpDownArrows::mouseReleaseEvent(QMouseEvent*) {
  mPressed = -1;
  update();
}
