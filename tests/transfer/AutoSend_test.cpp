// The automatic program sender's window: it gathers the open editors, front-most first, once
// each, and keeps its rows until it is closed.
#include "TransferFixture.h"

#include "platform/WindowOrder.h"
#include "transfer/AutoSendWin.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

using namespace transfertest;

namespace {

// Drives the automatic sender's window through its port and checks which editors become rows, in
// what order, and how long those rows last. The tests obtain the window with open(), create
// editors in a known front-to-back order with titled(), press PushButton1 to gather them, and
// compare the table's first column through titles(). open() must come first, since titles() reads
// through the window pointer. A further test checks that real activation sets the window order,
// and the last one that start-up installs the window and transfer ports.
class AutoSendTest : public TransferTest {
protected:
  QPointer<AutoSendWin> win;
  void TearDown() override {
    // The QPointer is null if the window has already been destroyed, so this delete then does
    // nothing.
    delete win.data();
    TransferTest::TearDown();
  }
  void open() {
    win = static_cast<AutoSendWin*>(kw::gWindowPorts.AutoSendWin());
    ASSERT_TRUE(win);
    win->show();
  }
  QStringList titles() const {
    QStringList list;
    for (int r = 0; r < win->elb()->rowCount(); ++r) list << win->elb()->item(r, 0)->text();
    return list;
  }
  EditWin* titled(const QString& title) {
    EditWin* e = newEditor(1);
    e->setWindowTitle(title);
    e->show();
    // Reports the activation by hand, so the latest editor made is front-most without waiting for
    // the window system.
    WinModule::NoteWindowActivated(e);
    return e;
  }
};

TEST_F(AutoSendTest, CheckGathersEditorsOnceFrontFirst) {
  open();
  EXPECT_EQ(win->windowTitle(), QStringLiteral("Auto program sender"));
  EXPECT_EQ(win->IntervalEF()->text(), QStringLiteral("3"));
  EXPECT_FALSE(win->PushButton2()->isEnabled());
  win->PushButton1()->click();
  EXPECT_EQ(win->elb()->rowCount(), 0);

  titled(QStringLiteral("a (1)"));
  EditWin* b = titled(QStringLiteral("b (2)"));
  win->PushButton1()->click();
  // b was noted last, so it is in front and comes first.
  EXPECT_EQ(titles(), (QStringList{"b (2)", "a (1)"}));
  win->PushButton1()->click();
  EXPECT_EQ(win->elb()->rowCount(), 2);
  EXPECT_EQ(win->editorOf(0), b);
  EXPECT_EQ(win->elb()->item(0, 0)->checkState(), Qt::Unchecked);

  titled(QStringLiteral("c (3)"));
  win->PushButton1()->click();
  // Gathering again appends: c is now front-most, yet it goes below the rows already there.
  EXPECT_EQ(titles(), (QStringList{"b (2)", "a (1)", "c (3)"}));

  delete b;  // a closed editor keeps its row
  win->PushButton1()->click();
  EXPECT_EQ(titles(), (QStringList{"b (2)", "a (1)", "c (3)"}));
}

TEST_F(AutoSendTest, TitlesEqualButForCaseMakeOneRow) {
  open();
  titled(QStringLiteral("same (1)"));
  EditWin* front = titled(QStringLiteral("SAME (1)"));
  win->PushButton1()->click();
  ASSERT_EQ(win->elb()->rowCount(), 1);
  // Of two titles differing only in case, the front editor's supplies the row.
  EXPECT_EQ(win->editorOf(0), front);
}

TEST_F(AutoSendTest, MenuKeepsRowsUntilTheWindowCloses) {
  open();
  titled(QStringLiteral("a (1)"));
  win->PushButton1()->click();
  win->elb()->item(0, 0)->setCheckState(Qt::Checked);
  win->elb()->item(0, 1)->setText(QStringLiteral("2"));
  // Asking the port again while the window lives returns the same one, with its tick and edited
  // cell untouched.
  EXPECT_EQ(kw::gWindowPorts.AutoSendWin(), win.data());
  EXPECT_EQ(win->elb()->item(0, 0)->checkState(), Qt::Checked);
  EXPECT_EQ(win->elb()->item(0, 1)->text(), QStringLiteral("2"));
  win->close();
  // Destruction may follow close() later, so wait for the null pointer before asking for a new
  // window.
  ASSERT_TRUE(kwtest::waitUntil([&] { return win.isNull(); }));
  open();
  EXPECT_EQ(win->elb()->rowCount(), 0);
}

}  // namespace

namespace {

TEST_F(AutoSendTest, ActivationDecidesTheFrontWindow) {
  WinModule::TrackWindowOrder();
  EditWin* first = newEditor(1);
  EditWin* second = newEditor(1);
  for (EditWin* e : {first, second}) e->show();
  // Activates in the reverse of the showing order: first ends in front although it was shown
  // earliest, so showing order cannot pass for activation.
  for (EditWin* e : {second, first}) {
    QApplication::setActiveWindow(e);
    ASSERT_TRUE(QTest::qWaitForWindowActive(e));
    EXPECT_EQ(WinModule::WindowsFrontToBack().value(0), e);
  }
}

}  // namespace

#include "app/StartUp.h"
#include "platform/CaptureSinks.h"
#include "platform/MicroBitPort.h"
#include "platform/MonitorModePort.h"
#include "platform/OnlineUploadPort.h"
#include "platform/RevIdozMonitorPort.h"
#include "platform/TermSendPort.h"

namespace {

using StartUpTest = TransferTest;

TEST_F(StartUpTest, StartUpInstallsTheTransferWindows) {
  // Emptied beforehand, so the checks below can pass only if installSubsystemPorts() fills them.
  kw::gViewerPorts = {};
  kw::gWindowPorts = {};
  kw::setOnlineUploadPort(nullptr);
  kw::setRomListSink(nullptr);
  StartUp::installSubsystemPorts();
  EXPECT_TRUE(kw::gViewerPorts.DoROM);
  EXPECT_TRUE(kw::gWindowPorts.DwnWin);
  EXPECT_TRUE(kw::gWindowPorts.AutoSendWin);
  EXPECT_NE(kw::onlineUploadPort(), nullptr);
  EXPECT_NE(kw::romListSink(), nullptr);
  // A new download window once the last one has gone.
  QPointer<QWidget> first = kw::gWindowPorts.DwnWin();
  EXPECT_EQ(kw::gWindowPorts.DwnWin(), first.data());
  first->show();
  first->close();
  ASSERT_TRUE(kwtest::waitUntil([&] { return first.isNull(); }));
  QWidget* second = kw::gWindowPorts.DwnWin();
  EXPECT_NE(second, nullptr);
  delete second;
  // The rest of the start-up's ports go again, so later tests of this program start bare.
  kw::setMicroBitPort(nullptr);
  kw::setTermSendPort(nullptr);
  kw::setMonitorModePort(nullptr);
  kw::setRevIdozMonitorPort(nullptr);
}

}  // namespace
