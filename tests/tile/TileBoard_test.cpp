// A Tovrik editor's Receive and Send through the real terminal core on a fake board on a
// pseudo-terminal: the code image the board sends fills the three views; the image the editor
// sends reaches the board raw, one byte every 10 ms.
#include "TileViewsFixture.h"

#include "editor/EditDocs.h"
#include "platform/AppGlobals.h"
#include "prefs/PreferClass.h"
#include "support/TestEnv.h"
#include "platform/WindowPorts.h"
#include "terminal/HexView.h"
#include "terminal/TermPort.h"
#include "terminal/TermWin.h"
#include "tile/TovReqWin.h"
#include "tile/TovToTov.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

using namespace tiletest;
using termtest::hex;

namespace {

// Builds a full 512-byte image from space-separated hex: the command bytes, one FF, then zeros up
// to 512. Eight command bytes, for example, are followed by the FF and 503 zeros. The commands
// must stay within 511 bytes, because longer input gets no padding and comes back longer than an
// image.
QByteArray imageBytes(const char* commands) {
  QByteArray b = hex(commands) + QByteArray(1, '\xFF');
  return b + QByteArray(512 - b.size(), '\0');
}

class TileBoardTest : public termtest::BoardTermTest {
protected:
  void SetUp() override {
    BoardTermTest::SetUp();
    pref().mEchoBack = true;
    setUpTiles();
    editor = new EditWin(3);
    new EditDocs(*editor);
  }
  // Undoes SetUp from the top down. An open receive window is rejected first, while the editor
  // that opened it still exists, and the terminal side goes last.
  void TearDown() override {
    if (TovReqWin* w = TovReqWin::current()) w->reject();
    dispose(editor);
    tearDownTiles();
    BoardTermTest::TearDown();
  }
  // Runs fn once the receive window waits (and rejects the window should a test go wrong); both
  // go with the test, so neither reaches a later test's window or the finished test's state.
  void whileWaiting(int ms, std::function<void(TovReqWin&)> fn) {
    // Must be called before the click that opens the window: that click blocks in the modal wait,
    // and only the wait's own event loop lets this timer fire. fn is copied into the timer, but
    // what it captures by reference has to outlive the wait.
    QTimer::singleShot(ms, &timers, [fn] {
      if (TovReqWin* w = TovReqWin::current()) fn(*w);
    });
    QTimer::singleShot(8000, &timers, [] {
      if (TovReqWin* w = TovReqWin::current()) w->reject();
    });
  }

  QPointer<EditWin> editor;
  QObject timers;  // the test's timers end with it
};

class TileSendTest : public TileBoardTest {
protected:
  // The virtual clock is chosen before the base SetUp runs, so it is already in force while the
  // core is being set up. The tests then move time themselves with clock->advance.
  void SetUp() override {
    virtualClock = true;
    TileBoardTest::SetUp();
  }
};

}  // namespace

TEST_F(TileBoardTest, ReceivedImageFillsTheThreeViews) {
  views.hex = QStringLiteral("0102");  // left from earlier traffic: Receive empties the views first
  QString title, label;
  whileWaiting(50, [&](TovReqWin& w) {
    // Title and label are copied while the window is up, since it is gone by the time the click
    // returns.
    title = w.windowTitle();
    label = w.Label1()->text();
    board->send(imageBytes("01 00 01 00 00 00 00 00 04 00 E8 03 00 00 00 00"));
  });
  QElapsedTimer clock;
  clock.start();
  editor->ImportBB()->click();  // the modal wait
  // Well below the 8000 ms at which whileWaiting rejects the window, so a pass means the image
  // itself ended the wait.
  EXPECT_LT(clock.elapsed(), 1500);
  EXPECT_EQ(title, QStringLiteral("Tov Request"));
  EXPECT_EQ(label, QStringLiteral("Waiting Tov Data..."));
  EXPECT_EQ(TovReqWin::current(), nullptr);
  const QString hexText = editor->QHexEF()->toPlainText();
  // Two hex digits for each of the 512 bytes.
  ASSERT_EQ(hexText.size(), 1024);
  EXPECT_TRUE(hexText.startsWith(QStringLiteral("01000100000000000400E80300000000FF00")));
  const QString one = QStringLiteral(" ") + QChar(0x181) + QStringLiteral(" ");
  const QString two = QStringLiteral(" ") + QChar(0x182) + QStringLiteral(" ");
  EXPECT_EQ(editor->QPrgEF()->toPlainText(), one + QStringLiteral("Turn on LED   :  SPELL > LED > ON\n") + two +
                                                 QStringLiteral("Wait 1 sec    :  SPELL > WAIT > 1 sec\n\n"));
  // The second command's E8 03 is low byte first: 0x03E8 is the 1000 in the WAIT line.
  EXPECT_EQ(editor->ListEF->toPlainText(), QStringLiteral("1 LED1\n2 WAIT1000,1000\n"));
}

TEST_F(TileBoardTest, AnIncompleteImageKeepsTheWindowWaiting) {
  const QString before = editor->QHexEF()->toPlainText();
  int value = -1, maximum = -1;
  bool convertShown = true;
  whileWaiting(50, [&](TovReqWin&) {
    // One byte short of an image, so the receiver has to go on waiting.
    board->send(imageBytes("01 00 01 00 00 00 00 00").left(511));
    // Started from inside the modal wait, this second timer gives the 511 bytes 700 ms to arrive
    // before the bar is read. The click on PushButton1 then ends the wait and lets the test go on.
    whileWaiting(700, [&](TovReqWin& w) {
      value = w.TovPB()->value();
      maximum = w.TovPB()->maximum();
      convertShown = w.ConvPB()->isVisibleTo(&w);
      w.PushButton1()->click();
    });
  });
  editor->ImportBB()->click();
  // The bar counts hex digits, not bytes: 511 bytes are 1022 of 1024.
  EXPECT_EQ(value, 1022);
  EXPECT_EQ(maximum, 1024);
  EXPECT_FALSE(convertShown);
  EXPECT_EQ(editor->QHexEF()->toPlainText(), before);
}

TEST_F(TileBoardTest, CancelBeforeAnyByteLeavesTheViews) {
  // Both texts are set to something recognisable, so a view that was emptied or refilled by the
  // cancelled request would show.
  editor->ListEF->setPlainText(QStringLiteral("10 LED 1\n"));
  editor->QPrgEF()->setPlainText(QStringLiteral("code"));
  const QString hexBefore = editor->QHexEF()->toPlainText();
  whileWaiting(50, [](TovReqWin& w) { w.PushButton1()->click(); });
  editor->ImportBB()->click();
  EXPECT_EQ(editor->ListEF->toPlainText(), QStringLiteral("10 LED 1\n"));
  EXPECT_EQ(editor->QPrgEF()->toPlainText(), QStringLiteral("code"));
  EXPECT_EQ(editor->QHexEF()->toPlainText(), hexBefore);
}

TEST_F(TileSendTest, TheImageGoesRawOneByteEveryTenMilliseconds) {
  AppModule::gRTR = QStringLiteral("\r\n");  // a CR LF return: line ends of text would grow
  // The program is picked for its image: it holds 0A and 0D as command bytes and 0D again as the
  // number 13. Sending it as text could change these bytes as line ends, and the comparison with
  // the expected image would fail.
  editor->ListEF->setPlainText(QStringLiteral("10 A=A+1\n20 A=A/13"));
  editor->SendBB(1)->click();
  const QByteArray expected = imageBytes("0A 00 01 00 01 00 00 00 0D 00 01 00 0D 00 00 00");
  QStringList labels{editor->SendProgST()->text()};
  EXPECT_FALSE(editor->SendBB(1)->isEnabled());
  EXPECT_TRUE(editor->ListEF->isReadOnly());
  EXPECT_TRUE(editor->SendProgBar()->isVisibleTo(editor));
  // The click has already written the first byte, so i bytes (2 * i digits) are out at the top of
  // each round. The 511 rounds bring out the rest, and the last byte leaves at 5110 ms.
  for (int i = 1; i < 512; ++i) {
    EXPECT_EQ(views.hex.size(), 2 * i);
    clock->advance(9);
    EXPECT_EQ(views.hex.size(), 2 * i);  // not before its 10 ms
    clock->advance(1);
    if (labels.last() != editor->SendProgST()->text()) labels.append(editor->SendProgST()->text());
  }
  // One more interval after the last byte, before the controls are checked for their return.
  clock->advance(10);
  // The clock is virtual but the pseudo-terminal is not, so the bytes need real time to reach the
  // board. The spin after it would let surplus bytes show up too.
  ASSERT_TRUE(board->waitForCount(512, 5000));
  kwtest::spin(50);
  EXPECT_EQ(board->received(), expected);
  EXPECT_EQ(views.hex, QString::fromLatin1(expected.toHex().toUpper()));
  EXPECT_EQ(labels.first(), QStringLiteral("0%"));
  EXPECT_EQ(labels.last(), QStringLiteral("100%"));
  // 0% to 100% with none skipped: one byte is about 0.2 percent, so each whole percent is seen at
  // some step.
  EXPECT_EQ(labels.size(), 101);
  EXPECT_FALSE(editor->SendProgBar()->isVisibleTo(editor));
  EXPECT_FALSE(editor->SendProgST()->isVisibleTo(editor));
  EXPECT_TRUE(editor->SendBB(1)->isEnabled());
  EXPECT_FALSE(editor->ListEF->isReadOnly());
}

TEST_F(TileSendTest, ProgramsTheBoardWouldMisreadAreNotSentUnasked) {
  QString tooLong;
  // 64 commands of 8 bytes fill all 512 bytes and leave no room for the closing FF; 63 would take
  // 504 + 1 = 505.
  for (int i = 1; i <= 64; ++i) tooLong += QString::number(i) + QStringLiteral(" LED 1\n");
  struct Case {
    const char* name;
    QString text;
    // Replies handed out when the editor asks. The 64-command case needs none: its one message
    // offers no way to send.
    std::deque<kw::MsgResult> answers;
    int messages;
    bool sent;
  } const cases[] = {
      {"64 commands", tooLong, {}, 1, false},
      {"IF on box A, cancelled", QStringLiteral("10 IF A>5 THEN GOTO 10\n"), {kw::MsgResult::Cancel}, 1, false},
      {"IF on box A, sent anyway", QStringLiteral("10 IF A>5 THEN GOTO 10\n"), {kw::MsgResult::Action}, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    services.clear();
    services.askAnswers = c.answers;
    board->takeReceived();
    views.hex.clear();
    editor->ListEF->setPlainText(c.text);
    editor->SendBB(1)->click();
    clock->runUntilIdle();
    if (c.sent) {
      EXPECT_TRUE(board->waitForCount(512, 5000));
    }
    // Gives bytes that should not have been sent time to arrive, so that a count of 0 means
    // something.
    kwtest::spin(50);
    EXPECT_EQ(services.messages().size(), c.messages);
    EXPECT_EQ(board->received().size(), c.sent ? 512 : 0);
    EXPECT_TRUE(editor->SendBB(1)->isEnabled());
  }
  // Messages are cleared at the start of each case, so this reads the one from the last IF case.
  EXPECT_TRUE(services.messages().first().contains(QStringLiteral("Line 10")));
}

TEST_F(TileSendTest, ClosingTheEditorStopsTheWrites) {
  editor->ListEF->setPlainText(QStringLiteral("10 LED 1\n"));
  editor->SendBB(1)->click();
  clock->advance(100);
  const qsizetype sent = views.hex.size();
  // One byte at the click and ten more in 100 ms, at two digits each.
  EXPECT_EQ(sent, 2 * 11);
  dispose(editor);
  clock->runUntilIdle();
  EXPECT_EQ(views.hex.size(), sent);
  // Nothing may stay scheduled that would still refer to the closed editor.
  EXPECT_EQ(clock->pending(), 0);
}

// A send cut short gives the editor back: Send and editing come on again, the progress goes.
TEST_F(TileSendTest, ACutSendGivesTheEditorBack) {
  struct Case {
    const char* name;
    std::function<void()> cut;
  } const cases[] = {
      {"port closed", [this] { core->DoDisconnect(); }},
      {"cable pulled", [this] {
         // The core learns of the pulled cable through real events, so the link has to be seen
         // down before the virtual clock runs on.
         board->unplug();
         ASSERT_TRUE(kwtest::waitUntil([&] { return !core->mConnected; }, 5000));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The case before left the link down. A board that is no longer open is replaced, and the port
    // list is rebuilt before connecting so that it holds the board's port.
    if (!core->mConnected) {
      if (!board->isOpen()) board = &addBoard();
      core->MakeSerialPortPopupMenu();
      core->DoConnect();
      ASSERT_TRUE(core->mConnected);
    }
    editor->ListEF->setPlainText(QStringLiteral("10 LED 1\n"));
    editor->SendBB(1)->click();
    clock->advance(100);
    // Makes sure the send is really under way; otherwise the checks after the cut would pass
    // without testing anything.
    ASSERT_FALSE(editor->SendBB(1)->isEnabled());
    c.cut();
    clock->runUntilIdle();
    EXPECT_TRUE(editor->SendBB(1)->isEnabled());
    EXPECT_FALSE(editor->ListEF->isReadOnly());
    EXPECT_FALSE(editor->SendProgBar()->isVisibleTo(editor));
    EXPECT_FALSE(editor->SendProgST()->isVisibleTo(editor));
  }
}

namespace {

// The real terminal window on a fake board.
class TileTermWinTest : public termtest::TermTest {
protected:
  // The board is added before the window is created, so its port is there to be listed when
  // ConnectPB is clicked. The editor comes last, once the link is up.
  void SetUp() override {
    TermTest::SetUp();
    pref().mEchoBack = true;
    board = &addBoard();
    terminal::installPort();
    w = TermWin::instance();
    w->ConnectPB->click();
    ASSERT_TRUE(w->core().mConnected);
    setUpTiles();
    editor = new EditWin(3);
    new EditDocs(*editor);
  }
  void TearDown() override {
    if (TovReqWin* r = TovReqWin::current()) r->reject();
    // The editor goes before the terminal window it sends through, and the shared send port and
    // window ports are reset only after both are gone.
    dispose(editor);
    tearDownTiles();
    delete TermWin::existing();
    kw::setTermSendPort(nullptr);
    kw::gWindowPorts = {};
    TermTest::TearDown();
  }
  TermWin* w = nullptr;
  kwtest::FakeBoard* board = nullptr;
  QPointer<EditWin> editor;
  QObject timers;  // the test's timers end with it
};

}  // namespace

TEST_F(TileTermWinTest, TheWindowsHexViewFeedsTheReceiverAndShowsTheSentImage) {
  // Leftover digits in the window's hex view: if Receive did not empty it first, they would stand
  // ahead of the image and spoil the result.
  w->HexEF->setPlainText(QStringLiteral("AB"));
  QTimer::singleShot(50, &timers, [this] { board->send(imageBytes("13 00 41 00 00 00 00 00")); });
  QTimer::singleShot(8000, &timers, [] {
    if (TovReqWin* r = TovReqWin::current()) r->reject();
  });
  editor->ImportBB()->click();
  EXPECT_TRUE(editor->QHexEF()->toPlainText().startsWith(QStringLiteral("1300410000000000FF00")));
  EXPECT_EQ(editor->ListEF->toPlainText(), QStringLiteral("1 ?\"A\"\n"));

  // Clears both the view and the board's record of the first half, so the comparisons at the end
  // see the sent image alone.
  w->ClearBB_Action();
  board->takeReceived();
  editor->ListEF->setPlainText(QStringLiteral("10 A=A+1\n"));
  editor->SendBB(1)->click();
  // No virtual clock here: 511 gaps of 10 ms take over 5 seconds of real time, hence the longer
  // limit.
  ASSERT_TRUE(board->waitForCount(512, 10000));
  kwtest::spin(100);
  EXPECT_EQ(board->received(), imageBytes("0A 00 01 00 01 00 00 00"));
  EXPECT_EQ(w->HexEF->toPlainText(), QString::fromLatin1(imageBytes("0A 00 01 00 01 00 00 00").toHex().toUpper()));
}
