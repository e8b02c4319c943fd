// The oval shape.
#include "controls/OvalShape.h"

#include <QMouseEvent>
#include <QPainter>

OvalShape::OvalShape(QWidget* parent) : QWidget(parent) {}

void OvalShape::setFillColor(const QColor& color) {
  mFill = color;
  update();
}

void OvalShape::setBorderColor(const QColor& color) {
  mBorder = color;
  update();
}

void OvalShape::setBorderWidth(int width) {
  // A negative width is stored as 0, which paintEvent draws as no border.
  mBorderWidth = qMax(0, width);
  update();
}

void OvalShape::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(mFill);
  // Width 0 needs NoPen, because a QPen of width 0 still draws a one-pixel line.
  if (mBorderWidth > 0)
    painter.setPen(QPen(mBorder, mBorderWidth));
  else
    painter.setPen(Qt::NoPen);
  // The pen is centred on the outline, so a border of 3 moves it in by 1.5 and stays inside the
  // widget.
  const qreal inset = mBorderWidth / 2.0;
  painter.drawEllipse(QRectF(rect()).adjusted(inset, inset, -inset, -inset));
}

void OvalShape::mousePressEvent(QMouseEvent* event) {
  emit mouseDown(event);
  event->accept();
}
