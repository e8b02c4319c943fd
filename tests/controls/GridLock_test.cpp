// The bit-grid editor driven by mouse events, the Edit menu through the real menu routing and
// the clipboard, with its looks checked on grabbed pixels.
#include "controls/GridLock.h"

#include "EditMenuFixture.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QClipboard>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// A shown window holding one grid; the grid's events are logged in order.
struct GridRig {
  QWidget window;
  GridLock* grid;
  QStringList log;
  bool veto = false;

  GridRig() {
    window.resize(300, 300);
    grid = new GridLock(&window);
    grid->setObjectName(QStringLiteral("GridCanvas"));
    grid->CellClicked = [this](qint64 r, qint64 c) {
      log << QStringLiteral("clicked %1,%2").arg(r).arg(c);
      return veto;
    };
    QObject::connect(grid, &GridLock::CellChanged,
                     [this](qint64 r, qint64 c) { log << QStringLiteral("changed %1,%2").arg(r).arg(c); });
    QObject::connect(grid, &GridLock::CopyPastEvent, [this] { log << QStringLiteral("copypast"); });
    window.show();
  }

  void mouse(QEvent::Type type, int x, int y) {
    const QPointF p(x, y);
    QMouseEvent e(type, p, p, grid->mapToGlobal(p), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid, &e);
  }
  void click(int x, int y) {
    mouse(QEvent::MouseButtonPress, x, y);
    mouse(QEvent::MouseButtonRelease, x, y);
  }
  QStringList takeLog() { return std::exchange(log, {}); }
  QString row(int r) const { return grid->GetBool2TextData().mid((r - 1) * grid->ColumnCount(), grid->ColumnCount()); }
};

}  // namespace

TEST(GridLock, OpeningSetsDefaultsThenTheHostMayRedefine) {
  GridLock plain;
  EXPECT_EQ(plain.RowCount(), 0);
  EXPECT_FALSE(plain.AllowDragging);
  plain.ColorOff = Qt::red;
  plain.show();
  EXPECT_EQ(plain.RowCount(), 8);
  EXPECT_EQ(plain.ColumnCount(), 8);
  EXPECT_EQ(plain.size(), QSize(129, 129));
  EXPECT_EQ(plain.ColorOff, QColor(255, 255, 255));
  EXPECT_TRUE(plain.AllowDragging);
  EXPECT_TRUE(plain.mPrevPic.isNull());  // DefineGrid alone does not build it

  GridLock narrow;
  QObject::connect(&narrow, &GridLock::Open, [&] { narrow.DefineGrid(8, 5); });
  narrow.show();
  EXPECT_EQ(narrow.size(), QSize(81, 129));
  narrow.hide();
  narrow.show();  // opening happens once
  EXPECT_EQ(narrow.ColumnCount(), 5);
}

TEST(GridLock, ClicksHitCellsByTheirLines) {
  struct Case {
    const char* name;
    int x, y;
    const char* events;  // "" for a click outside the cells
  } const cases[] = {
      {"x 16 is the line right of column 1", 16, 5, "clicked 1,1|changed 1,1"},
      {"x 17 is column 2", 17, 5, "clicked 1,2|changed 1,2"},
      {"0,0 is the first cell", 0, 0, "clicked 1,1|changed 1,1"},
      {"127,127 is the last cell", 127, 127, "clicked 8,8|changed 8,8"},
      {"x 128 is the right border", 128, 5, ""},
      {"y 128 is the bottom border", 5, 128, ""},
      {"beyond the grid", 200, 5, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GridRig rig;
    rig.click(c.x, c.y);
    EXPECT_EQ(rig.takeLog().join(u'|'), QLatin1String(c.events));
    const bool hit = c.events[0] != 0;
    EXPECT_EQ(rig.grid->GetBool2TextData().count(u'1'), hit ? 1 : 0);
    EXPECT_EQ(rig.grid->mPrevPic.isNull(), !hit);
    rig.click(c.x, c.y);  // a second click turns it off again
    EXPECT_EQ(rig.grid->GetBool2TextData().count(u'1'), 0);
  }
}

TEST(GridLock, DragPaintsEveryCellReachedWithTheFirstCellsNewState) {
  GridRig rig;
  rig.click(40, 5);  // (1,3) on beforehand
  rig.takeLog();

  rig.mouse(QEvent::MouseButtonPress, 5, 5);  // (1,1) off -> on
  const struct Step {
    int x, y;
    const char* events;
  } steps[] = {
      {10, 12, ""},                                // inside the pressed cell: nothing
      {20, 5, "clicked 1,2|changed 1,2"},          // a new cell is painted
      {21, 6, "clicked 1,2"},                      // the same cell again: a step, no change
      {5, 6, ""},                                  // back in the pressed cell: nothing
      {40, 5, "clicked 1,3"},                      // already on: stays on
      {40, 20, "clicked 2,3|changed 2,3"},
  };
  EXPECT_EQ(rig.takeLog(), QStringList({"clicked 1,1", "changed 1,1"}));
  for (const Step& s : steps) {
    SCOPED_TRACE(s.x * 1000 + s.y);
    rig.mouse(QEvent::MouseMove, s.x, s.y);
    EXPECT_EQ(rig.takeLog().join(u'|'), QLatin1String(s.events));
  }
  rig.mouse(QEvent::MouseButtonRelease, 40, 20);
  EXPECT_EQ(rig.row(1), QStringLiteral("11100000"));
  EXPECT_EQ(rig.row(2), QStringLiteral("00100000"));

  // Pressing on an on cell paints off.
  rig.mouse(QEvent::MouseButtonPress, 20, 5);
  rig.mouse(QEvent::MouseMove, 40, 5);
  rig.mouse(QEvent::MouseMove, 40, 20);
  EXPECT_EQ(rig.row(1), QStringLiteral("10000000"));
  EXPECT_EQ(rig.row(2), QStringLiteral("00000000"));

  // With dragging off, only the press counts.
  rig.grid->AllowDragging = false;
  rig.mouse(QEvent::MouseButtonPress, 5, 40);
  rig.mouse(QEvent::MouseMove, 60, 40);
  EXPECT_EQ(rig.row(3), QStringLiteral("10000000"));
}

// Only the left button edits: a right click opens a host's menu and a drag with another
// button held paints nothing.
TEST(GridLock, OnlyTheLeftButtonEditsCells) {
  for (const Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
    SCOPED_TRACE(int(button));
    GridRig rig;
    const auto send = [&](QEvent::Type type, int x, int y, Qt::MouseButtons held) {
      const QPointF p(x, y);
      QMouseEvent e(type, p, p, rig.grid->mapToGlobal(p), type == QEvent::MouseMove ? Qt::NoButton : button,
                    held, Qt::NoModifier);
      QApplication::sendEvent(rig.grid, &e);
    };
    send(QEvent::MouseButtonPress, 5, 5, button);
    send(QEvent::MouseMove, 40, 5, button);
    send(QEvent::MouseMove, 40, 40, button);
    send(QEvent::MouseButtonRelease, 40, 40, Qt::NoButton);
    EXPECT_TRUE(rig.takeLog().isEmpty());
    EXPECT_EQ(rig.grid->GetBool2TextData(), QString(64, u'0'));
    EXPECT_TRUE(rig.grid->mPrevPic.isNull());
  }
}

TEST(GridLock, AVetoedClickChangesNothing) {
  GridRig rig;
  rig.click(5, 5);
  rig.click(5, 5);  // the last applied click turned a cell off
  const QImage preview = rig.grid->mPrevPic;
  rig.takeLog();

  rig.veto = true;
  rig.mouse(QEvent::MouseButtonPress, 5, 20);
  EXPECT_EQ(rig.takeLog(), QStringList({"clicked 2,1"}));
  EXPECT_EQ(rig.row(2), QStringLiteral("00000000"));
  EXPECT_EQ(rig.grid->mPrevPic, preview);
  // The drag state is still the one of the last applied click (off), not the vetoed one.
  rig.veto = false;
  rig.mouse(QEvent::MouseMove, 20, 20);
  EXPECT_EQ(rig.row(2), QStringLiteral("00000000"));
  EXPECT_EQ(rig.takeLog(), QStringList({"clicked 2,2"}));
}

TEST(GridLock, ClicksWorkBeforeTheFirstPaint) {
  // Cell sizes come with the grid's size, so a click or drag before any paint lands where it
  // should instead of dividing by zero.
  GridLock grid;
  grid.DefineGrid(8, 8);
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(20, 5), QPointF(20, 5), QPointF(20, 5),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&grid, &press);
  grid.AllowDragging = true;
  QMouseEvent move(QEvent::MouseMove, QPointF(40, 5), QPointF(40, 5), QPointF(40, 5), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&grid, &move);
  EXPECT_EQ(grid.GetBool2TextData().left(8), QStringLiteral("01100000"));
}

TEST(GridLock, PaintedCellsAndPreview) {
  GridRig rig;
  rig.grid->ColorOn = QColor(200, 30, 40);
  rig.click(5, 5);
  const QImage shot = rig.grid->grab().toImage();
  ASSERT_EQ(shot.size(), QSize(129, 129));
  struct Pixel {
    const char* name;
    QPoint at;
    QColor colour;
  } const pixels[] = {
      {"top border", {5, 0}, QColor(0, 0, 0)},
      {"left border", {0, 5}, QColor(0, 0, 0)},
      {"line right of column 1", {16, 5}, QColor(128, 128, 128)},
      {"right border", {128, 5}, QColor(128, 128, 128)},
      {"bottom border", {5, 128}, QColor(128, 128, 128)},
      {"on cell", {8, 8}, QColor(200, 30, 40)},
      {"on cell's first pixel", {1, 1}, QColor(200, 30, 40)},
      {"off cell", {24, 8}, QColor(255, 255, 255)},
  };
  for (const Pixel& p : pixels) {
    SCOPED_TRACE(p.name);
    EXPECT_EQ(shot.pixelColor(p.at), p.colour);
  }
  EXPECT_EQ(rig.grid->GridImage().size(), QSize(129, 129));

  const QImage& pic = rig.grid->mPrevPic;
  ASSERT_EQ(pic.size(), QSize(8, 8));
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      EXPECT_EQ(pic.pixelColor(x, y), (x == 0 && y == 0) ? QColor(Qt::white) : QColor(Qt::black)) << x << "," << y;
}

TEST(GridLock, EditMenuThroughTheRouting) {
  kwtest::EditMenuFixture menu;
  GridRig rig;
  ASSERT_TRUE(kwtest::giveFocus(rig.grid));
  QClipboard* clipboard = QGuiApplication::clipboard();

  struct Step {
    const char* name;
    const char* clipboardIn;  // nullptr: leave the clipboard as it is
    QAction* (*item)();
    const char* rows12;       // rows 1 and 2 after the command
    const char* clipboardOut;
    const char* events;
  } const steps[] = {
      {"bit text pastes only its cells", "0101", EditPaste, "01010000|00000000", "0101", "copypast"},
      {"data text pastes rows", "5,10", EditPaste, "00000101|00001010", "5,10", "copypast"},
      {"copy: bit text, no event", nullptr, EditCopy, "00000101|00001010",
       "0000010100001010000000000000000000000000000000000000000000000000", ""},
      {"paste of a POKE line", "POKE #700,#FF", EditPaste, "11111111|00000000", "POKE #700,#FF", "copypast"},
      // Text without a value is no character: the cells stay, and nothing is reported changed.
      {"paste of words", "hello world", EditPaste, "11111111|00000000", "hello world", ""},
      {"paste of a bare POKE", "POKE #700", EditPaste, "11111111|00000000", "POKE #700", ""},
      {"paste of blanks", "  \n", EditPaste, "11111111|00000000", "  \n", ""},
      {"cut: grid off, bit text kept", nullptr, EditCut, "00000000|00000000",
       "1111111100000000000000000000000000000000000000000000000000000000", "copypast"},
      {"clear", "01", EditPaste, "01000000|00000000", "01", "copypast"},
      {"clear empties", nullptr, EditClear, "00000000|00000000", "01", "copypast"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    if (s.clipboardIn) clipboard->setText(QString::fromLatin1(s.clipboardIn));
    kw::menu::updateEnabled();
    ASSERT_TRUE(s.item()->isEnabled());
    s.item()->trigger();
    EXPECT_EQ(rig.row(1) + u'|' + rig.row(2), QLatin1String(s.rows12));
    EXPECT_EQ(clipboard->text(), QLatin1String(s.clipboardOut));
    EXPECT_EQ(rig.takeLog().join(u'|'), QLatin1String(s.events));
  }

  // Host calls raise no event.
  rig.grid->SetOVData2Bool(QStringLiteral("1"));
  rig.grid->SetText2BoolData(QStringLiteral("1"));
  rig.grid->Clear();
  EXPECT_TRUE(rig.takeLog().isEmpty());
}

TEST(GridLock, PasteIsEnabledOnlyWithClipboardText) {
  kwtest::EditMenuFixture menu;
  GridRig rig;
  ASSERT_TRUE(kwtest::giveFocus(rig.grid));
  QClipboard* clipboard = QGuiApplication::clipboard();
  clipboard->clear();
  kw::menu::updateEnabled();
  EXPECT_FALSE(EditPaste()->isEnabled());
  EXPECT_TRUE(EditCut()->isEnabled());
  EXPECT_TRUE(EditCopy()->isEnabled());
  EXPECT_TRUE(EditClear()->isEnabled());
  EXPECT_FALSE(EditUndo()->isEnabled());  // not the grid's

  // Text arriving on the clipboard enables Paste at once, so its shortcut works.
  clipboard->setText(QStringLiteral("1"));
  EXPECT_TRUE(kwtest::waitUntil([] { return EditPaste()->isEnabled(); }, 2000));

  // A paste with nothing on the clipboard (the routing reaches the handler anyway) is a no-op.
  clipboard->clear();
  rig.grid->SetText2BoolData(QStringLiteral("1"));
  EXPECT_TRUE(kw::menu::dispatch(QStringLiteral("EditPaste"), rig.grid));
  EXPECT_EQ(rig.row(1), QStringLiteral("10000000"));
  EXPECT_TRUE(rig.takeLog().isEmpty());
}
