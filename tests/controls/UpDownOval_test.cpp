// The arrow pair beside a number field and the oval dot: what a press reports.
#include "controls/OvalShape.h"
#include "controls/UpDownArrows.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

// Clicks sent straight to two widgets are counted by signal spies, so each expectation is a number
// of emissions. The arrow pair is 23 pixels high: y 3 lies in its upper half and y 20 in its lower
// one. It ignores the right button, while the dot reports both buttons.
TEST(UpDownArrows, UpperHalfUpLowerHalfDownAndNoFocus) {
  QWidget window;
  auto* field = new QWidget(&window);
  field->setFocusPolicy(Qt::StrongFocus);
  auto* arrows = new UpDownArrows(&window);
  arrows->setGeometry(20, 0, 13, 23);
  window.show();
  field->setFocus();
  QSignalSpy up(arrows, &UpDownArrows::Up);
  QSignalSpy down(arrows, &UpDownArrows::Down);
  QTest::mouseClick(arrows, Qt::LeftButton, {}, QPoint(6, 3));
  QTest::mouseClick(arrows, Qt::LeftButton, {}, QPoint(6, 3));
  QTest::mouseClick(arrows, Qt::LeftButton, {}, QPoint(6, 20));
  QTest::mouseClick(arrows, Qt::RightButton, {}, QPoint(6, 20));  // not a step
  EXPECT_EQ(up.count(), 2);
  EXPECT_EQ(down.count(), 1);
  EXPECT_EQ(arrows->focusPolicy(), Qt::NoFocus);
  EXPECT_FALSE(arrows->hasFocus());
  EXPECT_FALSE(arrows->grab().isNull());
}

TEST(OvalShape, ReportsEveryButtonAndPaintsItsFill) {
  OvalShape dot;
  dot.resize(20, 20);
  dot.setFillColor(Qt::black);
  QSignalSpy pressed(&dot, &OvalShape::mouseDown);
  QTest::mouseClick(&dot, Qt::LeftButton, {}, QPoint(10, 10));
  QTest::mouseClick(&dot, Qt::RightButton, {}, QPoint(10, 10));
  EXPECT_EQ(pressed.count(), 2);
  // grab() renders the dot although it was never shown. The pixel read is the centre of the 20x20
  // dot, inside the oval.
  const QImage picture = dot.grab().toImage();
  EXPECT_EQ(QColor(picture.pixel(10, 10)), QColor(Qt::black));
  EXPECT_EQ(dot.fillColor(), QColor(Qt::black));
}
