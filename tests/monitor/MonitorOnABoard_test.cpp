// The monitor mirroring the real terminal on a fake board: what the board prints and what is
// typed in the monitor window, drawn on the screen model.
#include "terminal/TermTestEnv.h"

#include "RealMonitor.h"

#include "charset/BoardFonts.h"
#include "charset/CharModule.h"
#include "monitor/ChrWin.h"
#include "monitor/MonCC.h"
#include "monitor/MonWin.h"
#include "monitor/MonitorLink.h"
#include "platform/WindowPorts.h"
#include "support/ScreenshotRun.h"
#include "support/TestEnv.h"
#include "terminal/TermCore.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QTest>
#include <QWindow>

using namespace termtest;

namespace {

class MonitorOnABoard : public BoardTermTest {
protected:
  std::unique_ptr<montest::RealMonitor> realMonitor;
  void SetUp() override {
    BoardTermTest::SetUp();
    realMonitor = std::make_unique<montest::RealMonitor>();
  }
  void TearDown() override {
    realMonitor.reset();
    BoardTermTest::TearDown();
  }
  std::string row(MonCC* m, int r) {
    std::string out;
    for (int c = 0; c <= m->mMxx && m->vram(c, r) != 0; ++c) out.push_back(char(m->vram(c, r)));
    return out;
  }
};

}  // namespace

TEST_F(MonitorOnABoard, TheBoardsOutputAndTypedKeysAppearOnTheScreen) {
  MonWin* window = MonWin::instance();
  MonCC* mcc = window->mcc();
  EXPECT_TRUE(port->mTermMonitor());  // the terminal's flag is the monitor's
  board->send("READY\r\n");
  ASSERT_TRUE(kwtest::waitUntil([&] { return row(mcc, 0) == "READY"; }));
  EXPECT_EQ(mcc->mYcp, 1);  // CR LF arrives as one line end
  board->setEcho(true);
  window->Event_KeyDown("A");
  ASSERT_TRUE(kwtest::waitUntil([&] { return board->received().contains('A'); }));
  ASSERT_TRUE(kwtest::waitUntil([&] { return row(mcc, 1).find('A') != std::string::npos; }));
  window->close();
  QCoreApplication::processEvents();
  EXPECT_FALSE(port->mTermMonitor());
  board->send("MORE\n");
  kwtest::spin(100);  // no monitor: nothing made, nothing drawn
  EXPECT_EQ(MonWin::existing(), nullptr);
}

// Which window has the keyboard is the display's business: this runs on a private X display
// (the child below), where showing a window and taking the keyboard are two things.
TEST(MonitorOnADisplay, KeysTypedAfterAClickOnTheScreenReachTheBoardUnchanged) {
  if (!kwtest::screenshotChildFolder().isEmpty()) GTEST_SKIP() << "the child run types the keys";
  const QString skip = kwtest::runScreenshotChild(QStringLiteral("MonitorOnABoard.TypedAfterAClickChild"),
                                                  {QStringLiteral("monitor-with-palette.png")});
  if (!skip.isEmpty()) GTEST_SKIP() << skip.toStdString();
}

TEST_F(MonitorOnABoard, TypedAfterAClickChild) {
  const QString out = kwtest::screenshotChildFolder();
  if (out.isEmpty()) GTEST_SKIP() << "runs only as the child on a display";
  MonWin* window = MonWin::instance();
  window->move(40, 40);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  // The click that a user makes to type into the monitor shows the palette beside it.
  QTest::mouseClick(window->mcc()->ovc(), Qt::LeftButton, {}, QPoint(20, 20));
  ChrWin* palette = ChrWin::existingShared();
  ASSERT_NE(palette, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(palette));
  kwtest::spin(300);
  // Typed where the keyboard is, as a user types.
  QWindow* keyboard = QGuiApplication::focusWindow();
  ASSERT_NE(keyboard, nullptr);
  EXPECT_EQ(keyboard, window->windowHandle());
  for (const char ch : std::string("print 1")) QTest::keyClick(keyboard, ch);
  ASSERT_TRUE(board->waitForCount(7));
  kwtest::spin(50);
  EXPECT_EQ(board->received(), QByteArray("print 1"));
  EXPECT_TRUE(kwtest::shootWindow(window).save(out + QStringLiteral("/monitor-with-palette.png")));
}

TEST_F(MonitorOnABoard, AltWithADigitOrAInTheMonitorTypesTheBoardsOwnCodes) {
  MonWin* window = MonWin::instance();
  struct Case {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* text;
    QByteArray wire;
  };
  const Case cases[] = {
      {"Alt+0", Qt::Key_0, Qt::AltModifier, "0", hex("E0")},
      {"Alt+9", Qt::Key_9, Qt::AltModifier, "9", hex("E9")},
      {"Alt+A", Qt::Key_A, Qt::AltModifier, "a", hex("EA")},
      {"Alt+Shift+1", Qt::Key_Exclam, Qt::AltModifier | Qt::ShiftModifier, "!", {}},
      {"plain 1", Qt::Key_1, Qt::NoModifier, "1", "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    board->takeReceived();
    QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers, QString::fromLatin1(c.text));
    QApplication::sendEvent(window, &press);
    if (!c.wire.isEmpty()) {
      ASSERT_TRUE(board->waitForCount(int(c.wire.size())));
    }
    kwtest::spin(50);
    EXPECT_EQ(board->takeReceived(), c.wire);
  }
}
