// The scrolling picture view: maxima, values, wheel and where the picture is drawn, read from
// grabbed pixels of the canvas.
#include "controls/ImageCC.h"

#include <QApplication>
#include <QScrollBar>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <optional>

namespace {

// Every pixel tells its own coordinates, so one grabbed pixel says where the picture lies.
QImage codedPicture(int w, int h) {
  // Red and green hold the low 8 bits of x and y, and blue holds the next 4 bits of each, x in the
  // high nibble. Coordinates up to 4095 therefore stay distinct: x 715 is stored as red 203 and
  // blue nibble 2, since 2 * 256 + 203 = 715.
  QImage img(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.setPixel(x, y, qRgb(x & 0xFF, y & 0xFF, ((x >> 8) << 4) | (y >> 8)));
  return img;
}

// Top-left corner of the drawn picture in canvas coordinates, from the canvas's centre pixel;
// nullopt when the transparent canvas shows what lies behind it there.
std::optional<QPoint> drawnAt(const ImageCC& view) {
  const QImage shot = view.ImgCV()->grab().toImage();
  const QPoint centre(shot.width() / 2, shot.height() / 2);
  const QRgb p = shot.pixel(centre);
  // A see-through pixel or one in the window colour counts as no picture, so it must not be
  // decoded as a coordinate.
  if (qAlpha(p) != 255 || p == view.palette().color(QPalette::Window).rgb()) return std::nullopt;
  const int px = qRed(p) | ((qBlue(p) >> 4) << 8);
  const int py = qGreen(p) | ((qBlue(p) & 0xF) << 8);
  // On the 285-pixel canvas the centre is 142, so reading picture column 442 there puts the left
  // edge at 142 - 442 = -300.
  return centre - QPoint(px, py);
}

// An angle of 120 is one notch and moves the bar by 20; negative values scroll down or right. When
// pixels is given as well, the steps below expect it to win over the angle.
void wheel(ImageCC& view, QPoint angle, QPoint pixels = {}) {
  QWheelEvent e(QPointF(10, 10), QPointF(10, 10), pixels, angle, Qt::NoButton, Qt::NoModifier,
                Qt::NoScrollPhase, false);
  // Accepted beforehand, so the check after sending can only pass if delivery cleared the flag.
  e.accept();
  QApplication::sendEvent(view.ImgCV(), &e);
  EXPECT_FALSE(e.isAccepted());  // the view reports the wheel as not handled
}

}  // namespace

TEST(ImageCC, LayoutOfTheView) {
  ImageCC view;
  EXPECT_EQ(view.size(), QSize(300, 300));
  // The bars keep their 15 pixels even with nothing to scroll, which leaves 300 - 15 = 285 for the
  // canvas.
  EXPECT_EQ(view.ImgCV()->geometry(), QRect(0, 0, 285, 285));
  EXPECT_EQ(view.ImgVS()->geometry(), QRect(285, 0, 15, 285));
  EXPECT_EQ(view.ImgHS()->geometry(), QRect(0, 285, 285, 15));
  for (QScrollBar* bar : {view.ImgVS(), view.ImgHS()}) {
    EXPECT_EQ(bar->maximum(), 0);
    EXPECT_EQ(bar->singleStep(), 1);
    EXPECT_EQ(bar->pageStep(), 20);
    EXPECT_FALSE(bar->hasTracking());
  }
  EXPECT_EQ(view.findChild<QScrollBar*>(QStringLiteral("ImgHS")), view.ImgHS());
}

TEST(ImageCC, ScrollingSteps) {
  ImageCC view;
  view.show();
  // The steps share one view and build on each other, so their order matters. A maximum is the
  // picture size less the canvas size, or 0 if it fits: 1000 - 285 = 715, and 1000 - 385 = 615
  // after widening, which pulls the value 710 back to 615.
  struct Step {
    const char* name;
    std::function<void()> action;
    int hMax, vMax, hValue, vValue;
    std::optional<QPoint> drawn;
  } const steps[] = {
      {"small picture is centred", [&] { view.SetPicture(codedPicture(100, 50)); }, 0, 0, 0, 0, QPoint(92, 117)},
      {"large picture measured against the bars", [&] { view.SetPicture(codedPicture(1000, 400)); },
       715, 115, 0, 0, QPoint(0, 0)},
      {"horizontal value 300", [&] { view.ImgHS()->setValue(300); }, 715, 115, 300, 0, QPoint(-300, 0)},
      {"wheel down one notch", [&] { wheel(view, {0, -120}); }, 715, 115, 300, 20, QPoint(-300, -20)},
      {"wheel right one notch", [&] { wheel(view, {-120, 0}); }, 715, 115, 320, 20, QPoint(-320, -20)},
      {"wheel far up stops at 0", [&] { wheel(view, {0, 1200}); }, 715, 115, 320, 0, QPoint(-320, 0)},
      {"wheel far right stops at the maximum", [&] { wheel(view, {-120000, 0}); }, 715, 115, 715, 0,
       QPoint(-715, 0)},
      {"pixel deltas as they are", [&] { wheel(view, {-120, -120}, {5, -3}); }, 715, 115, 710, 3,
       QPoint(-710, -3)},
      {"resize to 400x300", [&] { view.resize(400, 300); }, 615, 115, 615, 3, QPoint(-615, -3)},
      {"295 wide scrolls by 10 at once", [&] {
         // The picture is narrower than the view but wider than the canvas, hence 295 - 285 = 10.
         // The value 0 instead of a clamped 10 shows that a new picture starts at its origin.
         view.resize(300, 300);
         view.SetPicture(codedPicture(295, 100));
       }, 10, 0, 0, 0, QPoint(0, 92)},
      {"null picture clears", [&] { view.SetPicture(QImage()); }, 0, 0, 0, 0, std::nullopt},
      {"resize without a picture", [&] { view.resize(350, 320); }, 0, 0, 0, 0, std::nullopt},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    s.action();
    EXPECT_EQ(view.ImgHS()->maximum(), s.hMax);
    EXPECT_EQ(view.ImgVS()->maximum(), s.vMax);
    EXPECT_EQ(view.ImgHS()->value(), s.hValue);
    EXPECT_EQ(view.ImgVS()->value(), s.vValue);
    // Checked apart from the bar values, since a bar could move without the canvas following.
    EXPECT_EQ(drawnAt(view), s.drawn);
  }
}
