/*
 * Turns a left press into one immediate step signal, then into repeated ones while the button
 * stays down. The press handler records which half was hit in mPressed, and fire reads it to
 * choose between Up and Down, both for the first step and for each timer tick. Release stops the
 * timer and clears mPressed, which painting also uses to shade the held half.
 */
#include "controls/UpDownArrows.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOption>

namespace {
constexpr int kFirstRepeatMs = 400;
constexpr int kRepeatMs = 80;
}  // namespace

UpDownArrows::UpDownArrows(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::NoFocus);
  mRepeat.setInterval(kFirstRepeatMs);
  connect(&mRepeat, &QTimer::timeout, this, [this] {
    // The first tick comes after 400 ms and shortens the interval, so later ones follow every 80
    // ms.
    mRepeat.setInterval(kRepeatMs);
    fire();
  });
}

void UpDownArrows::fire() {
  if (mPressed == Half::Upper) emit Up();
  if (mPressed == Half::Lower) emit Down();
}

void UpDownArrows::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  // At a height of 23 the split is at 11.5. mPressed must be set before fire, which emits nothing
  // for None.
  mPressed = event->position().y() < height() / 2.0 ? Half::Upper : Half::Lower;
  update();
  fire();
  // An earlier hold may have left the short interval, so each press restores the long one.
  mRepeat.setInterval(kFirstRepeatMs);
  mRepeat.start();
}

void UpDownArrows::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
  mRepeat.stop();
  mPressed = Half::None;
  update();
}

void UpDownArrows::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QPalette& pal = palette();
  const int h = height() / 2;
  const QRectF halves[2] = {QRectF(0.5, 0.5, width() - 1, h - 0.5),
                            QRectF(0.5, h, width() - 1, height() - h - 0.5)};
  for (int i = 0; i < 2; ++i) {
    const bool down = (i == 0 && mPressed == Half::Upper) || (i == 1 && mPressed == Half::Lower);
    p.setPen(pal.color(QPalette::Mid));
    p.setBrush(down ? pal.color(QPalette::Mid) : pal.color(QPalette::Button));
    p.drawRoundedRect(halves[i], 2, 2);
    // A small filled triangle pointing up or down in the middle of its half.
    const QPointF c = halves[i].center();
    const qreal w = qMin<qreal>(3.5, width() / 3.0);
    // The sign flips the triangle: with w at 3.5, the upper one has its tip 1.75 above the centre
    // and its base 1.75 below.
    const qreal s = i == 0 ? -1 : 1;
    QPainterPath tri;
    tri.moveTo(c.x() - w, c.y() - s * w / 2);
    tri.lineTo(c.x() + w, c.y() - s * w / 2);
    tri.lineTo(c.x(), c.y() + s * w / 2);
    tri.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(isEnabled() ? pal.color(QPalette::ButtonText) : pal.color(QPalette::Mid));
    p.drawPath(tri);
  }
}
