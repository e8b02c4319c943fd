// The shell with the real terminal: the tool window's UDP buttons on loopback, the terminal's
// life from opening to the end of the run, drops on the terminal window, and the keyboard after a
// click on a character button of the terminal's and an editor's side panel.
#include "ShellFixture.h"

#include "app/App.h"
#include "app/FileDispatcher.h"
#include "app/toolwin.h"
#include "controls/TextAreaEx.h"
#include "editor/EditWin.h"
#include "monitor/ChrWin.h"
#include "panels/ChrBtnCC.h"
#include "panels/NaviCC.h"
#include "platform/AppGlobals.h"
#include "platform/MenuPort.h"
#include "platform/SerialLink.h"
#include "platform/TermSendPort.h"
#include "prefs/PreferClass.h"
#include "support/FakeBoard.h"
#include "support/ScreenshotRun.h"
#include "support/TestEnv.h"
#include "support/UdpGuard.h"
#include "terminal/TermPort.h"
#include "terminal/TermWin.h"

#include <QAction>
#include <QApplication>
#include <QTemporaryDir>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QStackedWidget>
#include <QToolButton>
#include <QElapsedTimer>
#include <QMimeData>
#include <QNetworkDatagram>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUdpSocket>

namespace {

using shelltest::ShellTest;

class TerminalShellTest : public ShellTest {
protected:
  // The base fixture comes first, then menus and preferences, then the real terminal port. The
  // provider names only the fake board's port, so Connect has no other to choose; it holds this,
  // which is why TearDown takes it away again.
  void SetUp() override {
    ShellTest::SetUp();
    buildMenus();
    readPreferences();
    terminal::installPort();
    kw::setPortNameProvider([this] { return QStringList{board.portName()}; });
  }
  // The terminal goes first, while the board and the fixture's services still exist. Deleting null
  // does nothing, so tests that never made a terminal end here as well.
  void TearDown() override {
    delete TermWin::existing();
    kw::setTermSendPort(nullptr);
    kw::setPortNameProvider({});
    ShellTest::TearDown();
  }
  static QString picture(QPushButton* b) { return b->property("picture").toString(); }
  // The action waits in a zero timer because an exit asked for before exec() has no effect.
  // Returns the loop's status, or 99 if nothing quits it within 5 seconds.
  static int runUntilQuit(const std::function<void()>& action) {
    QTimer::singleShot(0, qApp, action);
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, qApp, [] { QCoreApplication::exit(99); });
    guard.start(5000);
    return QCoreApplication::exec();
  }
  // As members, these two exist before SetUp and outlast TearDown, so the terminal is gone before
  // its board.
  kwtest::FakeBoard board;
  kwtest::UdpGuard guard;
};

// atLeast ends the wait and is no upper limit. On a timeout the function returns what has come so
// far, and the caller's comparison shows what is missing.
QList<QByteArray> takeDatagrams(QUdpSocket& socket, int atLeast) {
  QList<QByteArray> got;
  kwtest::waitUntil([&] {
    while (socket.hasPendingDatagrams()) got << socket.receiveDatagram().data();
    return got.size() >= atLeast;
  }, 2000);
  // Gives a surplus datagram time to arrive, so that one write sent twice fails the comparison.
  kwtest::spin(50);
  while (socket.hasPendingDatagrams()) got << socket.receiveDatagram().data();
  return got;
}

TEST_F(TerminalShellTest, UdpButtonCopiesEveryWriteToTheAddOn) {
  toolwin* tool = toolwin::instance();
  ASSERT_TRUE(tool->UdpBtn->isEnabled());
  QUdpSocket addOn;
  // Port 0 lets the system pick a free port. This socket stays bound and plays the add-on.
  ASSERT_TRUE(addOn.bind(QHostAddress::LocalHost, 0));
  QUdpSocket spare;  // a free local port for the link
  ASSERT_TRUE(spare.bind(QHostAddress::AnyIPv4, 0));
  // Read before close(), which resets the port number. The socket must then be closed, or the link
  // could not bind the same port.
  const quint16 local = spare.localPort();
  spare.close();
  PreferClass& pref = *AppModule::gPref;
  // Set before the click, which opens the link with these values.
  pref.mMjUdpLocalPort = local;
  pref.mMjUdpRemoteIP = QStringLiteral("127.0.0.1");
  pref.mMjUdpRemotePort = addOn.localPort();

  tool->UdpBtn->click();
  EXPECT_EQ(picture(tool->UdpBtn), QStringLiteral("BottomBarMessagesSelected32"));
  kw::TermSendPort* term = kw::termSendPort();
  // The first entry turns the line end into CR LF: "PRINT 1\n" arrives as "PRINT 1\r\n".
  TermWin::instance()->EOLCodePM->setCurrentIndex(0);
  EXPECT_TRUE(term->SendData("PRINT 1\n", 0));  // the port is closed: the copy still goes
  EXPECT_EQ(takeDatagrams(addOn, 1), QList<QByteArray>{"PRINT 1\r\n"});
  // Plain sending makes a datagram of each character and adds no line end, so "AB" arrives as two.
  term->DoSendPlain("AB");
  EXPECT_EQ(takeDatagrams(addOn, 2), (QList<QByteArray>{"A", "B"}));
  EXPECT_EQ(services->fake.beeps(), 0);

  tool->UdpBtn->click();
  EXPECT_EQ(picture(tool->UdpBtn), QStringLiteral("BottomBarMessagesNormal32"));
  EXPECT_FALSE(term->udpConnected());
  EXPECT_EQ(kwtest::UdpGuard::stopped(), 0);
}

TEST_F(TerminalShellTest, UnusableLinkBeepsAtOnceAndStaysOff) {
  toolwin* tool = toolwin::instance();
  // Holds its port through the whole loop, which makes the first case fail on binding. The second
  // case uses local port 0, so there the empty address is the only reason to fail.
  QUdpSocket holder;
  ASSERT_TRUE(holder.bind(QHostAddress::AnyIPv4, 0));
  struct Case {
    const char* name;
    quint16 local;
    QString address;
  } cases[] = {{"local port in use", holder.localPort(), QStringLiteral("127.0.0.1")},
               {"no address", 0, QString()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts the beep count afresh, so the one beep expected below belongs to this case.
    services->fake.clear();
    AppModule::gPref->mMjUdpLocalPort = c.local;
    AppModule::gPref->mMjUdpRemoteIP = c.address;
    QElapsedTimer clock;
    clock.start();
    tool->UdpBtn->click();
    // The refusal comes within the click itself and waits for no time limit.
    EXPECT_LT(clock.elapsed(), 100);
    EXPECT_EQ(services->fake.beeps(), 1);
    EXPECT_FALSE(kw::termSendPort()->udpConnected());
    EXPECT_NE(picture(tool->UdpBtn), QStringLiteral("BottomBarMessagesSelected32"));
  }
}

TEST_F(TerminalShellTest, EitherButtonSwitchesTheSharedLinkOff) {
  QUdpSocket probe;
  // The unnamed socket lets go of its port at the end of the condition, but probe holds 20000
  // until it is closed below.
  if (!probe.bind(QHostAddress::AnyIPv4, 20000) || !QUdpSocket().bind(QHostAddress::LocalHost, 20001))
    GTEST_SKIP() << "ports 20000/20001 are taken on this machine";
  probe.close();
  toolwin* tool = toolwin::instance();
  AppModule::gPref->mMjUdpApIP = QStringLiteral("127.0.0.1");
  tool->UdpBtn1_Action();
  EXPECT_TRUE(kw::termSendPort()->udpConnected());
  EXPECT_EQ(picture(tool->UdpBtn1), QStringLiteral("BottomBarMessagesSelected32"));
  // The two buttons share one link: the second one pressed switches it off instead of opening
  // another.
  tool->UdpBtn_Action();
  EXPECT_FALSE(kw::termSendPort()->udpConnected());
  EXPECT_EQ(picture(tool->UdpBtn), QStringLiteral("BottomBarMessagesNormal32"));
  // Each action changes the picture of its own button only, so UdpBtn1 still looks selected with
  // the link off.
  EXPECT_EQ(picture(tool->UdpBtn1), QStringLiteral("BottomBarMessagesSelected32"));
}

TEST_F(TerminalShellTest, ClosingHidesTheTerminalAndItsPortStaysOpen) {
  TermWin* term = TermWin::instance();
  term->ConnectPB->click();
  ASSERT_TRUE(term->core().mConnected);
  term->move(300, 200);
  // Compared with pos() and not with 300 and 200, because the window system may put the window
  // elsewhere.
  EXPECT_EQ(AppModule::gPref->termwinX, term->pos().x());
  EXPECT_EQ(AppModule::gPref->termwinY, term->pos().y());
  term->close();
  EXPECT_FALSE(term->isVisible());
  EXPECT_EQ(TermWin::existing(), term);
  EXPECT_TRUE(term->core().mConnected);
  // The hidden window goes on reading: "OK\r\n" from the board shows up as "OK\n" in the text.
  board.send("OK\r\n");
  ASSERT_TRUE(kwtest::waitUntil([&] { return term->ResEF->toPlainText() == QStringLiteral("OK\n"); }));
}

TEST_F(TerminalShellTest, BothQuitRoadsCloseThePortAndStoreThePlace) {
  // Four rounds, two ways to quit with the terminal shown or hidden. Each round builds the shell
  // anew, and the old terminal is deleted before resetShell().
  for (const bool closeBox : {false, true}) {
    for (const bool hidden : {false, true}) {
      SCOPED_TRACE(std::string(closeBox ? "close box" : "menu Quit") + (hidden ? ", hidden" : ", shown"));
      delete TermWin::existing();
      shelltest::resetShell();
      buildMenus();
      readPreferences();
      toolwin* tool = toolwin::instance();
      TermWin* term = TermWin::instance();
      term->ConnectPB->click();
      ASSERT_TRUE(term->core().mConnected);
      term->move(321, 234);
      // Taken while the window is still shown, so a hidden terminal has to store the place it had
      // before it was closed.
      const QPoint place = term->pos();
      if (hidden) term->close();
      // An answer lies ready in case the quit asks something. The test does not require a
      // question.
      services->fake.askAnswers = {kw::MsgResult::Action};
      const int status = runUntilQuit([tool, closeBox] {
        if (closeBox)
          tool->close();
        else
          kw::menu::dispatch(QStringLiteral("FileQuit"));
      });
      EXPECT_EQ(status, 0);
      // The terminal object outlives the run, so its port can still be looked at here.
      EXPECT_FALSE(term->core().MySerial().isOpen());
      // Read back from the file by a fresh object, which proves that the place was stored and not
      // just held in memory.
      PreferClass stored;
      ASSERT_TRUE(stored.ReadData());
      EXPECT_EQ(stored.termwinX, place.x());
      EXPECT_EQ(stored.termwinY, place.y());
    }
  }
}

TEST_F(TerminalShellTest, FilesDroppedOnTheWindowGoToTheToolWindowsDispatcher) {
  shelltest::FakeDispatcher files;
  TermWin* term = TermWin::instance();
  // The events below keep only a pointer to this object, so it has to outlive them both.
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a.txt")), QUrl::fromLocalFile(QStringLiteral("/tmp/b.bas"))});
  ASSERT_TRUE(term->acceptDrops());
  QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(term, &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(term, &drop);
  // Two files in one drop make one call with both paths in order, not a call for each file.
  ASSERT_EQ(files.drops.size(), 1);
  EXPECT_EQ(files.drops.front(), (QStringList{QStringLiteral("/tmp/a.txt"), QStringLiteral("/tmp/b.bas")}));
}

TEST_F(TerminalShellTest, AppItemIsOnOnlyWithALauncherAnIdleAppAndTheAppFound) {
  TermWin* term = TermWin::instance();
  QTemporaryDir dir;
  const QString app = dir.filePath(QStringLiteral("Orvane_App"));
  ASSERT_TRUE(shelltest::writeFile(app, "#!/bin/sh\n", true));
  QAction* item = kw::menu::item(QStringLiteral("OptOrvaneAppItem"));
  ASSERT_NE(item, nullptr);
  int launches = 0;
  // The first row has the three conditions met, and the others break one at a time, so a wrong
  // state points to its condition.
  struct Case {
    const char* name;
    bool launcher;
    bool working;
    bool found;
    bool enabled;
  } cases[] = {
      {"launcher, idle, found", true, false, true, true},
      {"a run in progress", true, true, true, false},
      {"app not found", true, false, false, false},
      {"no launcher yet", false, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    term->core().hooks.LaunchOVApp = c.launcher ? std::function<void()>([&] { ++launches; }) : nullptr;
    term->core().mAppWork = c.working;
    AppModule::gPref->mOVApFile = c.found ? app : dir.filePath(QStringLiteral("gone"));
    // The hook, the flag and the preference are plain values, so the item follows them only after
    // this call.
    kw::menu::updateEnabled(term->ResEF);
    EXPECT_EQ(item->isEnabled(), c.enabled);
  }
  // The last row left no launcher, so the good state is set up again. A count of 1 also shows that
  // the checks above launched nothing.
  term->core().hooks.LaunchOVApp = [&] { ++launches; };
  term->core().mAppWork = false;
  AppModule::gPref->mOVApFile = app;
  EXPECT_TRUE(kw::menu::dispatch(QStringLiteral("OptOrvaneAppItem"), term->ResEF));
  EXPECT_EQ(launches, 1);
}

// A click on a character button leaves the keyboard where it was: in the terminal on a fake board
// and in an editor, what is typed after the click reaches the board or the text, and the clicked
// character comes once.
TEST_F(TerminalShellTest, TypingAfterACharacterButtonGoesWhereTheKeyboardWas) {
  kw::setFileDispatchPort(&FileDispatcher::instance());
  // Shows window in front with the keyboard in area, as a person leaves it before the click.
  auto typeInto = [](QWidget* window, QWidget* area) {
    window->show();
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    area->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(kwtest::waitUntil([area] { return QApplication::focusWidget() == area; }));
  };
  // A click with the mouse, which gives focus as the button's policy says, then keys typed to
  // whatever holds the keyboard.
  auto clickThenType = [](QToolButton* button, const QString& keys) {
    ASSERT_TRUE(button->isVisible());
    QTest::mouseClick(button, Qt::LeftButton);
    QTest::keyClicks(static_cast<QWidget*>(nullptr), keys);
  };
  struct Case {
    const char* host;
    std::function<void()> run;
  };
  const Case cases[] = {
      {"terminal",
       [&] {
         TermWin* term = TermWin::instance();
         term->ConnectPB->click();
         ASSERT_TRUE(term->core().mConnected);
         typeInto(term, term->ResEF);
         // The page has to be chosen first, since a button on a hidden page would fail the
         // visibility check.
         term->Navi->ChrPP()->setCurrentIndex(3);  // 0x80-0x9F above 0xE0-0xFF
         clickThenType(term->Navi->ChrBtn80c()->Chr80BB(0), QStringLiteral(" AB"));
         EXPECT_EQ(QApplication::focusWidget(), term->ResEF);
         // Four bytes, 80 20 41 42. The space also ends the hex escape, which would otherwise
         // swallow the A as a further digit.
         const QByteArray expected("\x80 AB");
         EXPECT_TRUE(board.waitForCount(int(expected.size())));
         // Leaves time for a byte too many to arrive before the comparison.
         kwtest::spin(100);
         EXPECT_EQ(board.takeReceived().toHex(' '), expected.toHex(' '));
       }},
      {"editor",
       [&] {
         auto* editor = qobject_cast<EditWin*>(FileDispatcher::instance().DoFileNew(1));
         ASSERT_NE(editor, nullptr);
         QPlainTextEdit* text = editor->ListEF;
         typeInto(editor, text);
         // Text and caret are noted before the click; the result must be the old text with the new
         // characters put in at that one place.
         const QString before = text->toPlainText();
         const int caret = text->textCursor().position();
         editor->Navi()->ChrPP()->setCurrentIndex(1);  // 0x00-0x1F above 0x20-0x3F
         clickThenType(editor->Navi()->ChrBtn00c()->Chr80BB(0x10), QStringLiteral("7 A=1  "));
         EXPECT_EQ(QApplication::focusWidget(), text);
         EXPECT_EQ(text->toPlainText(), QString(before).insert(caret, QStringLiteral("\u01107 A=1  ")));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.host);
    c.run();
  }
}

// The character palette brought back from minimised by the terminal's "Char." leaves the keyboard
// in the terminal, as it does when the palette was only covered: under a window manager, keys
// typed on the keyboard then reach the board as typed (the palette would swap their case).
TEST_F(TerminalShellTest, ThePaletteBackFromMinimisedLeavesTheKeyboardInTheTerminal) {
  if (kwtest::screenshotChildFolder().isEmpty()) GTEST_SKIP() << "runs as the child under a window manager";
  if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) GTEST_SKIP() << "xdotool is missing";
  // True only if the tool ends within 10 seconds with exit code 0.
  auto xdotool = [](const QStringList& args) {
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), args);
    return tool.waitForFinished(10000) && tool.exitCode() == 0;
  };
  TermWin* term = TermWin::instance();
  term->ConnectPB->click();
  ASSERT_TRUE(term->core().mConnected);
  term->show();
  term->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(term));
  term->ResEF->setFocus();
  term->CharSndBB->click();
  // A QPointer turns null if the palette is destroyed, so the later steps cannot look at a dead
  // window.
  QPointer<ChrWin> palette = ChrWin::existingShared();
  ASSERT_NE(palette, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(palette));
  kwtest::spin(300);
  ASSERT_EQ(QApplication::activeWindow(), term) << "the palette opens without the keyboard";

  // Minimised as the window manager's button does it, then the keyboard back in the terminal.
  ASSERT_TRUE(xdotool({QStringLiteral("windowminimize"), QStringLiteral("--sync"), QString::number(palette->winId())}));
  // The window manager's change reaches Qt as an event, so the state has to be waited for even
  // after the tool's --sync.
  ASSERT_TRUE(kwtest::waitUntil([&] { return palette->isMinimized(); }));
  ASSERT_TRUE(xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(term->winId())}));
  ASSERT_TRUE(kwtest::waitUntil([&] { return QApplication::activeWindow() == term; }));

  term->CharSndBB->click();
  ASSERT_TRUE(kwtest::waitUntil([&] { return palette->isVisible() && !palette->isMinimized(); }));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(palette));
  kwtest::spin(500);  // what the window manager does with the restored window has happened
  EXPECT_EQ(QApplication::activeWindow(), term) << "the keyboard stays in the terminal";

  // Throws away what has arrived so far, so the count below starts at zero.
  board.takeReceived();
  ASSERT_TRUE(xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("60"), QStringLiteral("?\"Ab\"")}));
  ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Return")}));
  // Five typed characters and Return make 6 bytes. With the keyboard in the palette, "Ab" would
  // arrive as "aB".
  EXPECT_TRUE(board.waitForCount(6));
  kwtest::spin(200);
  const QByteArray got = board.takeReceived();
  // Only the five characters are compared; the byte for Return is counted but its value is left
  // open.
  EXPECT_EQ(got.left(5).toHex(' '), QByteArray("?\"Ab\"").toHex(' ')) << "the letters keep their case";
  EXPECT_EQ(got.size(), 6) << got.toHex(' ').constData();
  const QImage screen = term->screen()->grabWindow(0).toImage();
  EXPECT_TRUE(screen.save(kwtest::shotFolder() + QStringLiteral("/palette-back-from-minimised.png")));
}

TEST_F(TerminalShellTest, ThePaletteBackFromMinimisedUnderAWindowManager) {
  // Starts the test above by its full name in a child process, so renaming that test means
  // changing this string too. A text in return is the reason to skip.
  const QString skip = kwtest::runChildUnderWindowManager(
      QStringLiteral("TerminalShellTest.ThePaletteBackFromMinimisedLeavesTheKeyboardInTheTerminal"));
  if (!skip.isEmpty()) GTEST_SKIP() << skip.toStdString();
}

}  // namespace
