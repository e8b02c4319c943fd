// The terminal window: its fifty controls against the layout table at the design size, the
// smallest size and wider, its start state, and a screenshot to look at.
#include "terminal/TermTestEnv.h"

#include "controls/TextAreaEx.h"
#include "monitor/ChrWin.h"
#include "monitor/MonCC.h"
#include "panels/ComFunkCC.h"
#include "controls/TxBBB.h"
#include "panels/NaviCC.h"
#include "prefs/PreferClass.h"
#include "support/ScreenshotRun.h"
#include "support/TestEnv.h"
#include "terminal/RazIvozi.h"
#include "terminal/TermLayout.h"
#include "terminal/HexView.h"
#include "terminal/TermWin.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QComboBox>
#include <QObject>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QCursor>
#include <QScreen>
#include <QGuiApplication>

using namespace termtest;

namespace {

// Where a design rectangle belongs once the window grew by (dw, dh).
QRect anchored(QRect r, unsigned anchors, int dw, int dh) {
  using namespace termlayout;
  // A control anchored on both sides stretches: 250 wide with dw = 100 becomes 350. Anchored on
  // the right only, it keeps its width and moves. Every other control stays where it was, so a
  // missing right anchor means no change in x or width.
  if ((anchors & L) && (anchors & R)) r.setWidth(r.width() + dw);
  else if (anchors & R) r.translate(dw, 0);
  // The same rule downwards. dh is negative when the window is lower than its design: at dh = -200
  // a stretched height of 267 becomes 67, and a control held by the bottom alone moves from 476 to
  // 276.
  if ((anchors & T) && (anchors & B)) r.setHeight(r.height() + dh);
  else if (anchors & B) r.translate(0, dh);
  return r;
}

// Checks the one shared terminal window against termlayout::controls(). Each test takes the window
// from TermWin::instance(), and TearDown deletes it, so that no size, tab or received text carries
// over into the next test.
class WindowTest : public TermTest {
protected:
  void TearDown() override {
    // The palette goes first because it keeps a pointer to the terminal window. Either may be null
    // in a test that never opened it, and deleting null does nothing.
    delete ChrWin::existingShared();
    delete TermWin::existing();
    TermTest::TearDown();
  }
  // Several controls can share an object name, as a row of buttons does; the "index" property
  // tells them apart. A negative index in the table takes the first one found. A widget without
  // the property reads as index 0. Null when nothing matches.
  static QWidget* control(TermWin& w, const termlayout::Control& row) {
    for (QWidget* c : w.centralWidget()->findChildren<QWidget*>(QString::fromLatin1(row.name), Qt::FindDirectChildrenOnly))
      if (row.index < 0 || c->property("index").toInt() == row.index) return c;
    return nullptr;
  }
  // Searches the whole window for any QObject, since rows without a place, such as timers, are no
  // widgets and control() would not find them. The index is not looked at.
  static QObject* object(TermWin& w, const termlayout::Control& row) {
    return w.findChild<QObject*>(QString::fromLatin1(row.name));
  }
  // Sizes the content, not the window: whatever stands above the central widget is added to the
  // height. The assertion also catches a size that the window's minimum refuses, but it leaves
  // only this helper; the calling test goes on.
  static void resizeContent(TermWin& w, int width, int height) {
    w.resize(width, height + (w.centralWidget()->geometry().top()));
    QApplication::processEvents();
    ASSERT_EQ(w.centralWidget()->size(), QSize(width, height));
  }
  // dw and dh count from the design size of 470 by 500, so a content of 570 by 300 is checked with
  // 100 and -200. A missing widget ends the check there, leaving the later rows untested.
  static void expectPlaces(TermWin& w, int dw, int dh) {
    for (const termlayout::Control& row : termlayout::controls()) {
      SCOPED_TRACE(row.name + std::string(row.index >= 0 ? std::to_string(row.index) : ""));
      // An empty rectangle marks a row that has no place on the window; it is enough that the
      // object exists.
      if (row.place.isEmpty()) {
        EXPECT_NE(object(w, row), nullptr);
        continue;
      }
      QWidget* c = control(w, row);
      ASSERT_NE(c, nullptr);
      // A place above the top edge belongs to a control kept out of sight. It must be hidden, yet
      // its rectangle is still compared below.
      if (row.place.top() < 0) {
        EXPECT_TRUE(c->isHidden());
      }
      EXPECT_EQ(c->geometry(), anchored(row.place, row.anchors, dw, dh));
    }
  }
};

TEST_F(WindowTest, FiftyControlsStandWhereTheTableSays) {
  TermWin& w = *TermWin::instance();
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Terminal Center"));
  EXPECT_EQ(termlayout::controls().size(), 50u);
  EXPECT_EQ(w.centralWidget()->size(), QSize(470, 500));
  expectPlaces(w, 0, 0);
}

TEST_F(WindowTest, ResizingMovesAndStretchesByAnchors) {
  TermWin& w = *TermWin::instance();
  resizeContent(w, 470, 300);
  expectPlaces(w, 0, -200);
  // These numbers are written out by hand, so they hold the layout even if the table and
  // anchored() were wrong in the same way.
  EXPECT_EQ(w.TabPanel1->geometry(), QRect(-1, 173, 482, 102));
  EXPECT_EQ(w.ResEF->geometry(), QRect(0, 206, 470, 67));
  EXPECT_EQ(w.HexEF->geometry(), QRect(0, 206, 470, 67));
  EXPECT_EQ(w.EOLCodePM->geometry().top(), 276);
  EXPECT_EQ(w.EchoCh->geometry().top(), 276);
  EXPECT_EQ(w.ClearBB->geometry().top(), 278);
  EXPECT_EQ(w.UARTBB[2]->geometry().top(), 278);

  resizeContent(w, 570, 300);
  expectPlaces(w, 100, -200);
  EXPECT_EQ(w.PortPM->geometry(), QRect(60, 5, 350, 20));
  EXPECT_EQ(w.ResEF->geometry().width(), 570);
  EXPECT_EQ(w.ConnectPB->geometry().left(), 486);
  EXPECT_EQ(w.EchoCh->geometry().left(), 424);
  // Still 470 wide in a window of 570: this panel does not stretch with the width.
  EXPECT_EQ(w.Navi->geometry(), QRect(0, 32, 470, 114));
  EXPECT_EQ(w.minimumSize().width(), 470);
}

TEST_F(WindowTest, NewWindowStartsQuiet) {
  TermWin& w = *TermWin::instance();
  EXPECT_EQ(w.TabPanel1->currentIndex(), 0);
  EXPECT_EQ(w.TabPanel1->tabText(0), QStringLiteral("ASCII"));
  EXPECT_EQ(w.TabPanel1->tabText(1), QStringLiteral("HEX"));
  EXPECT_TRUE(w.ResEF->toPlainText().isEmpty());
  EXPECT_TRUE(w.ResEF->isVisible());
  EXPECT_FALSE(w.HexEF->isVisible());
  EXPECT_TRUE(w.HexEF->isReadOnly());
  EXPECT_TRUE(w.TLSBB[1]->isChecked());
  EXPECT_FALSE(w.TLSBB[0]->isChecked());
  EXPECT_TRUE(w.TTCh->isChecked());
  EXPECT_FALSE(w.HexSndBB->isEnabled());
  EXPECT_FALSE(w.AppModeBB->isChecked());
  EXPECT_FALSE(w.AppLinkBB->isChecked());
  EXPECT_FALSE(w.RazIvoziBB->isChecked());
  EXPECT_EQ(w.BaudPM->count(), 14);
  EXPECT_EQ(w.BaudPM->currentText(), QStringLiteral("115200"));
  EXPECT_EQ(w.EOLCodePM->currentIndex(), 2);
  EXPECT_EQ(w.EOLCodePM->itemText(0), QStringLiteral("&hD+&hA"));
  EXPECT_EQ(w.ConnectPB->text(), QStringLiteral("Connect"));
  // Goes with row 2 of the line-end choice above: a new window sends a bare LF, while row 0 would
  // be CR and LF.
  EXPECT_EQ(w.core().mReturnCode, QByteArray("\n"));
  for (const termlayout::Control& row : termlayout::controls()) {
    if (row.kind != termlayout::Kind::Timer) continue;
    SCOPED_TRACE(row.name);
    auto* timer = w.findChild<QTimer*>(QString::fromLatin1(row.name));
    ASSERT_NE(timer, nullptr);
    EXPECT_FALSE(timer->isActive());
    // A timer's row keeps its interval, in milliseconds, as text in the caption. A caption that is
    // no number would read as 0.
    EXPECT_EQ(timer->interval(), QByteArray(row.caption).toInt());
  }
}

// The character button stands where the user sees it, in the window at its smallest size too,
// and a click on it shows the palette bound to the terminal.
TEST_F(WindowTest, TheCharacterButtonShowsThePaletteBoundToTheTerminal) {
  TermWin& w = *TermWin::instance();
  w.show();
  resizeContent(w, 470, 300);
  ASSERT_TRUE(w.CharSndBB->isVisible());
  // Both rectangles are in the central widget's coordinates, so a button cut off by the low window
  // fails here even though isVisible() is true.
  EXPECT_TRUE(w.centralWidget()->rect().contains(w.CharSndBB->geometry()));
  kwtest::expectWholeLayout(&w, QStringLiteral("terminal"), termtest::tabPanelAllowance());
  QTest::mouseClick(w.CharSndBB, Qt::LeftButton);
  ChrWin* palette = ChrWin::existingShared();
  ASSERT_NE(palette, nullptr);
  EXPECT_TRUE(palette->isVisible());
  EXPECT_EQ(palette->OVCharPcc()->mTw, &w);
  w.CharSndBB->click();  // again: the same palette, moved and raised
  EXPECT_EQ(ChrWin::existingShared(), palette);
}

TEST_F(WindowTest, PadsAndTheMonitorLookAsInTheTerminalWhereverTheyStand) {
  TermWin& w = *TermWin::instance();
  auto* inTerminal = w.findChild<ComFunkCC*>();
  ASSERT_NE(inTerminal, nullptr);
  QWidget plain;  // a window of no look of its own, as an editor's side panel is
  auto* elsewhere = new ComFunkCC(&plain);
  MonCC monitor;
  plain.show();
  monitor.show();
  // One picture serves as the model for every box below. Images are equal only if size and pixels
  // agree, so the boxes must also show the same text.
  const QImage shown = inTerminal->findChild<QComboBox*>(QStringLiteral("RunPU"))->grab().toImage();
  for (const char* name : {"RunPU", "LoadPU", "SavePU"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(elsewhere->findChild<QComboBox*>(QString::fromLatin1(name))->grab().toImage(), shown);
  }
  EXPECT_EQ(monitor.RunPU()->grab().toImage(), shown);
}

TEST_F(WindowTest, Screenshot) {
  TermWin& w = *TermWin::instance();
  w.core().SetReceiveData("Orvane BASIC ver 1.4\r\nOK\r\n", 0);
  w.flushViews();
  const kwtest::LayoutAllowance allow = termtest::tabPanelAllowance();
  w.show();
  kwtest::lookAt(&w, QStringLiteral("terminal-window.png"), allow);
  w.TabPanel1->setCurrentIndex(1);
  // Each round adds 18 bytes, 360 in all, the last two of each round beyond ASCII.
  for (int i = 0; i < 20; ++i) w.core().SetReceiveData("0123456789ABCDEF\xB1\xFF", 0);
  w.flushViews();
  kwtest::lookAt(&w, QStringLiteral("terminal-hex.png"), allow);
  w.TabPanel1->setCurrentIndex(0);
  resizeContent(w, 470, 300);
  kwtest::lookAt(&w, QStringLiteral("terminal-small.png"), allow);
}

// The MJ button's tooltip with entries in the add-on's log, as the desktop shows it: the whole
// screen, since a tooltip is a window of its own.
TEST_F(WindowTest, MJTooltipOnAVirtualDisplay) {
  // In the child run this test must step aside, or it would start a child of its own. The name
  // passed below has to follow any renaming of MJTooltipPicture.
  if (!kwtest::screenshotChildFolder().isEmpty()) GTEST_SKIP() << "the child run takes the pictures";
  const QString skip = kwtest::runScreenshotChild(QStringLiteral("WindowTest.MJTooltipPicture"),
                                                  {QStringLiteral("terminal-mj-tooltip.png")});
  if (!skip.isEmpty()) GTEST_SKIP() << skip.toStdString();
}

TEST_F(WindowTest, MJTooltipPicture) {
  const QString out = kwtest::screenshotChildFolder();
  if (out.isEmpty()) GTEST_SKIP() << "runs only as the screenshot child";
  TermWin& w = *TermWin::instance();
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  w.core().MJ().noteDropped("WEATHER 42\n", QStringLiteral("the board was stopped before it could be typed"));
  // A text of 300 bytes with a long reason, so that the picture shows how the tooltip copes with a
  // wide entry beside a short one.
  w.core().MJ().noteDropped(QByteArray(300, 'x'), QStringLiteral("the board's program had ended, so it would have "
                                                                 "been typed at the board's prompt; the board was stopped"));
  // A tooltip goes when its window is activated or the mouse leaves the button: both first, as
  // when the user hovers over it.
  w.activateWindow();
  (void)QTest::qWaitForWindowActive(&w, 2000);
  // The middle of the button in screen coordinates, which both the cursor and the tooltip calls
  // expect.
  const QPoint at = w.RazIvoziBB->mapToGlobal(QPoint(w.RazIvoziBB->width() / 2, w.RazIvoziBB->height() / 2));
  QCursor::setPos(at);
  kwtest::spin(200);
  // Shown directly, without waiting for Qt's hover delay. An empty text would hide the tooltip
  // instead, and the wait below would then fail.
  QToolTip::showText(at, w.RazIvoziBB->toolTip(), w.RazIvoziBB);
  ASSERT_TRUE(kwtest::waitUntil([] { return QToolTip::isVisible(); }, 3000));
  kwtest::spin(300);
  EXPECT_EQ(QToolTip::text(), w.RazIvoziBB->toolTip());
  const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
  // The file name must match the one the parent test lists for its child run.
  EXPECT_TRUE(shot.save(out + QStringLiteral("/terminal-mj-tooltip.png")));
}

}  // namespace
