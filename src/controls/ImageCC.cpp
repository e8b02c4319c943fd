// The scrolling picture view.
#include "controls/ImageCC.h"

#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

namespace {

constexpr int kBar = 15;         // thickness of the scroll bars; the corner square stays empty
constexpr int kWheelNotch = 120; // one wheel notch in angle units ...
constexpr int kNotchPixels = 20; // ... scrolls this many pixels

QScrollBar* makeBar(Qt::Orientation orientation, const char* name, QWidget* parent) {
  auto* bar = new QScrollBar(orientation, parent);
  bar->setObjectName(QString::fromLatin1(name));
  bar->setRange(0, 0);
  bar->setSingleStep(1);
  bar->setPageStep(20);
  bar->setTracking(false);  // report the value when the thumb is let go, not while dragged
  bar->setFocusPolicy(Qt::StrongFocus);
  return bar;
}

int clampedValue(const QScrollBar* bar, qint64 value) {
  return int(std::clamp<qint64>(value, bar->minimum(), bar->maximum()));
}

}  // namespace

ImageCC::ImageCC(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::NoFocus);
  mCanvas = new QWidget(this);
  mCanvas->setObjectName(QStringLiteral("ImgCV"));
  mCanvas->setFocusPolicy(Qt::NoFocus);
  mCanvas->installEventFilter(this);
  mVertical = makeBar(Qt::Vertical, "ImgVS", this);
  mHorizontal = makeBar(Qt::Horizontal, "ImgHS", this);
  setTabOrder(mVertical, mHorizontal);
  connect(mVertical, &QScrollBar::valueChanged, mCanvas, qOverload<>(&QWidget::update));
  connect(mHorizontal, &QScrollBar::valueChanged, mCanvas, qOverload<>(&QWidget::update));
  resize(300, 300);
  placeChildren();
}

void ImageCC::placeChildren() {
  const int w = std::max(width() - kBar, 0);
  const int h = std::max(height() - kBar, 0);
  mCanvas->setGeometry(0, 0, w, h);
  mVertical->setGeometry(w, 0, kBar, h);
  mHorizontal->setGeometry(0, h, w, kBar);
}

// The scroll range on each axis: how far the picture reaches beyond its bar's length (the
// canvas's size on that axis).
void ImageCC::setMaxima() {
  mVertical->setMaximum(std::max(0, mImg.height() - mVertical->height()));
  mHorizontal->setMaximum(std::max(0, mImg.width() - mHorizontal->width()));
}

void ImageCC::SetPicture(const QImage& picture) {
  mImg = picture;
  mVertical->setValue(0);
  mHorizontal->setValue(0);
  if (mImg.isNull()) {
    mVertical->setMaximum(0);
    mHorizontal->setMaximum(0);
  } else {
    setMaxima();
  }
  mCanvas->update();
}

void ImageCC::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Children first, so the maxima are measured against the bars' new lengths.
  placeChildren();
  if (!mImg.isNull()) setMaxima();
  mCanvas->update();
}

bool ImageCC::eventFilter(QObject* watched, QEvent* event) {
  if (watched == mCanvas) {
    if (event->type() == QEvent::Paint) {
      ImgCV_Paint();
      return true;
    }
    if (event->type() == QEvent::Wheel) {
      ImgCV_MouseWheel(static_cast<QWheelEvent*>(event));
      return false;  // not handled: the holder sees the wheel too
    }
  }
  return QWidget::eventFilter(watched, event);
}

void ImageCC::ImgCV_Paint() {
  if (mImg.isNull()) return;
  const int x = mHorizontal->maximum() < 1 ? (mCanvas->width() - mImg.width()) / 2 : -mHorizontal->value();
  const int y = mVertical->maximum() >= 1 ? -mVertical->value() : (mCanvas->height() - mImg.height()) / 2;
  QPainter painter(mCanvas);
  painter.drawImage(x, y, mImg);
}

void ImageCC::ImgCV_MouseWheel(QWheelEvent* event) {
  // Vertical: positive scrolls down (Qt's y is positive away from the user, i.e. up).
  // Horizontal: the sign of Qt's x, subtracted from the value.
  qint64 dx = 0;
  qint64 dy = 0;
  if (!event->pixelDelta().isNull()) {
    dx = event->pixelDelta().x();
    dy = -event->pixelDelta().y();
  } else {
    dx = qint64(event->angleDelta().x()) * kNotchPixels / kWheelNotch;
    dy = -qint64(event->angleDelta().y()) * kNotchPixels / kWheelNotch;
  }
  // The bars keep their values within 0 and their maxima.
  mHorizontal->setValue(clampedValue(mHorizontal, mHorizontal->value() - dx));
  mVertical->setValue(clampedValue(mVertical, mVertical->value() + dy));
  event->ignore();
}
