// The splitter bar driven by mouse events on a real holder, with the pointer's screen position
// supplied by the test.
#include "controls/imSplitter.h"

#include <QApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A 800x600 holder with a horizontal 580x5 bar at top 300 and one control in each list.
struct SplitterRig {
  QWidget holder;
  imSplitter* bar;
  QWidget* above;      // before, resized
  QWidget* aboveMove;  // before, moved
  QWidget* below;      // after, moved and resized
  QWidget* belowMove;  // after, moved
  // The bar reads the pointer from here through setPointerSource, so a test sets it before sending
  // an event. The positions inside the events do not steer the bar.
  QPoint pointer{100, 1000};
  QStringList log;

  // The limits follow from these numbers: the lowest top is 30 and the highest is 600 - 20 = 580,
  // with the bar's own height of 5 not subtracted. The release zones lie below 40 and above 600 -
  // 40 = 560. The handlers capture this, so a rig has to stay where it was built.
  explicit SplitterRig(QSize barSize = {580, 5}) {
    holder.resize(800, 600);
    bar = new imSplitter(&holder);
    bar->setGeometry(10, 300, barSize.width(), barSize.height());
    bar->MinBeforeArea = 30;
    bar->MinAfterArea = 20;
    bar->DockBeforeSize = 40;
    bar->DockAfterSize = 40;
    bar->setPointerSource([this] { return pointer; });
    above = new QWidget(&holder);
    above->setGeometry(0, 0, 580, 300);
    aboveMove = new QWidget(&holder);
    aboveMove->setGeometry(600, 280, 50, 20);
    below = new QWidget(&holder);
    below->setGeometry(0, 305, 580, 295);
    belowMove = new QWidget(&holder);
    belowMove->setGeometry(600, 310, 50, 20);
    // The controls are registered from inside the Open handler, so it has to be connected before
    // holder.show(). Connected later, it would miss the signal and a drag would move the bar
    // alone.
    QObject::connect(bar, &imSplitter::Open, [this] {
      bar->AddControl(above, true);
      bar->AddControlNoResize(aboveMove, true);
      bar->AddControl(below, false);
      bar->AddControlNoResize(belowMove, false);
      log << QStringLiteral("Open");
    });
    QObject::connect(bar, &imSplitter::SplitterMoved, [this](qint64 l, qint64 t) {
      log << QStringLiteral("Moved %1,%2").arg(l).arg(t);
    });
    QObject::connect(bar, &imSplitter::Docked,
                     [this](bool b) { log << QStringLiteral("Docked %1").arg(b); });
    QObject::connect(bar, &imSplitter::Undocked,
                     [this](bool b) { log << QStringLiteral("Undocked %1").arg(b); });
    QObject::connect(bar, &imSplitter::DoubleClick,
                     [this](qint64, qint64) { log << QStringLiteral("DoubleClick"); });
    holder.show();
    // Drops the entries made while the holder was being shown, so a test starts with an empty log.
    log.clear();
  }

  void send(QEvent::Type type, Qt::MouseButtons buttons) {
    // The local position is the same for every event because a drag is told by the pointer field
    // alone. A move carries no causing button, only the held ones, as Qt reports it.
    QMouseEvent e(type, QPointF(5, 2), QPointF(5, 2), bar->mapToGlobal(QPointF(5, 2)),
                  type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
    // sendEvent delivers at once, so the log and the geometries are up to date when the call
    // returns.
    QApplication::sendEvent(bar, &e);
  }
  void press() { send(QEvent::MouseButtonPress, Qt::LeftButton); }
  void dragTo(int x, int y) {
    pointer = {x, y};
    send(QEvent::MouseMove, Qt::LeftButton);
  }
  void dragToY(int y) { dragTo(pointer.x(), y); }
  void release() { send(QEvent::MouseButtonRelease, Qt::NoButton); }
  void doubleClick() { send(QEvent::MouseButtonDblClick, Qt::LeftButton); }
  // Returns the entries and empties the log, so each check sees just what happened since the last
  // take.
  QStringList takeLog() { return std::exchange(log, {}); }
};

}  // namespace

TEST(imSplitter, DragStepsStayInsideInclusiveLimitsAndKeepThePointerOffset) {
  SplitterRig rig;
  rig.press();  // pointer y 1000 <-> top 300: offset 700
  struct Step {
    // The steps run in order on one rig, each starting from the top the last one left. A step out
    // of range is dropped, not clamped, and does not touch the offset: pointer y 600 would mean
    // top -100, the bar stays at 30, and 731 then gives 731 - 700 = 31.
    const char* name;
    int pointerY;
    int top;
    const char* events;  // "" when the step is ignored
  } const steps[] = {
      {"down to the before limit 30", 730, 30, "Moved 10,30"},
      {"29 is ignored whole", 729, 30, ""},
      {"far past the limit is ignored", 600, 30, ""},
      {"back inside, with the old offset", 731, 31, "Moved 10,31"},
      {"down to the after limit 580", 1280, 580, "Moved 10,580"},
      {"581 is ignored", 1281, 580, ""},
      {"past it, ignored", 1400, 580, ""},
      {"back in, old offset again", 1270, 570, "Moved 10,570"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    rig.dragToY(s.pointerY);
    EXPECT_EQ(rig.bar->y(), s.top);
    EXPECT_EQ(rig.bar->x(), 10);
    EXPECT_EQ(rig.bar->size(), QSize(580, 5));
    EXPECT_EQ(rig.takeLog().join(u'|'), QString::fromLatin1(s.events));
    // The registered controls followed every accepted step, and only those.
    const int moved = s.top - 300;
    // At top 30 moved is -270: the upper control shrinks to height 30, while the lower one starts
    // at 35 and grows to 565, so its bottom edge stays at 600.
    EXPECT_EQ(rig.above->geometry(), QRect(0, 0, 580, 300 + moved));
    EXPECT_EQ(rig.aboveMove->geometry(), QRect(600, 280 + moved, 50, 20));
    EXPECT_EQ(rig.below->geometry(), QRect(0, 305 + moved, 580, 295 - moved));
    EXPECT_EQ(rig.belowMove->geometry(), QRect(600, 310 + moved, 50, 20));
  }
  EXPECT_FALSE(rig.bar->IsDocked());
}

TEST(imSplitter, ReleaseDocksOnlyStrictlyInsideTheReleaseZones) {
  // The borders 40 and 560 do not dock, one pixel beyond 560 does. Docking snaps the bar to its
  // limit, 30 or 580, and not to the holder's edge. The number after Docked is 1 for the before
  // side and 0 for the after side.
  struct Case {
    const char* name;
    int releaseTop;
    int finalTop;
    const char* events;
  } const cases[] = {
      {"35 docks before at 30", 35, 30, "Moved 10,30|Docked 1"},
      {"40 stays", 40, 40, ""},
      {"560 stays", 560, 560, ""},
      {"561 docks after at 580", 561, 580, "Moved 10,580|Docked 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Docking changes how the next drag behaves, so each case gets a rig of its own.
    SplitterRig rig;
    rig.press();
    // The press at pointer y 1000 on top 300 fixes the offset at 700, so this pointer puts the top
    // at releaseTop.
    rig.dragToY(700 + c.releaseTop);
    rig.takeLog();
    rig.release();
    EXPECT_EQ(rig.takeLog().join(u'|'), QString::fromLatin1(c.events));
    EXPECT_EQ(rig.bar->y(), c.finalTop);
    const int moved = c.finalTop - 300;
    EXPECT_EQ(rig.above->height(), 300 + moved);
    EXPECT_EQ(rig.below->geometry(), QRect(0, 305 + moved, 580, 295 - moved));
    // An empty event string means the release did nothing, so the expected docked state is read
    // from it.
    const bool docked = c.events[0] != 0;
    EXPECT_EQ(rig.bar->IsDocked(), docked);
    EXPECT_EQ(rig.bar->IsDockedPosition(),
              !docked ? imSplitterIs::NotDocked
                      : (c.finalTop == 30 ? imSplitterIs::DockedBefore : imSplitterIs::DockedAfter));
  }
}

TEST(imSplitter, FirstMoveAfterDockUndocksBeforeAdjustingAndSidewaysIsAZeroMove) {
  SplitterRig rig;
  rig.press();
  rig.dragToY(735);
  rig.release();  // docked before at 30
  ASSERT_EQ(rig.bar->IsDockedPosition(), imSplitterIs::DockedBefore);
  rig.takeLog();

  // A press and release without movement on a docked bar changes nothing.
  rig.press();
  // The bar stands at 30, inside the release zone below 40, so without a check for movement this
  // release would report a second docking.
  rig.release();
  EXPECT_TRUE(rig.takeLog().isEmpty());

  QRect belowAtUndock;
  QObject::connect(rig.bar, &imSplitter::Undocked, [&] { belowAtUndock = rig.below->geometry(); });
  const QRect belowBefore = rig.below->geometry();
  rig.press();
  // The pointer is still at y 735 and the bar at 30, so this press takes a new offset of 705. The
  // sideways move leaves the top at 30, yet it counts as a move: it is reported and ends the
  // docking.
  rig.dragTo(rig.pointer.x() + 25, rig.pointer.y());  // sideways only
  EXPECT_EQ(rig.takeLog(), QStringList({"Moved 10,30", "Undocked 1"}));
  EXPECT_EQ(belowAtUndock, belowBefore);
  EXPECT_EQ(rig.below->geometry(), belowBefore);  // a zero delta changes no control
  EXPECT_EQ(rig.bar->y(), 30);
  EXPECT_FALSE(rig.bar->IsDocked());
  EXPECT_EQ(rig.bar->IsDockedPosition(), imSplitterIs::NotDocked);

  // A still pointer is no move at all.
  rig.dragTo(rig.pointer.x(), rig.pointer.y());
  EXPECT_TRUE(rig.takeLog().isEmpty());
}

TEST(imSplitter, DoubleClickFollowsItsActionAndIgnoresADockedBar) {
  // Actions other than 1 and 2 just report the double click. Where the action docks, the move and
  // the docking are reported first, so a DoubleClick handler already finds the bar docked.
  struct Case {
    const char* name;
    qint64 action;
    bool dockFirst;
    const char* events;
  } const cases[] = {
      {"docked: nothing", 1, true, ""},
      {"action 0: only DoubleClick", 0, false, "DoubleClick"},
      {"action 1: moved, docked before, DoubleClick", 1, false, "Moved 10,30|Docked 1|DoubleClick"},
      {"action 2: moved, docked after, DoubleClick", 2, false, "Moved 10,580|Docked 0|DoubleClick"},
      {"action 7: only DoubleClick", 7, false, "DoubleClick"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SplitterRig rig;
    rig.bar->DoubleClickAction = c.action;
    if (c.dockFirst) rig.bar->Dock(false);
    rig.takeLog();
    // Qt sends a full press and release before the double-click event. The bar is at 300, outside
    // both release zones, so this pair adds nothing to the log.
    rig.press();
    rig.release();
    rig.doubleClick();
    EXPECT_EQ(rig.takeLog().join(u'|'), QString::fromLatin1(c.events));
  }
}

TEST(imSplitter, DockDirectlyEvenWhereTheBarStandsOrCannotMove) {
  SplitterRig rig;
  // Placed by hand at the before limit, so Dock has no distance to cover and reports Docked
  // without a Moved.
  rig.bar->move(10, 30);
  rig.bar->Dock(true);  // already at the dock position, pointer still
  EXPECT_EQ(rig.takeLog(), QStringList({"Docked 1"}));
  rig.bar->Dock(false);  // docked: ignored
  EXPECT_TRUE(rig.takeLog().isEmpty());

  // A holder too small for both minimum areas accepts no move, but Dock still marks it.
  SplitterRig tight;
  // The two minimum areas need 30 + 20 = 50 pixels and the holder has 40, so no top satisfies both
  // limits. The bar therefore stays at 300 while its state becomes docked.
  tight.holder.resize(800, 40);
  tight.bar->Dock(false);
  EXPECT_EQ(tight.takeLog(), QStringList({"Docked 0"}));
  EXPECT_EQ(tight.bar->y(), 300);
  EXPECT_TRUE(tight.bar->IsDocked());
}

TEST(imSplitter, EveryRegistrationMovesAndDeletedControlsAreSkipped) {
  SplitterRig rig;
  auto* twice = new QWidget(&rig.holder);
  twice->setGeometry(0, 400, 100, 100);
  // The bar keeps repeated registrations apart, and each is applied in turn. At the drag to 310
  // the y goes from 400 to 430, and the one resizing entry takes the height from 100 to 90.
  rig.bar->AddControlNoResize(twice, false);
  rig.bar->AddControlNoResize(twice, false);
  rig.bar->AddControl(twice, false);
  auto* gone = new QWidget(&rig.holder);
  rig.bar->AddControl(gone, true);
  // Deleted while still registered, so the drag below passes an entry whose widget no longer
  // exists.
  delete gone;

  rig.press();
  rig.dragToY(1010);
  EXPECT_EQ(rig.bar->y(), 310);
  // Three moves of 10 and one shrink of 10.
  EXPECT_EQ(twice->geometry(), QRect(0, 430, 100, 90));
}

TEST(imSplitter, OrientationIsFixedAtTheFirstShow) {
  // A bar wider than it is high is horizontal, any other is vertical, the square included. The
  // cursor shows the direction of travel, so a horizontal bar gets the vertical split cursor.
  struct Case {
    const char* name;
    QSize size;
    bool horizontal;
    Qt::CursorShape cursor;
  } const cases[] = {
      {"580x5 horizontal", {580, 5}, true, Qt::SplitVCursor},
      {"12x470 vertical", {12, 470}, false, Qt::SplitHCursor},
      {"square vertical", {20, 20}, false, Qt::SplitHCursor},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SplitterRig rig(c.size);
    EXPECT_EQ(rig.bar->IsHorizontal(), c.horizontal);
    EXPECT_EQ(rig.bar->cursor().shape(), c.cursor);
    EXPECT_EQ(rig.bar->IsDockedPosition(), imSplitterIs::NotDocked);
    // A diagonal drag moves the bar on its own axis only; the resized before-side control
    // grows on the same axis.
    rig.bar->move(100, 300);
    // Pressed after the bar was moved to x 100, so the offset belongs to the new place. From x 10
    // a vertical bar would step to 20, below the minimum of 30, and the step would be ignored.
    rig.press();
    rig.dragTo(rig.pointer.x() + 10, rig.pointer.y() + 10);
    EXPECT_EQ(rig.bar->pos(), c.horizontal ? QPoint(100, 310) : QPoint(110, 300));
    EXPECT_EQ(rig.above->size(), c.horizontal ? QSize(580, 310) : QSize(590, 300));
    // Turning the bar later does not change its orientation.
    rig.bar->resize(c.size.height(), c.size.width());
    // Hiding and showing gives the bar a second show with its sides swapped, which would turn it
    // if the orientation were worked out again.
    rig.bar->hide();
    rig.bar->show();
    EXPECT_EQ(rig.bar->IsHorizontal(), c.horizontal);
  }
}

TEST(imSplitter, BackColorFillsOnlyWhenAsked) {
  SplitterRig rig;
  EXPECT_EQ(rig.bar->BackColor(), QColor(192, 192, 192));
  rig.bar->HasBackColor = true;
  // The default grey is painted as soon as HasBackColor is set, without a call to setBackColor.
  // grab() repaints the bar, so each reading shows the current settings.
  EXPECT_EQ(rig.bar->grab().toImage().pixelColor(3, 2), QColor(192, 192, 192));
  rig.bar->setBackColor(QColor(10, 20, 30));
  EXPECT_EQ(rig.bar->grab().toImage().pixelColor(3, 2), QColor(10, 20, 30));
}
