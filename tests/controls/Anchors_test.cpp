// Anchored controls keep their distances to the host's edges as it is resized.
#include "controls/Anchors.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace {

// The control starts at 10, 20 with size 50 by 30, and the host grows by 100 and 50. Right without
// left moves it, taking x from 10 to 110; left and right together stretch it, taking the width
// from 50 to 150.
struct Case {
  const char* name;
  int edges;
  QRect expected;  // after 580 x 588 becomes 680 x 638
};

TEST(Anchors, EachEdgeSetKeepsItsDistances) {
  const Case cases[] = {
      {"left top", Anchors::Left | Anchors::Top, QRect(10, 20, 50, 30)},
      {"all four", Anchors::All, QRect(10, 20, 150, 80)},
      {"right top", Anchors::Right | Anchors::Top, QRect(110, 20, 50, 30)},
      {"left right bottom", Anchors::Left | Anchors::Right | Anchors::Bottom, QRect(10, 70, 150, 30)},
      {"left bottom", Anchors::Left | Anchors::Bottom, QRect(10, 70, 50, 30)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QWidget host;
    host.resize(580, 588);
    auto* control = new QWidget(&host);
    control->setGeometry(10, 20, 50, 30);
    Anchors anchors(&host);
    anchors.anchor(control, c.edges);
    // Qt holds back the resize event of a hidden widget until it is shown, so showing first lets
    // the next resize deliver its event at once.
    host.show();
    host.resize(680, 638);
    EXPECT_EQ(control->geometry(), c.expected);
    EXPECT_EQ(anchors.edgesOf(control), c.edges);
  }
}

TEST(Anchors, AControlPlacedByCodeKeepsItsNewPlaceAndHiddenOnesFollowToo) {
  QWidget host;
  host.resize(580, 588);
  auto* list = new QWidget(&host);
  list->setGeometry(0, -346, 580, 200);
  auto* parked = new QWidget(&host);
  parked->setGeometry(0, 203, 580, 361);
  parked->hide();
  auto* anchors = new Anchors(&host);
  anchors->anchor(list, Anchors::Left | Anchors::Right | Anchors::Bottom);
  anchors->anchor(parked, Anchors::All);
  host.show();
  // The distance to the bottom is now 588 - 405 - 163 = 20, and the next resize must start from
  // it: 600 - 20 - 163 gives y 417.
  list->setGeometry(0, 405, 580, 163);  // placed by the window's own code
  host.resize(600, 600);
  EXPECT_EQ(list->geometry(), QRect(0, 417, 600, 163));
  EXPECT_EQ(parked->geometry(), QRect(0, 203, 600, 373));
  delete list;  // a control that goes is forgotten
  host.resize(470, 418);
  EXPECT_EQ(parked->geometry(), QRect(0, 203, 470, 191));
}

TEST(Anchors, StretchingNeverGivesANegativeSize) {
  QWidget host;
  host.resize(580, 588);
  auto* c = new QWidget(&host);
  c->setGeometry(500, 500, 60, 60);
  Anchors anchors(&host);
  anchors.anchor(c, Anchors::All);
  host.show();
  host.resize(100, 100);
  // The right distance is 580 - 560 = 20, so the width would come to 100 - 20 - 500 = -420; it
  // stops at 0.
  EXPECT_EQ(c->width(), 0);
  EXPECT_EQ(c->height(), 0);
}

}  // namespace
