// The busy wheel.
#include "transfer/BusyWheel.h"

#include <QPainter>
#include <QTimer>

namespace {
constexpr int kSpokes = 12;
}

BusyWheel::BusyWheel(QWidget* parent) : QWidget(parent) {
  // Clicks pass through to whatever lies under the wheel.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  mTurn = new QTimer(this);
  mTurn->setInterval(80);
  connect(mTurn, &QTimer::timeout, this, [this] {
    // Wraps from 11 to 0, so a full turn takes 12 ticks of 80 ms, or 960 ms.
    mStep = (mStep + 1) % kSpokes;
    update();
  });
}

void BusyWheel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const qreal side = qMin(width(), height());
  p.translate(width() / 2.0, height() / 2.0);
  QPen pen(palette().color(QPalette::WindowText));
  pen.setWidthF(side / 12.0);
  pen.setCapStyle(Qt::RoundCap);
  for (int i = 0; i < kSpokes; ++i) {
    QColor c = pen.color();
    // Adding kSpokes keeps the remainder from going negative. With mStep 3, spoke 3 gets 0 and
    // alpha 0.15, and spoke 2 gets 11 and alpha 1.0.
    c.setAlphaF(0.15 + 0.85 * ((i + kSpokes - mStep) % kSpokes) / (kSpokes - 1.0));
    QPen spoke = pen;
    spoke.setColor(c);
    p.setPen(spoke);
    p.save();
    p.rotate(360.0 * i / kSpokes);
    p.drawLine(QPointF(0, -side * 0.22), QPointF(0, -side * 0.42));
    p.restore();
  }
}

void BusyWheel::showEvent(QShowEvent*) { mTurn->start(); }
void BusyWheel::hideEvent(QHideEvent*) { mTurn->stop(); }
