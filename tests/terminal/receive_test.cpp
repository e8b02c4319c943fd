// The terminal's receive dispatch: line ends, the screen-clear pair, board codes, the views'
// limits, capture-only mode, the view switch and the monitor hand-off, on a fake board too.
#include "terminal/TermTestEnv.h"

#include "support/TestEnv.h"
#include "terminal/TermCore.h"

#include <QRandomGenerator>

using namespace termtest;

namespace {

class ReceiveTest : public TermTest {
protected:
  StringViews views;
  TermCore core{views};
  QList<QByteArray>& drawn = monitor.drawn;
  void SetUp() override {
    TermTest::SetUp();
    monitor.mirrors = true;
  }
};

TEST_F(ReceiveTest, ChunksShowAsBoardTextAndHex) {
  struct Case {
    const char* name;
    QList<QByteArray> chunks;
    QString res;
    QString hexDigits;
    QList<QByteArray> monitor;  // as received: the monitor reads line ends as the board does
  } cases[] = {
      {"CR LF is one line end", {"OK\r\n"}, QStringLiteral("OK\n"), QStringLiteral("4F4B0D0A"), {"OK\r\n"}},
      {"screen clear pair hidden", {QByteArray("A\x13\x0C" "B")}, QStringLiteral("AB"),
       QStringLiteral("41130C42"), {QByteArray("A\x13\x0C" "B")}},
      {"board code A1", {QByteArray("\xA1")}, QString(QChar(0x01A1)), QStringLiteral("A1"), {QByteArray("\xA1")}},
      {"CR LF split over two reads", {"OK\r", "\nNG\n"}, QStringLiteral("OK\nNG\n"),
       QStringLiteral("4F4B0D0A4E470A"), {"OK\r", "\nNG\n"}},
      {"lone CR and LF", {"A\rB\nC"}, QStringLiteral("A\nB\nC"), QStringLiteral("410D420A43"), {"A\rB\nC"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    core.ClearBB_Action();
    drawn.clear();
    for (const QByteArray& chunk : c.chunks) core.SetReceiveData(chunk, 0);
    EXPECT_EQ(views.res, c.res);
    EXPECT_EQ(views.hex, c.hexDigits);
    EXPECT_EQ(drawn, c.monitor);
  }
}

// A listing shows the same however the reads split it: a control code inside a string or after
// REM keeps its board glyph when the string (or the word REM) began in an earlier read.
TEST_F(ReceiveTest, WhereReadsSplitChangesNothingShown) {
  const QByteArray listing =
      QByteArrayLiteral("10 ?\"A\x01" "B\":' C\x02\n20 REM \x03\n30 X=1\x04\n40 ?\"\x05\"\x06\n");
  core.SetReceiveData(listing, 0);
  const QString whole = views.res;
  ASSERT_TRUE(whole.contains(QChar(0x101)));
  for (qsizetype cut = 1; cut < listing.size(); ++cut) {
    SCOPED_TRACE(cut);
    core.ClearBB_Action();
    core.SetReceiveData(listing.left(cut), 0);
    core.SetReceiveData(listing.mid(cut), 0);
    EXPECT_EQ(views.res, whole);
  }
  core.ClearBB_Action();
  for (const char byte : listing) core.SetReceiveData(QByteArray(1, byte), 0);
  EXPECT_EQ(views.res, whole);
}

// The board's screen-clear and cursor pairs show nothing, wherever the reads cut them.
TEST_F(ReceiveTest, ControlPairsShowNothingWhereverTheReadsCutThem) {
  struct Case {
    const char* name;
    QByteArray stream;
    QString shown;
  } const cases[] = {
      {"LIST ending in a screen clear", "LIST\r\n10 REM\x13\x0c" "OK\r\n", QStringLiteral("LIST\n10 REMOK\n")},
      {"screen clear first", "\x13\x0c" "OK\n", QStringLiteral("OK\n")},
      {"cursor pair", "A\x15\x1e" "B\n", QStringLiteral("AB\n")},
      {"pair around a pair", "A\x13\x15\x1e\x0c" "B\n", QStringLiteral("AB\n")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString hexDigits = QString::fromLatin1(c.stream.toHex().toUpper());
    for (qsizetype cut = 0; cut <= c.stream.size(); ++cut) {
      SCOPED_TRACE(cut);
      core.ClearBB_Action();
      core.SetReceiveData(c.stream.left(cut), 0);
      core.SetReceiveData(c.stream.mid(cut), 0);
      EXPECT_EQ(views.res, c.shown);
      EXPECT_EQ(views.hex, hexDigits);  // the hex view shows every byte as it came
    }
    core.ClearBB_Action();
    for (const char byte : c.stream) core.SetReceiveData(QByteArray(1, byte), 0);
    EXPECT_EQ(views.res, c.shown);
  }
}

TEST_F(ReceiveTest, ViewsKeepTheirTailOnceOverTheLimit) {
  views.res = QString(20001, QLatin1Char('a'));
  views.res[20000 - 10000 + 1] = QLatin1Char('b');  // the first character kept
  views.hex = QString(40001, QLatin1Char('0'));
  core.SetReceiveData("X", 0);
  EXPECT_EQ(views.res.size(), 10001);
  EXPECT_EQ(views.res.front(), QLatin1Char('b'));
  EXPECT_EQ(views.res.back(), QLatin1Char('X'));
  EXPECT_EQ(views.hex.size(), 20002);

  views.res = QString(20000, QLatin1Char('a'));
  views.hex = QString(40000, QLatin1Char('0'));
  core.SetReceiveData("X", 0);
  EXPECT_EQ(views.res.size(), 20001);
  EXPECT_EQ(views.hex.size(), 40002);
}

TEST_F(ReceiveTest, SwitchesDecideWhoSeesAChunk) {
  core.mTermTreat = false;
  core.SetReceiveData("OK\r\n", 0);
  EXPECT_TRUE(views.res.isEmpty());
  EXPECT_TRUE(views.hex.isEmpty());
  EXPECT_EQ(drawn, QList<QByteArray>{"OK\r\n"});

  core.mTermTreat = true;
  core.mRecOnly = true;
  drawn.clear();
  core.SetReceiveData("OK\r\n", 0);
  EXPECT_EQ(core.mRec, QByteArray("OK\r\n"));
  EXPECT_TRUE(views.res.isEmpty());
  EXPECT_TRUE(drawn.isEmpty());

  // The local app's output with the link on is shown, but the board draws its own screen.
  core.mRecOnly = false;
  core.mAppLink = true;
  core.SetReceiveData("1\n", 2);
  EXPECT_EQ(views.res, QStringLiteral("1\n"));
  EXPECT_TRUE(drawn.isEmpty());
  core.mAppLink = false;
  core.SetReceiveData("2\n", 2);
  EXPECT_EQ(drawn, QList<QByteArray>{"2\n"});
}

TEST_F(ReceiveTest, AnyBytesInAnyChunksKeepTheHexWholeAndTheViewsBounded) {
  QRandomGenerator random(17);
  QByteArray all;
  for (int i = 0; i < 3000; ++i) {
    QByteArray chunk(random.bounded(1, 64), Qt::Uninitialized);
    for (char& b : chunk) b = char(random.bounded(256));
    all += chunk;
    core.SetReceiveData(chunk, random.bounded(3));
    ASSERT_LE(views.res.size(), TermCore::kResLimit + 64 * 2);
    ASSERT_LE(views.hex.size(), TermCore::kHexLimit + 64 * 2);
  }
  EXPECT_TRUE(all.toHex().toUpper().endsWith(views.hex.toLatin1()));
}

TEST_F(ReceiveTest, BoardBytesArriveThroughThePort) {
  kwtest::FakeBoard& board = addBoard();
  core.MakeSerialPortPopupMenu();
  core.DoConnect();
  ASSERT_TRUE(core.mConnected);
  board.send("10 PRINT \"\xB1\"\r\nOK\r\n");
  ASSERT_TRUE(kwtest::waitUntil([&] { return views.res.endsWith(QStringLiteral("OK\n")); }));
  EXPECT_EQ(views.res, QStringLiteral("10 PRINT \"") + QChar(0x1B1) + QStringLiteral("\"\nOK\n"));
}

}  // namespace
