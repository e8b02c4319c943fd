// The web emulator window's board transfers through the real terminal on a fake board, its steps
// on the virtual clock, the page behind a recording bridge; and the import through a recording
// terminal port.
#include "WebEmuFixture.h"
#include "terminal/TermTestEnv.h"

#include "controls/TxBBB.h"
#include "formats/RAZarLink.h"
#include "platform/MenuPort.h"
#include "prefs/PreferClass.h"
#include "webemu/ClockTimer.h"
#include "webemu/RAZarWin.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QToolButton>

namespace {

using termtest::hex;

const QString B0 = QStringLiteral("http://127.0.0.1:9/app/Orvane");
const QString B1 = QStringLiteral("http://127.0.0.1:9/web");

class WebBoardTest : public termtest::BoardTermTest {
protected:
  void SetUp() override {
    virtualClock = true;
    BoardTermTest::SetUp();
    core->EOLCodePM_Change(0);  // CR LF
    mOld0 = OVFDModule::Settings::kRAZarAddress0;
    mOld1 = OVFDModule::Settings::kRAZarAddress1;
    OVFDModule::Settings::setRAZarAddresses(B0, B1);
    window = new RAZarWin;
    window->mRAZarURL = B0;
    bridge = static_cast<webtest::RecordingBridge*>(window->bridge());
  }
  void TearDown() override {
    delete window.data();
    OVFDModule::Settings::setRAZarAddresses(mOld0, mOld1);
    BoardTermTest::TearDown();
  }
  // What the board received within a short real wait (the pty's delivery).
  QByteArray arrived(int ms = 40) {
    webtest::spin(ms);
    return board->takeReceived();
  }
  // Presses "to board" with the page's address becoming address after the reload, and moves
  // the clock to the read.
  void sendFrom(const QString& address) {
    window->SendBB()->click();
    EXPECT_FALSE(window->SendBB()->isEnabled());
    EXPECT_TRUE(window->SendProgBar()->isVisible() || !window->isVisible());
    bridge->complete(address);
    clock->advance(800);
  }

  webtest::BridgeRecorder recorder{false};
  QPointer<RAZarWin> window;
  webtest::RecordingBridge* bridge = nullptr;
  QString mOld0, mOld1;
};

TEST_F(WebBoardTest, ToBoardTypesThePreambleAndTheProgramAtItsPace) {
  sendFrom(B0 + "/#10%20PRINT%201");
  // The read: ESC DC4 at once, NEW 20 ms later, the chunks one pace apart after 20 ms more.
  const struct {
    qint64 step;
    QByteArray wire;
  } steps[] = {
      {0, hex("1B 14")},   {19, {}}, {1, hex("4E 45 57 0D 0A")},
      {19, {}},            {1, {}},  {199, {}},
      {1, hex("31 30 20 50 52 49 4E 54 20")},
      {199, {}},           {1, hex("31 0D 0A")},
  };
  qint64 at = 0;
  for (const auto& s : steps) {
    at += s.step;
    SCOPED_TRACE(at);
    clock->advance(s.step);
    EXPECT_EQ(arrived(), s.wire);
    if (at == 240) {
      EXPECT_EQ(window->SendProgST()->text(), QStringLiteral("82%"));
      EXPECT_EQ(window->SendProgBar()->maximum(), 11);
    }
  }
  EXPECT_TRUE(window->SendBB()->isEnabled());
  EXPECT_TRUE(window->SendProgBar()->isHidden());
  EXPECT_TRUE(window->SendProgST()->isHidden());
  EXPECT_EQ(services.messages(), QStringList());
}

TEST_F(WebBoardTest, EmptyLinesGoAndTheEchoShowsBoardForms) {
  pref().mEchoBack = true;
  sendFrom(B0 + "/#10%20A%0A%0A20%20B");
  ASSERT_TRUE(clock->runUntilIdle(10000));
  EXPECT_EQ(arrived(), QByteArray("\x1b\x14NEW\r\n10 A\r\n20 B\r\n"));
  // The echo of the chunk "A B" LF shape: board forms, spaces plain, the return sequence.
  EXPECT_TRUE(views.res.contains(QStringLiteral("\u0131\u0130 \u0141\r\n"))) << views.res.toStdString();
}

TEST_F(WebBoardTest, NothingGoesOutWithoutAProgramOrAConnection) {
  // No program: a message, and no NEW wipes the board.
  sendFrom(B0 + "/#");
  clock->runUntilIdle(10000);
  EXPECT_EQ(arrived(), QByteArray());
  EXPECT_EQ(services.messages().size(), 1);
  EXPECT_TRUE(window->SendBB()->isEnabled());

}

TEST_F(WebBoardTest, TheReadWaitsForTheReloadedPage) {
  window->SendBB()->click();
  clock->advance(800);
  clock->advance(1000);
  EXPECT_EQ(arrived(), QByteArray());  // the reload has not completed: nothing read yet
  bridge->complete(B0 + "/#10%20PRINT%201");
  EXPECT_EQ(arrived(), hex("1B 14"));
  clock->runUntilIdle(10000);
  EXPECT_EQ(arrived(), QByteArray("NEW\r\n10 PRINT 1\r\n"));

  // None within five seconds of the reload: a message, nothing sent.
  window->SendBB()->click();
  clock->advance(5000);
  EXPECT_EQ(services.messages(), QStringList{RAZarWin::reloadTimeoutMessage()});
  clock->runUntilIdle(10000);
  EXPECT_EQ(arrived(), QByteArray());
  EXPECT_TRUE(window->SendBB()->isEnabled());
}

// ---- Import through a recording terminal -------------------------------------------------------

class RecordingTerminal final : public kw::TermSendPort {
public:
  RecordingTerminal() { mPrevious = kw::setTermSendPort(this); }
  ~RecordingTerminal() override { kw::setTermSendPort(mPrevious); }
  QWidget* TermWin() override { return nullptr; }
  bool mConnected() const override { return connected; }
  void DoConnect(const QString&) override { ++connects; }
  bool mTermMonitor() const override { return false; }
  bool TermKeyDown(const QString&) override { return true; }
  bool TermKeyDown(const QByteArray&) override { return true; }
  bool SendData(const QByteArray& bytes, int) override {
    wire += bytes;
    return true;
  }
  bool DoSendHex(const QByteArray& b, bool) override { return SendData(b, 0); }
  bool DoSendHexAsc(const QByteArray& b, const QString&, bool) override { return SendData(b, 0); }
  void DoSendPlain(const QByteArray& b) override { wire += b; }
  void DoSend(const QString&) override {}
  void DoAcquireList(const QString& number, QObject* target) override {
    numbers << number;
    sink = dynamic_cast<kw::BoardListingSink*>(target);
  }
  bool connected = true;
  int connects = 0;
  QByteArray wire;
  QStringList numbers;
  kw::BoardListingSink* sink = nullptr;

private:
  kw::TermSendPort* mPrevious = nullptr;
};

class WebImportTest : public ::testing::Test {
protected:
  void SetUp() override {
    mOld0 = OVFDModule::Settings::kRAZarAddress0;
    mOld1 = OVFDModule::Settings::kRAZarAddress1;
    OVFDModule::Settings::setRAZarAddresses(B0, B1);
    window = new RAZarWin;
    window->mRAZarURL = B0;
    bridge = static_cast<webtest::RecordingBridge*>(window->bridge());
  }
  void TearDown() override {
    delete window.data();
    OVFDModule::Settings::setRAZarAddresses(mOld0, mOld1);
  }
  kwtest::FakePlatformServices services;
  kwtest::VirtualClock clock;
  RecordingTerminal terminal;
  webtest::BridgeRecorder recorder{false};
  QPointer<RAZarWin> window;
  webtest::RecordingBridge* bridge = nullptr;
  QString mOld0, mOld1;
};

TEST_F(WebImportTest, AConfirmedImportAsksTheTerminalAndTheListingOpensInThePage) {
  window->AcquirePU()->setCurrentText(QStringLiteral("105"));
  services.askAnswers.push_back(kw::MsgResult::Action);
  window->ImportBB()->click();
  ASSERT_EQ(services.calls.size(), 1);
  EXPECT_EQ(services.calls[0].messageSpec.text, QStringLiteral("Do you want to import the list number 105 from Orvane ?"));
  EXPECT_EQ(services.calls[0].messageSpec.icon, kw::MsgIcon::Stop);
  EXPECT_EQ(terminal.numbers, QStringList{QStringLiteral("105")});
  ASSERT_NE(terminal.sink, nullptr);

  terminal.sink->SetBoardData(QStringLiteral("10 PRINT 1\n20 GOTO 10"));
  const QString link = B0 + "/#10%20PRINT%201%0A20%20GOTO%2010";
  EXPECT_EQ(bridge->loads, (QStringList{link, link}));
  EXPECT_EQ(window->mRAZarPrg, link);
  EXPECT_TRUE(window->isVisible());

  // On base 1 the listing comes on base 1.
  window->mRAZarURL = B1;
  terminal.sink->SetBoardData(QStringLiteral("10 END"));
  EXPECT_EQ(window->mRAZarPrg, B1 + "/#10%20END");
}

TEST_F(WebImportTest, CancelOrNoConnectionAsksNothingOfTheBoard) {
  window->ImportBB()->click();  // no answer queued: Cancel
  EXPECT_TRUE(terminal.numbers.isEmpty());

  terminal.connected = false;
  services.clear();
  window->ImportBB()->click();
  EXPECT_EQ(terminal.connects, 1);
  clock.advance(1000);
  EXPECT_EQ(services.beeps(), 1);
  EXPECT_EQ(services.messages(), QStringList{QStringLiteral("Not connected...")});
  EXPECT_TRUE(terminal.numbers.isEmpty());
}

TEST_F(WebImportTest, ToBoardWithoutAConnectionTypesNothing) {
  terminal.connected = false;
  window->SendBB()->click();
  bridge->complete(B0 + "/#10%20PRINT%201");
  clock.advance(800);
  EXPECT_EQ(terminal.connects, 1);
  ASSERT_TRUE(clock.runUntilIdle(10000));
  EXPECT_TRUE(terminal.wire.isEmpty());
  EXPECT_EQ(services.beeps(), 1);
  EXPECT_EQ(services.messages(), QStringList{QStringLiteral("Not connected...")});
  EXPECT_TRUE(window->SendBB()->isEnabled());
}

}  // namespace
