// The terminal's serial connection on fake boards: the port list and its history, the baud row,
// the line settings that reach the board, refusals, and a board that goes away.
#include "terminal/TermTestEnv.h"

#include "platform/SerialLink.h"
#include "prefs/PreferClass.h"
#include "support/TestEnv.h"
#include "terminal/TermCore.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSerialPort>
#include <QStandardPaths>

using namespace termtest;

namespace {

// Each test works against fake port names or fake boards, with settings planted through pref(). A
// fresh TermCore is built on the shared views, so it starts from the preferences of that case. The
// tests fill the port list and baud row first and connect afterwards, because DoConnect without an
// argument works from those selections. Results are read at both ends: the core's own state, and
// the line settings the board sees. Beeps and connectedChanged calls are counted as well, so a
// repeated or absent signal fails a test.
class LinkTest : public TermTest {
protected:
  StringViews views;
};

// History order decides, not list order: with B then C remembered the row is 1, where a search
// that let the last match win would give 2. If no remembered name is listed, row 0 is taken.
TEST_F(LinkTest, PortListSelectsTheFirstRememberedPortThatIsListed) {
  struct Case {
    const char* name;
    QStringList history;
    int row;
  } cases[] = {
      {"B then C remembered", {"B", "C"}, 1},
      {"A first stops the search", {"A", "C"}, 0},
      {"nothing listed remembered", {"X", "Y"}, 0},
      {"empty history", {}, 0},
  };
  listedNames = {"A", "B", "C"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Emptying every slot first keeps names from the previous case out of the slots this case does
    // not fill.
    pref().mPortName = {};
    for (int i = 0; i < c.history.size(); ++i) pref().mPortName[size_t(i)] = c.history[i];
    TermCore core(views);
    core.MakeSerialPortPopupMenu();
    EXPECT_EQ(core.portRows(), listedNames);
    EXPECT_EQ(core.portIndex(), c.row);
  }
  // With no ports there is no row to fall back on, so the index is -1 rather than 0.
  listedNames = {};
  TermCore none(views);
  none.MakeSerialPortPopupMenu();
  EXPECT_EQ(none.portIndex(), -1);
}

TEST_F(LinkTest, HistoryPutsTheNewPortFirstAndIsWritten) {
  TermCore core(views);
  pref().mPortName = {"A", "B", "C", "D", "E", "F"};
  core.MemoPortInfo(QStringLiteral("X"));
  EXPECT_EQ(pref().mPortName, (PreferClass::Strings<6>{"X", "A", "B", "C", "D", "E"}));
  // An older entry of the same name is not removed: A goes in front, the A already in slot 2 moves
  // to slot 3, and E drops off the end.
  core.MemoPortInfo(QStringLiteral("A"));
  EXPECT_EQ(pref().mPortName, (PreferClass::Strings<6>{"A", "X", "A", "B", "C", "D"}));
  // A name that is already first shifts nothing; another shift would have put A in slot 1 instead
  // of X.
  core.MemoPortInfo(QStringLiteral("A"));
  EXPECT_EQ(pref().mPortName[1], QStringLiteral("X"));

  // The test never asks for a save, so finding the names on disk shows that MemoPortInfo writes
  // them itself.
  QFile file(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
             QStringLiteral("/Pellion Utilities/Kiltwick/kwk.txt"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray stored = file.readAll();
  EXPECT_TRUE(stored.contains("PortName0=A")) << stored.left(200).constData();
  EXPECT_TRUE(stored.contains("PortName1=X"));
}

TEST_F(LinkTest, StoredBaudRateSelectsItsRow) {
  struct Case {
    const char* stored;
    // A rate without a row of its own, such as 12345, selects row 10, which is 115200.
    int row;
  } cases[] = {{"57600", 8}, {"12345", 10}, {"921600", 13}, {"", 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    pref().mLastBaudRate = QString::fromLatin1(c.stored);
    TermCore core(views);
    core.BaudPM_Open();
    EXPECT_EQ(core.baudRow(), c.row);
  }
}

TEST_F(LinkTest, ConnectOpensTheListedPortWithTheStoredSettings) {
  kwtest::FakeBoard& board = addBoard();
  TermCore core(views);
  QList<bool> pictures;
  core.hooks.connectedChanged = [&](bool on) { pictures << on; };
  core.MakeSerialPortPopupMenu();
  core.BaudPM_Open();
  core.DoConnect();
  ASSERT_TRUE(core.mConnected);
  EXPECT_EQ(pictures, QList<bool>{true});
  const kw::SerialSettings open = core.MySerial().settings();
  EXPECT_EQ(open.baud, 115200);
  EXPECT_EQ(open.dataBits, 3);
  EXPECT_EQ(open.parity, 0);
  // The stop setting is a code, not a count: 0 reaches the board as a single stop bit.
  EXPECT_EQ(open.stopBits, 0);
  EXPECT_FALSE(open.xon);
  EXPECT_FALSE(open.cts);
  EXPECT_EQ(board.line().speed, 115200u);
  EXPECT_FALSE(board.line().twoStopBits);
  // A successful connection records its port and rate in the preferences.
  EXPECT_EQ(pref().mPortName[0], board.portName());
  EXPECT_EQ(pref().mLastBaudRate, QStringLiteral("115200"));
  EXPECT_EQ(services.beeps(), 0);

  // DoConnect toggles, so a second call on an open link closes it. The hook then reports false
  // twice, so its listeners must accept a repeated state.
  core.DoConnect();
  EXPECT_FALSE(core.mConnected);
  EXPECT_FALSE(core.MySerial().isOpen());
  EXPECT_EQ(pictures, (QList<bool>{true, false, false}));
}

TEST_F(LinkTest, SpeedAndStopBitsReachTheLine) {
  struct Case {
    int baudRow;
    // Codes 1 and 2 both put two stop bits on the line.
    qint64 stopCode;
    quint32 speed;
    bool twoStop;
  } cases[] = {{13, 0, 921600, false}, {9, 0, 76800, false}, {10, 1, 115200, true}, {3, 2, 9600, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    kwtest::FakeBoard& board = addBoard();
    pref().mSerialStop = c.stopCode;
    TermCore core(views);
    core.setBaudRow(c.baudRow);
    ASSERT_TRUE(core.RbPortOpen(board.portName()));
    EXPECT_EQ(board.line().speed, c.speed);
    EXPECT_EQ(board.line().twoStopBits, c.twoStop);
  }
}

TEST_F(LinkTest, RefusedConnectionsBeepOnceAndStayDisconnected) {
  kwtest::FakeBoard& board = addBoard();
  // QSerialPort opens a port exclusively, so this holder must stay open throughout for the last
  // case to be refused.
  QSerialPort holder(board.portName());
  ASSERT_TRUE(holder.open(QIODevice::ReadWrite));

  struct Case {
    const char* name;
    bool none;
    QString port;
  } cases[] = {
      {"no port at all", true, {}},
      {"port not listed", false, QStringLiteral("/dev/nothing-here")},
      {"port held elsewhere", false, board.portName()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    listNone = c.none;
    services.clear();
    TermCore core(views);
    QList<bool> pictures;
    core.hooks.connectedChanged = [&](bool on) { pictures << on; };
    core.MakeSerialPortPopupMenu();
    core.DoConnect(c.port);
    EXPECT_FALSE(core.mConnected);
    EXPECT_EQ(services.beeps(), 1);
    // A refused attempt still reports false once, although the link was never up.
    EXPECT_EQ(pictures, QList<bool>{false});
  }
}

TEST_F(LinkTest, UnpluggedBoardClosesTheLinkOnceAndEndsThePacedSend) {
  kwtest::FakeBoard& board = addBoard();
  TermCore core(views);
  QList<bool> pictures;
  core.hooks.connectedChanged = [&](bool on) { pictures << on; };
  core.MakeSerialPortPopupMenu();
  core.DoConnect();
  ASSERT_TRUE(core.mConnected);
  // Several lines are sent so that text is still waiting when the board goes; the wait below makes
  // sure the send has begun.
  core.DoSend(QStringLiteral("10 PRINT 1\n20 PRINT 2\n30 PRINT 3\n40 GOTO 10"));
  ASSERT_TRUE(board.waitForReceived("10 PRINT"));
  QElapsedTimer clock;
  clock.start();
  board.unplug();
  // The wait allows more than the 500 ms limit checked next, so a slow close fails on its time and
  // not as a missing one.
  ASSERT_TRUE(kwtest::waitUntil([&] { return !core.mConnected; }, 2000));
  EXPECT_LT(clock.elapsed(), 500);
  EXPECT_EQ(services.beeps(), 1);
  EXPECT_FALSE(core.pacedBusy());
  EXPECT_TRUE(core.mDataX.isEmpty());
  // The extra time lets a late port error or leftover paced tick show itself as a second beep or
  // another false.
  kwtest::spin(300);
  EXPECT_EQ(services.beeps(), 1);
  EXPECT_EQ(pictures, (QList<bool>{true, false}));
  EXPECT_FALSE(core.MySerial().isOpen());
}

}  // namespace
