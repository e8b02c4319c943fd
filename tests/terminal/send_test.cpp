// The terminal's write path on a fake board: keys and their line ends, Option keys, echo, ESC
// and the monitor, the paced sender and its timing, the hex field, and the UDP copy.
#include "terminal/TermTestEnv.h"

#include "platform/AppGlobals.h"
#include "prefs/PreferClass.h"
#include "platform/SequenceRunner.h"
#include "support/TestEnv.h"
#include "support/UdpGuard.h"
#include "terminal/TermCore.h"

#include <QNetworkDatagram>
#include <QUdpSocket>

using namespace termtest;

namespace {

class SendTest : public TermTest {
protected:
  StringViews views;
  std::unique_ptr<TermCore> core;
  kwtest::FakeBoard* board = nullptr;
  void SetUp() override {
    TermTest::SetUp();
    board = &addBoard();
    core = std::make_unique<TermCore>(views);
    core->EOLCodePM_Open();
    core->MakeSerialPortPopupMenu();
    core->DoConnect();
    ASSERT_TRUE(core->mConnected);
  }
  void TearDown() override {
    core.reset();
    TermTest::TearDown();
  }
  QByteArray sentAfter(int ms = 100) {
    kwtest::spin(ms);
    return board->takeReceived();
  }
};

TEST_F(SendTest, ReturnAndEnterTypeTheChosenLineEnd) {
  struct Case {
    int row;
    QByteArray wire;
  } cases[] = {{2, hex("0A")}, {0, hex("0D 0A")}, {1, hex("0D")}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    core->EOLCodePM_Change(c.row);
    EXPECT_EQ(AppModule::gRTR, QString::fromLatin1(c.wire));
    core->TermKeyDown("\r");
    core->TermKeyDown("\x03");
    EXPECT_TRUE(board->waitForCount(int(2 * c.wire.size())));
    EXPECT_EQ(sentAfter(50), c.wire + c.wire);
  }
}

TEST_F(SendTest, OptionKeysTypeCodesByKeyPosition) {
  struct Case {
    const char* name;
    bool shift;
    char position;
    QByteArray wire;
  } cases[] = {
      {"Option+1", false, '1', hex("E1")},       {"Option+0", false, '0', hex("E0")},
      {"Option+A", false, 'A', hex("EA")},       {"Option+Shift+1", true, '1', {}},
      {"Option+B", false, 0, {}},                {"Option+Return", false, 0, {}},
  };
  pref().mEchoBack = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(core->TermKeyDown(c.position ? QByteArray(1, c.position) : QByteArray("\r"), true, c.shift, c.position));
    EXPECT_EQ(sentAfter(), c.wire);
  }
  EXPECT_TRUE(views.hex.isEmpty());
  EXPECT_TRUE(views.res.isEmpty());
}

// The terminal shows a typed key's echo itself, at the end of the receive text where the board's
// output goes; the view inserts nothing where the user clicked.
TEST_F(SendTest, TheEchoOfATypedKeyGoesToTheEndOfTheReceiveText) {
  struct Case {
    const char* name;
    bool echo;
    QByteArray key;
    QString res, hex;
    QByteArray wire;
  } cases[] = {
      {"letter", true, "A", QStringLiteral("A"), QStringLiteral("41"), "A"},
      {"Return", true, "\r", QStringLiteral("\n"), QStringLiteral("0A"), "\n"},
      {"kana", true, QStringLiteral("ｱ").toUtf8(), QStringLiteral("ア"), QStringLiteral("B1"), hex("B1")},
      {"a palette's board code", true, hex("B1"), QStringLiteral("ア"), QStringLiteral("B1"), hex("B1")},
      {"echo off", false, "B", QString(), QString(), "B"},
      // Last: the keys typed after it wait until the board has taken the break.
      {"Escape shows no glyph", true, "\x1b", QString(), QStringLiteral("1B"), hex("1B")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pref().mEchoBack = c.echo;
    views.res = QStringLiteral("OK\n");
    views.hex.clear();
    EXPECT_TRUE(core->TermKeyDown(c.key));
    EXPECT_EQ(views.res, QStringLiteral("OK\n") + c.res);
    EXPECT_EQ(views.hex, c.hex);
    EXPECT_EQ(sentAfter(), c.wire);
  }
}

TEST_F(SendTest, EscapeSwitchesTheMonitorFirst) {
  QByteArray seenAtEsc = "none";
  monitor.onEsc = [&] { seenAtEsc = board->received(); };
  core->TermKeyDown("\x1b");
  EXPECT_EQ(sentAfter(), hex("1B"));
  EXPECT_EQ(monitor.escapes, 0);
  // The next key waits until the board has taken the break (here: said nothing for a while).
  ASSERT_TRUE(kwtest::waitUntil([] { return !kw::sequenceRunner().busy(); }, 3000));
  monitor.mirrors = true;
  core->TermKeyDown("\x1b");
  EXPECT_EQ(sentAfter(), hex("1B"));
  EXPECT_EQ(monitor.escapes, 1);
  EXPECT_EQ(seenAtEsc, QByteArray());
}

TEST_F(SendTest, PacedSendGoesALineOrNineBytesATick) {
  const qint64 start = board->elapsedMs();
  core->DoSend(QStringLiteral("0123456789\n\nabcdef"));
  ASSERT_TRUE(board->waitForCount(18, 3000));
  EXPECT_EQ(board->received(), QByteArray("0123456789\nabcdef\n"));
  const qint64 at[] = {board->arrivalOf(0) - start, board->arrivalOf(9) - start, board->arrivalOf(11) - start};
  // Ticks 200 ms apart, the first 200 ms after the call (a loaded machine may be late).
  EXPECT_NEAR(double(at[0]), 200, 80);
  EXPECT_NEAR(double(at[1] - at[0]), 200, 80);
  EXPECT_NEAR(double(at[2] - at[1]), 200, 80);
  EXPECT_EQ(board->arrivalOf(8), board->arrivalOf(0));
  EXPECT_EQ(services.beeps(), 0);
}

TEST_F(SendTest, PacedSendFoldsFullWidthAndANewTextReplacesTheRest) {
  core->DoSend(QStringLiteral("１０　ＰＲＩＮＴ"));
  ASSERT_TRUE(board->waitForReceived("\n", 2000));
  EXPECT_EQ(board->takeReceived(), QByteArray("10 PRINT\n"));

  // The line in flight is finished first: only what lies beyond it is replaced (nothing here).
  core->DoSend(QStringLiteral("AAAAAAAAAAAAAAAAAAAA"));
  ASSERT_TRUE(board->waitForCount(9, 2000));
  core->DoSend(QStringLiteral("B"));
  ASSERT_TRUE(board->waitForReceived("B\n", 3000));
  EXPECT_EQ(sentAfter(300), QByteArray(20, 'A') + "\nB\n");
  EXPECT_EQ(services.beeps(), 0);
}

TEST_F(SendTest, PacedSendWithNowhereToGoBeepsOnceAndStops) {
  core->DoConnect();
  ASSERT_FALSE(core->mConnected);
  services.clear();
  core->DoSend(QStringLiteral("10 PRINT 1\n20 PRINT 2\n"));
  ASSERT_TRUE(kwtest::waitUntil([&] { return !core->pacedBusy(); }, 2000));
  kwtest::spin(300);
  EXPECT_EQ(services.beeps(), 1);
  EXPECT_TRUE(core->mDataX.isEmpty());
}

// After a break nothing is typed before the board's word that it took it. A board whose last
// word was its prompt drops nothing and is not asked; one silent after a command it has not ended
// is asked with a line that stores and runs nothing, and what follows the break waits for its
// prompt, or for its break report however late; a board in the quiet mode gives no word and is
// not asked.
TEST_F(SendTest, WhatFollowsABreakWaitsForTheBoardsWord) {
  struct Case {
    const char* name;
    QByteArray before;  // typed to the board first
    QByteArray printed;  // what the board printed for it
    QByteArray word;    // what the board answers the question with; empty: it is not asked
  } cases[] = {
      {"at its prompt", "?1\n", "1\nOK\n", {}},
      {"a silent command, idle when asked", "WAIT 100\n", {}, "OK\n"},
      {"a silent program, taking the break late", "RUN\n", {}, "Break in 10\n10 WAIT 9\n"},
      {"a silent program reporting the break after the question's prompt", "RUN\n", {}, "Break\nOK\n"},
      {"in the quiet mode", "OK 2\nRUN\n", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    core->SendData(c.before, 0);
    if (!c.printed.isEmpty()) board->send(c.printed);
    ASSERT_TRUE(board->waitForReceived(c.before));
    kwtest::spin(int(TermCore::kSettleMs) + 100);  // the board falls silent
    board->takeReceived();
    core->TermKeyDown("\x1b");
    core->SendData("UART1\n", 0);
    const QByteArray asked = hex("1B 18 3A 0A");
    if (c.word.isEmpty()) {
      ASSERT_TRUE(board->waitForReceived("UART1\n", 3000));
      EXPECT_EQ(board->takeReceived(), hex("1B") + "UART1\n");
      continue;
    }
    ASSERT_TRUE(board->waitForReceived(asked, 3000));
    kwtest::spin(500);
    EXPECT_EQ(board->received(), asked);  // nothing more before the board's word
    board->send(c.word);
    ASSERT_TRUE(board->waitForReceived("UART1\n", 3000));
    EXPECT_EQ(board->takeReceived(), asked + "UART1\n");
    board->send("OK\n");  // UART1's prompt: the board at its prompt for the next case
    kwtest::spin(50);
  }
}

TEST_F(SendTest, HexFieldKeepsOnlyHexDigitsBlanksAndPrefixes) {
  struct Case {
    const char* typed;
    const char* kept;
    int beeps;
  } cases[] = {
      {"0f 4E", "0f 4E", 0}, {"4G1g#", "41", 1}, {"0x41 &h42", "0x41 &h42", 0},
      {"0X41", "0X41", 0},   {"&H41", "&H41", 0}, {"zz", "", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    services.clear();
    bool enabled = false;
    EXPECT_EQ(core->HexSndEF_TextChange(QString::fromLatin1(c.typed), &enabled), QString::fromLatin1(c.kept));
    EXPECT_EQ(core->mHexSndData, QString::fromLatin1(c.kept));
    EXPECT_EQ(enabled, *c.kept != 0);
    EXPECT_EQ(services.beeps(), c.beeps);
  }
}

TEST_F(SendTest, SendHexReadsPairsAfterEveryPrefix) {
  struct Case {
    const char* text;
    QByteArray bytes;
  } cases[] = {
      {"0f 4E", hex("0F 4E")}, {"0X41", hex("41")},   {"&H41", hex("41")},
      {"0x41&h42", hex("41 42")}, {"#41 4", hex("41 04")}, {"0D0A", hex("0D 0A")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(TermCore::hexBytes(QString::fromLatin1(c.text)), c.bytes);
  }
}

class UdpTest : public SendTest {
protected:
  kwtest::UdpGuard guard;
  QUdpSocket receiver;
  void SetUp() override {
    SendTest::SetUp();
    ASSERT_TRUE(receiver.bind(QHostAddress::LocalHost, 0));
  }
  QList<QByteArray> datagrams(int atLeast) {
    kwtest::waitUntil([&] { return receiver.hasPendingDatagrams(); }, 1000);
    QList<QByteArray> got;
    kwtest::waitUntil([&] {
      while (receiver.hasPendingDatagrams()) got << receiver.receiveDatagram().data();
      return got.size() >= atLeast;
    }, 500);
    return got;
  }
};

TEST_F(UdpTest, EveryWriteIsCopiedAsOneDatagram) {
  ASSERT_TRUE(core->udpConnect(0, QStringLiteral("127.0.0.1"), receiver.localPort()));
  EXPECT_TRUE(core->udpConnected());
  core->EOLCodePM_Change(0);
  core->DoConnect();  // the port closed: the copy still goes
  EXPECT_TRUE(core->SendData("PRINT 1\n", 0));
  EXPECT_EQ(datagrams(1), QList<QByteArray>{"PRINT 1\r\n"});
  core->udpClose();
  EXPECT_FALSE(core->udpConnected());
  EXPECT_FALSE(core->SendData("X", 0));
  EXPECT_EQ(kwtest::UdpGuard::stopped(), 0);
}

TEST_F(UdpTest, UnusableLinksAreRefused) {
  QUdpSocket holder;
  ASSERT_TRUE(holder.bind(QHostAddress::AnyIPv4, 0));
  struct Case {
    const char* name;
    quint16 local;
    QString address;
  } cases[] = {
      {"local port in use", holder.localPort(), QStringLiteral("127.0.0.1")},
      {"no address", 0, QString()},
      {"a name, not an address", 0, QStringLiteral("board.invalid")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(core->udpConnect(c.local, c.address, receiver.localPort()));
    EXPECT_FALSE(core->udpConnected());
  }
}

}  // namespace
