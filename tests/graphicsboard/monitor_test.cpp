// The RevIdoz monitor on the real terminal and a fake board on a pseudo-terminal: opening from
// the terminal's " PC" button, lines the board prints drawn on the canvas, the lamps, ESC, RUN,
// Reset, typed keys, and the faults of the old feeder (lines split over blocks, packets holding
// line-end bytes, a line lacking its argument).
#include "controls/TxBBB.h"
#include "graphicsboard/GbFixtures.h"
#include "graphicsboard/PanMonWin.h"
#include "graphicsboard/RevIdozFeed.h"
#include "graphicsboard/RevIdozMonitorLink.h"
#include "platform/RevIdozMonitorPort.h"
#include "support/ScreenshotRun.h"
#include "support/TestEnv.h"
#include "support/VirtualClock.h"
#include "terminal/TermPort.h"
#include "terminal/TermTestEnv.h"
#include "terminal/TermWin.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <functional>
#include <set>
#include <thread>

namespace {

using gbtest::allOf;
using gbtest::hex;

// The lines a feed carries out go to lines, in order.
void recordLines(RevIdozFeed& feed, QList<QByteArray>& lines) {
  feed.execute = [&lines](const QByteArray& line) {
    lines << line;
    return revidozforms::Status::Done;
  };
}

class MonitorTest : public termtest::TermTest {
protected:
  void SetUp() override {
    termtest::TermTest::SetUp();
    revidozmodule::resetForTest();
    revidozmodule::setSheetSources({}, {});
    terminal::installPort();
    graphicsboard::installMonitorLink();
  }
  void TearDown() override {
    delete PanMonWin::existing();
    graphicsboard::monitorFeed().clear();
    delete TermWin::existing();
    kw::setRevIdozMonitorPort(nullptr);
    kw::setTermSendPort(nullptr);
    revidozmodule::resetForTest();
    termtest::TermTest::TearDown();
  }

  // The terminal connected to a new fake board, the monitor opened from " PC".
  PanMonWin& openOnBoard() {
    board = &addBoard();
    TermWin& term = *TermWin::instance();
    term.core().MakeSerialPortPopupMenu();
    term.core().DoConnect();
    EXPECT_TRUE(term.core().mConnected);
    EXPECT_TRUE(term.PanMonBB->isEnabled());
    term.PanMonBB->click();
    PanMonWin* w = PanMonWin::existing();
    EXPECT_NE(w, nullptr);
    return *w;
  }

  static QImage canvas(PanMonWin& w) { return w.pcv->grab().toImage().convertToFormat(QImage::Format_RGB32); }
  static bool canvasIs(PanMonWin& w, QColor c) { return allOf(canvas(w), c); }

  kwtest::FakeBoard* board = nullptr;
};

TEST_F(MonitorTest, PcButtonOpensOneMonitor) {
  PanMonWin& w = openOnBoard();
  EXPECT_EQ(w.windowTitle(), QStringLiteral("RevIdoz"));
  EXPECT_EQ(w.size(), QSize(500, 315));
  EXPECT_EQ(w.pcv->geometry(), QRect(11, 35, 480, 270));
  EXPECT_EQ(w.pcv->focusPolicy(), Qt::NoFocus);
  EXPECT_TRUE(kw::termSendPort()->mPanMonitor());
  EXPECT_TRUE(revidozmodule::gPcInited);
  TermWin::existing()->PanMonBB->click();
  EXPECT_EQ(PanMonWin::existing(), &w);
  const QWidgetList tops = QApplication::topLevelWidgets();
  EXPECT_EQ(std::count_if(tops.begin(), tops.end(),
                          [](QWidget* t) { return t->windowTitle() == QStringLiteral("RevIdoz"); }),
            1);
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(w.OutOval[std::size_t(i)]->geometry(), QRect(316 - 20 * i, 10, 14, 14));
    EXPECT_EQ(w.OutOval[std::size_t(i)]->fill(), QColor(Qt::white));
  }
  w.close();
  QApplication::processEvents();
  EXPECT_FALSE(kw::termSendPort()->mPanMonitor());
  EXPECT_TRUE(services.messages().isEmpty());

  // A screenshot for a person to look at.
  PanMonWin& again = *PanMonWin::instance();
  again.pcv->Execute("PC OUT 05");
  kwtest::lookAt(&again, QStringLiteral("revidoz-monitor.png"));
}

TEST_F(MonitorTest, BoardLinesDrawAndLightLamps) {
  PanMonWin& w = openOnBoard();
  board->send("PC CLEAR 02\r\nPC OUT 05\r\n");
  ASSERT_TRUE(kwtest::waitUntil([&] { return w.OutOval[0]->fill() != QColor(Qt::white); }));
  EXPECT_TRUE(canvasIs(w, QColor(227, 27, 41)));
  for (int i = 0; i < 8; ++i) {
    const QColor expected = i == 0 ? QColor(255, 0, 0) : i == 2 ? QColor(128, 255, 0) : QColor(Qt::white);
    EXPECT_EQ(w.OutOval[std::size_t(i)]->fill(), expected) << i;
  }
  // The lamp is painted in its colour.
  EXPECT_EQ(w.OutOval[0]->grab().toImage().pixelColor(7, 7), QColor(255, 0, 0));
  EXPECT_TRUE(services.messages().isEmpty());
}

TEST_F(MonitorTest, EscDropsWaitingLinesAndSendsEsc) {
  PanMonWin& w = openOnBoard();
  RevIdozFeed& feed = graphicsboard::monitorFeed();
  auto original = feed.execute;
  int slow = 1;
  feed.execute = [&](const QByteArray& line) {
    if (slow-- > 0) std::this_thread::sleep_for(std::chrono::milliseconds(6));  // the slice is over
    return original(line);
  };
  feed.SetRevIdozData("PC CLEAR 02\r\nPC CLEAR 03\r\nPC CLEAR 04\r\nPC CLEAR 05\r\n");
  ASSERT_EQ(feed.mPCData().size(), 3u);
  w.EscBB->click();
  EXPECT_TRUE(feed.mPCData().empty());
  kwtest::spin(50);
  EXPECT_TRUE(canvasIs(w, QColor(227, 27, 41)));
  ASSERT_TRUE(board->waitForCount(1));
  kwtest::spin(50);
  EXPECT_EQ(board->received(), QByteArray("\x1B"));
  feed.execute = original;
}

TEST_F(MonitorTest, ResetShowsImageZeroAndSendsNothing) {
  PanMonWin& w = openOnBoard();
  const QImage fresh = canvas(w);
  w.pcv->Execute("PC CLEAR 02");
  w.pcv->Execute("PC OUT FF");
  w.ResetBB->click();
  EXPECT_EQ(canvas(w), fresh);
  for (OutLamp* lamp : w.OutOval) EXPECT_EQ(lamp->fill(), QColor(Qt::white));
  w.pcv->Execute("PC VIDEO 00");
  w.ResetBB->click();
  EXPECT_TRUE(canvasIs(w, Qt::black));
  kwtest::spin(50);
  EXPECT_TRUE(board->received().isEmpty());
}

TEST_F(MonitorTest, RunPopupAndRunButton) {
  PanMonWin& w = openOnBoard();
  ASSERT_EQ(w.RunPU->count(), 133);
  EXPECT_EQ(w.RunPU->itemText(132), QStringLiteral("227"));
  EXPECT_EQ(w.RunPU->currentIndex(), -1);
  w.RunPU->setCurrentIndex(3);  // "2"
  EXPECT_EQ(w.RunBB->text(), QStringLiteral("LRUN2"));
  EXPECT_EQ(w.RunPU->currentIndex(), -1);
  w.RunBB->click();
  ASSERT_TRUE(board->waitForReceived("LRUN2\n"));
  // The board's break first, as every RUN sends it.
  EXPECT_EQ(board->received(), QByteArray("\x1b\x14LRUN2\n"));
  w.RunPU->setCurrentIndex(0);
  EXPECT_EQ(w.RunBB->text(), QStringLiteral("RUN"));
}

TEST_F(MonitorTest, TypedKeyReachesTheBoard) {
  PanMonWin& w = openOnBoard();
  QTest::keyClicks(&w, QStringLiteral("A"));
  ASSERT_TRUE(board->waitForReceived("A"));
  kwtest::spin(30);
  EXPECT_EQ(board->received(), QByteArray("A"));
}

// Keys typed in this monitor take the terminal's road: Option with a digit types the board's own
// code E0-E9, as in the terminal, not the digit.
TEST_F(MonitorTest, AltWithADigitTypesTheBoardsCode) {
  PanMonWin& w = openOnBoard();
  QKeyEvent alt1(QEvent::KeyPress, Qt::Key_1, Qt::AltModifier, QStringLiteral("1"));
  QApplication::sendEvent(&w, &alt1);
  QKeyEvent plain2(QEvent::KeyPress, Qt::Key_2, Qt::NoModifier, QStringLiteral("2"));
  QApplication::sendEvent(&w, &plain2);
  ASSERT_TRUE(board->waitForCount(2));
  kwtest::spin(30);
  EXPECT_EQ(board->received(), hex("E1") + "2");
}

// ESC stops the board at the next line end of a long send, not after it.
TEST_F(MonitorTest, EscDuringASendGoesAtTheLineEndAndEndsTheSend) {
  PanMonWin& w = openOnBoard();
  TermWin& term = *TermWin::instance();
  QString program;
  for (int n = 10; n <= 60; n += 10) program += QString::number(n) + QStringLiteral(" ?\"ABCDEFGHIJKLMN\"\n");
  term.core().DoSend(program);
  ASSERT_TRUE(board->waitForCount(3));
  w.EscBB->click();
  ASSERT_TRUE(kwtest::waitUntil([&] { return !term.core().pacedBusy(); }, 5000));
  kwtest::spin(int(TermCore::kSettleMs) + 300);
  // None of the lines after it goes; the board, silent since a stored line, is asked for its word.
  EXPECT_EQ(board->received(), QByteArray("10 ?\"ABCDEFGHIJKLMN\"\n\x1B\x18:\n"));
}

TEST_F(MonitorTest, LineSplitOverTwoBlocksDrawsOnce) {
  PanMonWin& w = openOnBoard();
  w.pcv->Execute("PC CLEAR 00");
  QSignalSpy repaints(&w.pcv->screen(), &RevIdozScreen::repaint);
  board->send("PC LI");
  kwtest::spin(50);
  board->send("NE 00 0A 4F 2C 01\r\n");
  ASSERT_TRUE(kwtest::waitUntil([&] { return repaints.count() > 0; }));
  kwtest::spin(30);
  EXPECT_EQ(repaints.count(), 1);
  const QImage img = canvas(w);
  EXPECT_EQ(img.pixelColor(3, 63), QColor(Qt::white));  // screen pixel (0, 10)
}

TEST_F(MonitorTest, MissingArgumentDoesNotStopTheFeed) {
  PanMonWin& w = openOnBoard();
  board->send("PC CLEAR\r\n");
  kwtest::spin(30);
  board->send("PC CLEAR 03\r\n");
  ASSERT_TRUE(kwtest::waitUntil([&] { return canvasIs(w, QColor(255, 104, 139)); }));
  EXPECT_TRUE(services.messages().isEmpty());
}

TEST_F(MonitorTest, PacketsHoldingLineEndBytes) {
  struct Case {
    const char* bytes;
    QColor result;
  };
  const Case cases[] = {{"80 04 00 0A 0D 0A", QColor(67, 175, 215)},
                        {"80 04 00 0D 0A", QColor(99, 55, 187)},
                        {"80 04 00 02 80 04 00 03 0A", QColor(255, 104, 139)},
                        // A length byte that runs past the line end is no packet: the next line
                        // still runs.
                        {"80 10 00 02 0D 0A 50 43 20 43 4C 45 41 52 20 30 33 0D 0A", QColor(255, 104, 139)}};
  PanMonWin& w = openOnBoard();
  for (const Case& c : cases) {
    w.pcv->Execute("PC CLEAR 01");
    board->send(hex(c.bytes));
    EXPECT_TRUE(kwtest::waitUntil([&] { return canvasIs(w, c.result); })) << c.bytes;
  }
}

TEST_F(MonitorTest, FeedCutsPacketsAcrossBlocks) {
  RevIdozFeed feed;
  QList<QByteArray> lines;
  recordLines(feed, lines);
  feed.SetRevIdozData(hex("80 05 00"));
  feed.SetRevIdozData(hex("FF 41 0D"));
  feed.SetRevIdozData(hex("0A 50 43 20 52 45 53 45 54 0D"));
  feed.SetRevIdozData(hex("0A 41 0A 80"));
  feed.SetRevIdozData(hex("02 41 42 0A"));
  EXPECT_EQ(lines, (QList<QByteArray>{hex("80 05 00 FF 41"), "PC RESET", hex("80 02 41 42")}));
}

// Which received pieces become lines: short ones are dropped, a piece waits for its line end
// across reads (but not for ever), packets pass unchanged, and the queue is bounded.
TEST_F(MonitorTest, FeedQueuesWhatIsALine) {
  struct Case {
    const char* name;
    QList<QByteArray> reads;
    QList<QByteArray> executed;
  } const cases[] = {
      {"answers and empty lines are skipped", {"OK\n\nab\nabc\n"}, {"abc"}},
      {"a line split over two reads", {"PC LI", "NE 1\n"}, {"PC LINE 1"}},
      {"binary packet unchanged", {QByteArray("\x80\x05\xFF\x41\x42\r\n")}, {QByteArray("\x80\x05\xFF\x41\x42")}},
      {"a piece with no line end goes once it is too long",
       {QByteArray(RevIdozFeed::kTailLimit + 1, 'X')},
       {QByteArray(RevIdozFeed::kTailLimit + 1, 'X')}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RevIdozFeed feed;
    QList<QByteArray> lines;
    recordLines(feed, lines);
    for (const QByteArray& r : c.reads) feed.SetRevIdozData(r);
    EXPECT_TRUE(kwtest::waitUntil([&] { return feed.mPCData().empty(); }, 1000));
    EXPECT_EQ(lines, c.executed);
  }
}

// A piece that starts with 0x80 and a length byte is a packet only when a line end follows its
// length (a packet or a chain of packets, as a board's PRINT writes them); otherwise it is cut
// at line ends like any text. A packet the data stops short of waits for the rest, but not for
// ever: when nothing more comes, what is there is cut at its line ends.
TEST_F(MonitorTest, FeedTakesAPacketOnlyWhenALineEndFollowsIt) {
  const QByteArray clear3 = "PC CLEAR 03\r\n";
  struct Case {
    const char* name;
    QList<QByteArray> reads;
    QList<QByteArray> executed;
  } const cases[] = {
      {"a length that runs past the line end", {hex("80 10 00 02 0D 0A") + clear3},
       {hex("80 10 00 02"), "PC CLEAR 03"}},
      {"the same split over reads", {hex("80 10 00 02 0D 0A"), clear3}, {hex("80 10 00 02"), "PC CLEAR 03"}},
      {"a length far beyond the data (CHR$(#80,99,0,#A))", {hex("80 63 00 0A 0D 0A") + clear3 + clear3},
       {hex("80 63 00"), "PC CLEAR 03", "PC CLEAR 03"}},
      {"length 255 before five commands", {hex("80 FF 0D 0A") + clear3 + clear3 + clear3 + clear3 + clear3},
       {"PC CLEAR 03", "PC CLEAR 03", "PC CLEAR 03", "PC CLEAR 03", "PC CLEAR 03"}},  // "80 FF" is too short
      {"text that starts with board code 0x80", {"\x80" "ABCDEFGH\r\n" + clear3}, {"\x80" "ABCDEFGH", "PC CLEAR 03"}},
      {"a packet that ends a read, its line end first in the next", {hex("80 04 00 0A"), "\r\n" + clear3},
       {hex("80 04 00 0A"), "PC CLEAR 03"}},
      {"a packet that ends a read, text first in the next", {hex("80 04 00 02"), "PC CLEAR 03\n"},
       {hex("80 04 00 02"), "PC CLEAR 03"}},
      {"two packets, then the line end", {hex("80 04 00 02 80 04 00 03 0D 0A")}, {hex("80 04 00 02"), hex("80 04 00 03")}},
      {"a packet holding 0x0D 0x0A", {hex("80 08 01 0D 0A 05 0D 0A 0D 0A")}, {hex("80 08 01 0D 0A 05 0D 0A")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RevIdozFeed feed;
    QList<QByteArray> lines;
    recordLines(feed, lines);
    for (const QByteArray& r : c.reads) feed.SetRevIdozData(r);
    EXPECT_TRUE(kwtest::waitUntil([&] { return lines.size() >= c.executed.size(); }, 2000));
    EXPECT_EQ(lines, c.executed);
  }
}

// What a board prints, as the feed cuts it, for boards that end lines with CR LF and with LF,
// delivered whole and split into two blocks at every offset. A packet is judged by its
// command's form (code and length): a length byte that is no command's is text, and a packet
// of its command's length ends where its length says, line end or not.
TEST_F(MonitorTest, FeedTableForEveryLineEndAndEverySplit) {
  const QByteArray E = "\xEE";  // the line end, filled in per board
  const QByteArray stampWithMarks =
      hex("80 26 02 05 0A 01 80 11 0D 0A 80 41 22 33 50 43 11 0D 80 0A 55 66 77 80 80 80 99 AA BB CC 50 80 "
          "0A 0D 80 01 02 03");
  struct Case {
    const char* name;
    QByteArray printed;
    QList<QByteArray> executed;
  } const cases[] = {
      {"CHR$(#80,#10,0,2) then a text command", hex("80 10 00 02") + E + "PC CLEAR 05" + E,
       {hex("80 10 00 02"), "PC CLEAR 05"}},
      {"a packet and its line end", hex("80 04 00 0A") + E + "PC CLEAR 03" + E, {hex("80 04 00 0A"), "PC CLEAR 03"}},
      {"a packet with no line end, then text", hex("80 04 00 02") + "PC CLEAR 03" + E,
       {hex("80 04 00 02"), "PC CLEAR 03"}},
      {"two packets, then the line end", hex("80 04 00 02 80 04 00 03") + E, {hex("80 04 00 02"), hex("80 04 00 03")}},
      {"a packet holding 0x0D and 0x0A", hex("80 08 01 0D 0A 05 0D 0A") + E + "PC CLEAR 01" + E,
       {hex("80 08 01 0D 0A 05 0D 0A"), "PC CLEAR 01"}},
      {"a STAMP whose pixels hold 0x80 and line ends", stampWithMarks + E + "PC CLEAR 03" + E,
       {stampWithMarks, "PC CLEAR 03"}},
      {"STAMPS short and long", hex("80 06 14 28 16 00 80 08 14 28 16 1A 01 02") + E,
       {hex("80 06 14 28 16 00"), hex("80 08 14 28 16 1A 01 02")}},
      {"a score of three bytes", hex("80 09 0B 00 00 00 41 42 43") + E, {hex("80 09 0B 00 00 00 41 42 43")}},
      {"a length no command has (CHR$(#80,99,0,#A))", hex("80 63 00 0A") + E + "PC CLEAR 03" + E,
       {hex("80 63 00"), "PC CLEAR 03"}},
      {"text that starts with board code 0x80", "\x80" "ABCDEFGH" + E + "PC CLEAR 03" + E,
       {"\x80" "ABCDEFGH", "PC CLEAR 03"}},
      {"answers and short pieces", "OK" + E + E + "PC RESET" + E, {"PC RESET"}},
  };
  const QByteArray lineEnds[] = {"\r\n", "\n"};
  for (const QByteArray& eol : lineEnds) {
    for (const Case& c : cases) {
      QByteArray bytes = c.printed;
      bytes.replace(E, eol);
      for (qsizetype cut = 0; cut < bytes.size(); ++cut) {
        SCOPED_TRACE(std::string(c.name) + (eol.size() == 2 ? ", CR LF" : ", LF") + ", split at " +
                     std::to_string(cut));
        RevIdozFeed feed;
        QList<QByteArray> lines;
        recordLines(feed, lines);
        if (cut > 0) feed.SetRevIdozData(bytes.left(cut));
        feed.SetRevIdozData(bytes.mid(cut));
        EXPECT_TRUE(kwtest::waitUntil([&] { return feed.mPCData().empty(); }, 1000));
        EXPECT_EQ(lines, c.executed);
      }
    }
  }
}

// A packet the data stops short of waits for the rest only until the wait runs out: then what
// is there runs (or, 2 bytes or fewer, is dropped) on its own, and a block that comes later is
// read afresh, never glued to it. Every head length, on CR LF and LF boards.
TEST_F(MonitorTest, FeedTimerThenAnUnrelatedBlock) {
  struct Case {
    const char* name;
    QByteArray head;
    QList<QByteArray> headRuns;  // what the head becomes once the wait is over
  } const cases[] = {
      {"the mark alone", hex("80"), {}},
      {"mark and length", hex("80 08"), {}},
      {"mark, length and code", hex("80 08 01"), {hex("80 08 01")}},
      {"five bytes of an eight-byte LINE", hex("80 08 01 0A 14"), {hex("80 08 01")}},
      {"seven bytes of an eight-byte LINE", hex("80 08 01 01 02 03 04"), {hex("80 08 01 01 02 03 04")}},
  };
  const QByteArray lineEnds[] = {"\r\n", "\n"};
  for (const QByteArray& eol : lineEnds) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (eol.size() == 2 ? ", CR LF" : ", LF"));
      kwtest::VirtualClock clock;
      RevIdozFeed feed;
      QList<QByteArray> lines;
      recordLines(feed, lines);
      feed.SetRevIdozData(c.head);
      clock.advance(RevIdozFeed::kPacketWaitMs);
      EXPECT_FALSE(feed.waiting());
      feed.SetRevIdozData("PC CLEAR 05" + eol);
      EXPECT_TRUE(kwtest::waitUntil([&] { return lines.contains("PC CLEAR 05"); }, 2000));
      EXPECT_EQ(lines, c.headRuns + QList<QByteArray>{"PC CLEAR 05"});
    }
  }
}

// A packet given up by the wait whose rest comes later, without a line end of its own, and
// then a text line: the late rest never joins the line, which runs whole and last, whatever the
// head's length, on CR LF and LF boards, and with the line itself split at every offset.
TEST_F(MonitorTest, FeedTimerThenTheLateRestThenALine) {
  const QByteArray packet = hex("80 08 01 0A 14 1E 28 01");  // an eight-byte LINE holding 0x0A
  const QByteArray lineEnds[] = {"\r\n", "\n"};
  for (const QByteArray& eol : lineEnds) {
    const QByteArray line = "PC CLEAR 05" + eol;
    for (qsizetype head = 1; head < packet.size(); ++head) {
      for (qsizetype cut = 0; cut < line.size(); ++cut) {
        SCOPED_TRACE(std::string(eol.size() == 2 ? "CR LF" : "LF") + ", head " + std::to_string(head) +
                     ", line split at " + std::to_string(cut));
        kwtest::VirtualClock clock;
        RevIdozFeed feed;
        QList<QByteArray> lines;
        recordLines(feed, lines);
        feed.SetRevIdozData(packet.left(head));
        clock.advance(RevIdozFeed::kPacketWaitMs);
        feed.SetRevIdozData(packet.mid(head));
        clock.advance(RevIdozFeed::kPacketWaitMs);
        ASSERT_FALSE(feed.waiting());
        if (cut > 0) feed.SetRevIdozData(line.left(cut));
        feed.SetRevIdozData(line.mid(cut));
        EXPECT_TRUE(kwtest::waitUntil([&] { return lines.contains("PC CLEAR 05"); }, 2000));
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_EQ(lines.last(), "PC CLEAR 05");
        for (qsizetype i = 0; i + 1 < lines.size(); ++i)
          EXPECT_TRUE(packet.contains(lines[i])) << lines[i].toHex(' ').toStdString();
      }
    }
  }
}

// After a packet is given up, its rest may come late, in a read of its own or in the same read
// as the next line, or never; the next line may itself come in two reads further apart than the
// packet wait. However the data is cut and timed, that line runs whole and last, and nothing
// before it is more than the packet or a piece of it. Every head length, on CR LF and LF boards,
// the line cut at every offset.
TEST_F(MonitorTest, FeedKeepsEveryLineWholeAfterAGiveUp) {
  const QByteArray packet = hex("80 08 01 0A 14 1E 28 01");  // an eight-byte LINE holding 0x0A
  enum class Rest { Never, Alone, WithTheLine };
  const QByteArray lineEnds[] = {"\r\n", "\n"};
  for (const QByteArray& eol : lineEnds) {
    const QByteArray line = "PC CLEAR 05" + eol;
    for (const Rest rest : {Rest::Never, Rest::Alone, Rest::WithTheLine}) {
      for (qsizetype head = 1; head < packet.size(); ++head) {
        for (qsizetype cut = 0; cut < line.size(); ++cut) {
          SCOPED_TRACE(std::string(eol.size() == 2 ? "CR LF" : "LF") + ", rest " +
                       (rest == Rest::Never ? "never" : rest == Rest::Alone ? "alone" : "with the line") +
                       ", head " + std::to_string(head) + ", line split at " + std::to_string(cut));
          kwtest::VirtualClock clock;
          RevIdozFeed feed;
          QList<QByteArray> lines;
          recordLines(feed, lines);
          // A pause as long as the packet wait: whatever waited for it has run out.
          const auto pause = [&] {
            clock.advance(RevIdozFeed::kPacketWaitMs);
            ASSERT_FALSE(feed.waiting());
          };
          feed.SetRevIdozData(packet.left(head));
          pause();
          QByteArray first = line.left(cut);
          if (rest == Rest::Alone) {
            feed.SetRevIdozData(packet.mid(head));
            pause();
          } else if (rest == Rest::WithTheLine) {
            first.prepend(packet.mid(head));
          }
          if (!first.isEmpty()) {
            feed.SetRevIdozData(first);
            pause();
          }
          feed.SetRevIdozData(line.mid(cut));
          EXPECT_TRUE(kwtest::waitUntil([&] { return lines.contains("PC CLEAR 05"); }, 300));
          ASSERT_FALSE(lines.isEmpty());
          EXPECT_EQ(lines.last(), "PC CLEAR 05");
          for (qsizetype i = 0; i + 1 < lines.size(); ++i)
            EXPECT_TRUE(packet.contains(lines[i])) << lines[i].toHex(' ').toStdString();
        }
      }
    }
  }
}

// Text command lines (each at least "PC n") whose bytes, joined with eol, put a line end at
// offset at: the CR of a CR LF when atCR, else the LF. None when no such lines fit.
QList<QByteArray> linesWithALineEndAt(qsizetype at, const QByteArray& eol, bool atCR) {
  const qsizetype e = eol.size();
  const qsizetype textEnd = atCR || e == 1 ? at : at - 1;  // where the last line's text ends
  for (qsizetype k = std::max<qsizetype>(1, (textEnd + e) / (11 + e)); k >= 1; --k) {
    const qsizetype text = textEnd - (k - 1) * e;
    if (text / k < 4) continue;
    QList<QByteArray> lines;
    for (qsizetype j = 0; j < k; ++j) {
      const qsizetype n = text / k + (j < text % k ? 1 : 0);
      lines << "PC " + QByteArray::number(j).rightJustified(n - 3, '0');
    }
    return lines;
  }
  return {};
}

// After a packet is given up, what follows is read as lines again: a line is never taken into the
// packet, and the packet's rest is awaited no longer than a packet's wait. Packets of 8, 38 and
// 70 bytes whose head a pause cuts off; then one line and silence, or lines with a line end (CR
// or LF) where the packet's rest would end or just after it, and two more lines, or a part of the
// rest, another pause and one line; the lines in one read or in two at every offset. Every line
// runs once, whole, and in order.
TEST_F(MonitorTest, FeedReadsLinesAgainAfterAGivenUpPacket) {
  struct Packet {
    int length;
    int head;  // bytes before the pause
  } const packets[] = {{8, 3}, {38, 3}, {38, 6}, {70, 3}, {70, 6}};
  for (const Packet& p : packets) {
    // A score packet (code 0x0B) of its length: "s:80460B000000" is the head of one of 70 bytes.
    const QByteArray head = (hex("80") + char(p.length) + hex("0B 00 00 00")).left(p.head);
    const qsizetype rest = p.length - p.head;
    struct Variant {
      std::string name;
      QByteArray eol;
      QList<QByteArray> lines;  // what comes after the pause, in order
      QByteArray late = {};     // a part of the packet's rest that comes alone first, then a pause
    };
    std::vector<Variant> variants;
    for (const QByteArray& eol : {QByteArray("\r\n"), QByteArray("\n")}) {
      const std::string board = eol.size() == 2 ? "CR LF" : "LF";
      variants.push_back({"one line and silence, " + board, eol, {"PC CLEAR 05"}});
      variants.push_back({"a part of the rest, a pause and one line, " + board, eol, {"PC CLEAR 05"},
                          QByteArray(std::min<qsizetype>(rest - 1, 5), '\x01')});
      for (const bool atCR : {true, false}) {
        if (atCR && eol.size() == 1) continue;
        for (const qsizetype at : {rest - 1, rest}) {
          const QList<QByteArray> lines = linesWithALineEndAt(at, eol, atCR);
          if (lines.isEmpty()) continue;  // no text command is that short
          variants.push_back({"the " + std::string(atCR ? "CR" : "LF") + " at byte " + std::to_string(at) +
                                  " of the rest, " + board,
                              eol, lines + QList<QByteArray>{"PC CLEAR 05", "PC CLEAR 06"}});
        }
      }
    }
    for (const Variant& v : variants) {
      QByteArray data;
      for (const QByteArray& line : v.lines) data += line + v.eol;
      for (qsizetype cut = 0; cut < data.size(); ++cut) {
        SCOPED_TRACE(std::to_string(p.length) + "-byte packet, head " + std::to_string(p.head) + ", " + v.name +
                     ", split at " + std::to_string(cut));
        kwtest::VirtualClock clock;
        RevIdozFeed feed;
        QList<QByteArray> lines;
        recordLines(feed, lines);
        feed.SetRevIdozData(head);
        clock.advance(RevIdozFeed::kPacketWaitMs);  // the pause: the packet is given up
        QList<QByteArray> expected{head};
        if (!v.late.isEmpty()) {
          feed.SetRevIdozData(v.late);
          clock.advance(RevIdozFeed::kPacketWaitMs);
          expected << v.late;  // on its own
        }
        if (cut > 0) feed.SetRevIdozData(data.left(cut));
        feed.SetRevIdozData(data.mid(cut));
        clock.advance(RevIdozFeed::kPacketWaitMs);  // silence, as long as a packet takes
        EXPECT_FALSE(feed.waiting());
        EXPECT_TRUE(kwtest::waitUntil([&] { return feed.mPCData().empty(); }, 2000));
        EXPECT_EQ(lines, expected + v.lines);
      }
    }
  }
}

// The packets whose rest comes late below: an eight-byte LINE, a 38-byte STAMP and a 70-byte
// MUSIC SCORE, the first two holding line-end bytes past their third byte.
QList<QByteArray> latePackets() {
  QByteArray stamp = hex("80 26 02 05 0A 01");
  for (int i = 0; i < 32; ++i) stamp += char(i % 7 == 3 ? (i % 2 ? 0x0D : 0x0A) : i);
  QByteArray score = hex("80 46 0B 00 00 00");
  while (score.size() < 70) score += "O4L8CDEFGAB>C<BAGR8";
  score.truncate(70);
  return {hex("80 08 01 0A 14 1E 28 01"), stamp, score};
}

// What a feed ran of a packet (given up or whole) followed by lines: each line once, whole and
// in order at the end, nothing glued to it, and nothing before them but the packet or a piece of
// it.
void expectTheLinesOnceAfterThePacket(const QList<QByteArray>& lines, const QByteArray& packet,
                                      const QList<QByteArray>& sent) {
  for (const QByteArray& line : sent) EXPECT_EQ(lines.count(line), 1) << line.toStdString();
  ASSERT_GE(lines.size(), sent.size());
  EXPECT_EQ(lines.mid(lines.size() - sent.size()), sent);
  for (qsizetype i = 0; i + sent.size() < lines.size(); ++i)
    EXPECT_TRUE(packet.contains(lines[i])) << lines[i].toHex(' ').toStdString();
}

// The rest's reads: the bytes from head to the packet's end, cut at cuts (offsets into it).
QList<QByteArray> restPieces(const QByteArray& packet, qsizetype head, const std::vector<qsizetype>& cuts) {
  QList<QByteArray> pieces;
  qsizetype from = head;
  for (const qsizetype cut : cuts) {
    pieces << packet.mid(from, cut - from);
    from = cut;
  }
  pieces << packet.mid(from);
  return pieces;
}

// A packet whose rest comes late in two or in three pieces, each after a pause longer than a
// packet's wait, then a line: the packet's length says where its rest ends, so the line is
// never glued to the rest's tail and runs once, whatever the pauses. Packets of 8, 38 and 70
// bytes, the head cut after 1, 3 and 6 bytes, the rest cut at every offset (three pieces: the
// second cut near the first, in the middle and near the end), on CR LF and LF boards; the line
// after a pause in a read of its own, or in the same read as the rest's last piece.
TEST_F(MonitorTest, FeedRunsTheLineAfterARestThatComesLateInPieces) {
  const qsizetype pastTheWait = RevIdozFeed::kPacketWaitMs + 100;
  for (const QByteArray& packet : latePackets()) {
    for (const qsizetype head : {1, 3, 6}) {
      std::vector<std::vector<qsizetype>> cutsList;
      for (qsizetype a = head + 1; a < packet.size(); ++a) {
        cutsList.push_back({a});
        const std::set<qsizetype> seconds{a + 1, (a + packet.size()) / 2, packet.size() - 1};
        for (const qsizetype b : seconds)
          if (b > a && b < packet.size()) cutsList.push_back({a, b});
      }
      for (const QByteArray& eol : {QByteArray("\r\n"), QByteArray("\n")}) {
        const QByteArray line = "PC CLEAR 05";
        for (const std::vector<qsizetype>& cuts : cutsList) {
          for (const bool lineWithTheTail : {false, true}) {
            SCOPED_TRACE(std::to_string(packet.size()) + "-byte packet, head " + std::to_string(head) + ", rest cut at " +
                         std::to_string(cuts[0]) + (cuts.size() > 1 ? " and " + std::to_string(cuts[1]) : "") +
                         (eol.size() == 2 ? ", CR LF" : ", LF") +
                         (lineWithTheTail ? ", the line with the rest's tail" : ", the line alone"));
            kwtest::VirtualClock clock;
            RevIdozFeed feed;
            QList<QByteArray> lines;
            recordLines(feed, lines);
            QList<QByteArray> reads{packet.left(head)};
            reads << restPieces(packet, head, cuts);
            if (lineWithTheTail) reads.last() += line + eol;
            else reads << line + eol;
            for (const QByteArray& r : reads) {
              feed.SetRevIdozData(r);
              clock.advance(pastTheWait);
            }
            EXPECT_FALSE(feed.waiting());
            EXPECT_TRUE(kwtest::waitUntil([&] { return feed.mPCData().empty(); }, 1000));
            expectTheLinesOnceAfterThePacket(lines, packet, {line});
          }
        }
      }
    }
  }
}

// A packet given up by the wait, then a part of its rest, then lines within a packet's wait: a
// line is never taken into the given-up packet, runs once and whole, and nothing waits for the
// rest of the packet once a line has started. Packets of 8, 38 and 70 bytes, the head cut after
// 3 bytes, every length of the part, one line or three in one read or in two at every offset, on
// CR LF and LF boards. (Within the wait, what comes is the packet's: see
// FeedTakesTheRestWithinTheWaitWhateverItReadsAs.)
TEST_F(MonitorTest, FeedRunsLinesAfterAPartOfAGivenUpPacketsRest) {
  const qsizetype withinTheWait = RevIdozFeed::kPacketWaitMs / 4;
  const QList<QList<QByteArray>> sents{{"PC CLEAR 05"}, {"PC CLEAR 05", "PC OUT 03", "PC CLEAR 06"}};
  for (const QByteArray& packet : latePackets()) {
    const qsizetype head = 3;
    for (qsizetype part = 1; head + part < packet.size(); ++part) {
      for (const QByteArray& eol : {QByteArray("\r\n"), QByteArray("\n")}) {
        for (const QList<QByteArray>& sent : sents) {
          QByteArray bytes;
          for (const QByteArray& line : sent) bytes += line + eol;
          for (qsizetype cut = 0; cut < bytes.size(); ++cut) {
            SCOPED_TRACE(std::to_string(packet.size()) + "-byte packet, part of " + std::to_string(part) +
                         (eol.size() == 2 ? ", CR LF, " : ", LF, ") + std::to_string(sent.size()) +
                         " lines cut at " + std::to_string(cut));
            kwtest::VirtualClock clock;
            RevIdozFeed feed;
            QList<QByteArray> lines;
            recordLines(feed, lines);
            feed.SetRevIdozData(packet.left(head));
            clock.advance(RevIdozFeed::kPacketWaitMs + 100);
            feed.SetRevIdozData(packet.mid(head, part));
            clock.advance(withinTheWait);
            if (cut > 0) feed.SetRevIdozData(bytes.left(cut));
            feed.SetRevIdozData(bytes.mid(cut));
            // The lines run at once: they wait for no wait to run out.
            EXPECT_TRUE(kwtest::waitUntil([&] { return feed.mPCData().empty(); }, 1000));
            expectTheLinesOnceAfterThePacket(lines, packet, sent);
            EXPECT_FALSE(feed.waiting());
          }
        }
      }
    }
  }
}

// The raw packets of gbtest::packetsWhoseRestReadsAsACommand.
QList<QByteArray> packetsWhoseRestReadsAsACommand() {
  QList<QByteArray> packets;
  for (const revidozforms::Written& w : gbtest::packetsWhoseRestReadsAsACommand()) packets << w.RawPacket;
  return packets;
}

TEST_F(MonitorTest, ThePacketsReadAsTheBoardPrintsThem) {
  const QList<QByteArray> packets = packetsWhoseRestReadsAsACommand();
  EXPECT_EQ(packets[0], hex("80 08 01 80 28 0B 64 0F"));
  EXPECT_TRUE(packets[1].startsWith(hex("80 26 02 0C 07 02 01 02 80 03 0D 04 05 06 80 04 00 07 08 99")));
  EXPECT_EQ(packets[1].size(), 0x26);
  EXPECT_EQ(packets[2], hex("80 08 01 50 43 20 0A 07"));
  for (const QByteArray& packet : packets) EXPECT_EQ(revidozforms::read(packet).status, revidozforms::Status::Done);
}

// A packet's rest that comes within the wait is the packet's, whatever it reads as: the packet
// runs whole, once, and the lines after it each run once, in order. The packets above cut at
// every offset, the rest within the wait (a moment short of it), with or without the line end a
// board's PRINT puts after the packet, the lines in the rest's read or in a read of their own, on
// CR LF and LF boards; and the whole output fed a byte per read, each byte within the wait.
TEST_F(MonitorTest, FeedTakesTheRestWithinTheWaitWhateverItReadsAs) {
  const qint64 withinTheWait = RevIdozFeed::kPacketWaitMs - 1;
  const QList<QByteArray> sent{"PC CLEAR 05", "PC CLEAR 06", "PC CLEAR 07"};
  for (const QByteArray& packet : packetsWhoseRestReadsAsACommand()) {
    for (const QByteArray& eol : {QByteArray("\r\n"), QByteArray("\n")}) {
      QByteArray after;
      for (const QByteArray& line : sent) after += line + eol;
      for (const bool printed : {true, false}) {
        const QByteArray whole = packet + (printed ? eol : QByteArray()) + after;
        const std::string row = std::to_string(packet.size()) + "-byte packet " +
                                packet.left(4).toHex(' ').toStdString() + (eol.size() == 2 ? ", CR LF" : ", LF") +
                                (printed ? ", printed" : ", no line end");
        std::vector<std::pair<std::string, QList<QByteArray>>> feeds;
        for (qsizetype cut = 1; cut < packet.size(); ++cut) {
          feeds.push_back({"cut at " + std::to_string(cut) + ", the lines with the rest",
                           {whole.left(cut), whole.mid(cut)}});
          feeds.push_back({"cut at " + std::to_string(cut) + ", the lines alone",
                           {whole.left(cut), whole.mid(cut, whole.size() - after.size() - cut), after}});
        }
        QList<QByteArray> bytes;
        for (const char b : whole) bytes << QByteArray(1, b);
        feeds.push_back({"a byte per read", bytes});
        for (const auto& [name, reads] : feeds) {
          SCOPED_TRACE(row + ", " + name);
          kwtest::VirtualClock clock;
          RevIdozFeed feed;
          QList<QByteArray> lines;
          recordLines(feed, lines);
          for (const QByteArray& r : reads) {
            feed.SetRevIdozData(r);
            clock.advance(withinTheWait);
          }
          EXPECT_FALSE(feed.waiting());
          EXPECT_TRUE(kwtest::waitUntil([&] { return feed.mPCData().empty(); }, 1000));
          EXPECT_EQ(lines, QList<QByteArray>{packet} + sent);
        }
      }
    }
  }
}

// The monitor's port with a count of the bytes the terminal handed it, so a test knows when a
// read of the board's output has reached the feed. Installed while it lives.
class CountingMonitorPort final : public kw::RevIdozMonitorPort {
public:
  CountingMonitorPort() : mNext(kw::revIdozMonitorPort()) { kw::setRevIdozMonitorPort(this); }
  ~CountingMonitorPort() override { kw::setRevIdozMonitorPort(mNext); }
  void show() override { mNext->show(); }
  int Execute(const QByteArray& line) override { return mNext->Execute(line); }
  void SetRevIdozData(const QByteArray& raw) override {
    handed += raw.size();
    mNext->SetRevIdozData(raw);
  }
  qsizetype handed = 0;

private:
  kw::RevIdozMonitorPort* mNext;
};

// The monitor's feed as a board on a pseudo-terminal reaches it through the terminal, with the
// lines it runs recorded (they still run on the canvas). Puts the feed back as it was.
class BoardFedMonitor {
public:
  explicit BoardFedMonitor(kwtest::FakeBoard& board)
      : feed(graphicsboard::monitorFeed()), mBoard(board), mOriginal(feed.execute) {
    feed.execute = [this](const QByteArray& line) {
      lines << line;
      return mOriginal(line);
    };
  }
  ~BoardFedMonitor() { feed.execute = mOriginal; }
  // The board sends bytes; true once the terminal has read them all and handed them to the feed.
  bool send(const QByteArray& bytes) {
    const qsizetype before = mPort.handed;
    mBoard.send(bytes);
    return kwtest::waitUntil([&] { return mPort.handed == before + bytes.size(); });
  }

  RevIdozFeed& feed;
  QList<QByteArray> lines;

private:
  kwtest::FakeBoard& mBoard;
  CountingMonitorPort mPort;
  std::function<revidozforms::Status(const QByteArray&)> mOriginal;
};

// The rows above on the road the board's output takes: sent by a board on a pseudo-terminal,
// read by the terminal in as many reads as the line gives, cut by the monitor's feed and run on
// its canvas. The pauses are on the virtual clock. The rest in two and in three pieces, each
// after a pause past the packet's wait, then the line; or a part of the rest after such a pause,
// then the line within the wait.
TEST_F(MonitorTest, LateRestInPiecesThroughTheTerminal) {
  PanMonWin& w = openOnBoard();
  kwtest::VirtualClock clock;
  BoardFedMonitor fed(*board);
  RevIdozFeed& feed = fed.feed;
  QList<QByteArray>& lines = fed.lines;
  const int pastTheWait = RevIdozFeed::kPacketWaitMs + 100;
  const int withinTheWait = RevIdozFeed::kPacketWaitMs / 4;
  const QByteArray line = "PC CLEAR 05";
  for (const QByteArray& packet : latePackets()) {
    const qsizetype rest = packet.size() - 3;
    struct Step {
      QByteArray bytes;
      int pauseMs;  // after the bytes
    };
    struct Row {
      const char* name;
      std::vector<Step> steps;
    };
    const Row rows[] = {
        {"the rest in two late pieces",
         {{packet.left(3), pastTheWait},
          {packet.mid(3, rest / 2), pastTheWait},
          {packet.mid(3 + rest / 2), pastTheWait},
          {line + "\r\n", 0}}},
        {"the rest in three late pieces",
         {{packet.left(3), pastTheWait},
          {packet.mid(3, rest / 3), pastTheWait},
          {packet.mid(3 + rest / 3, rest / 3), pastTheWait},
          {packet.mid(3 + 2 * (rest / 3)), pastTheWait},
          {line + "\r\n", 0}}},
        {"a part of the rest, then the line within the wait",
         {{packet.left(3), pastTheWait}, {packet.mid(3, rest / 2), withinTheWait}, {line + "\r\n", 0}}},
    };
    for (const Row& row : rows) {
      SCOPED_TRACE(std::to_string(packet.size()) + "-byte packet, " + row.name);
      w.pcv->Execute("PC CLEAR 01");
      lines.clear();
      for (const Step& step : row.steps) {
        ASSERT_TRUE(fed.send(step.bytes));
        clock.advance(step.pauseMs);
      }
      EXPECT_TRUE(kwtest::waitUntil([&] { return feed.mPCData().empty() && lines.contains(line); }));
      expectTheLinesOnceAfterThePacket(lines, packet, {line});
      EXPECT_TRUE(canvasIs(w, gbtest::pal(5)));
      feed.clear();
    }
  }
}

// A board that delivers its output a byte per read, each byte within the packet's wait: the
// packets whose rest reads as a command run whole on the monitor's canvas, and each line after
// them runs once. Sent by a board on a pseudo-terminal, read by the terminal, on the virtual clock.
TEST_F(MonitorTest, ABytePerReadThroughTheTerminal) {
  PanMonWin& w = openOnBoard();
  kwtest::VirtualClock clock;
  BoardFedMonitor fed(*board);
  const QList<QByteArray> sent{"PC CLEAR 05", "PC CLEAR 06", "PC CLEAR 07"};
  for (const QByteArray& packet : packetsWhoseRestReadsAsACommand()) {
    SCOPED_TRACE(packet.toHex(' ').toStdString());
    w.pcv->Execute("PC CLEAR 01");
    fed.lines.clear();
    QByteArray bytes = packet + "\r\n";
    for (const QByteArray& line : sent) bytes += line + "\r\n";
    for (const char b : bytes) {
      ASSERT_TRUE(fed.send(QByteArray(1, b)));
      clock.advance(RevIdozFeed::kPacketWaitMs - 1);
    }
    EXPECT_TRUE(kwtest::waitUntil([&] { return fed.feed.mPCData().empty() && fed.lines.size() >= 4; }));
    EXPECT_EQ(fed.lines, QList<QByteArray>{packet} + sent);
    EXPECT_TRUE(canvasIs(w, gbtest::pal(7)));
  }
}

TEST_F(MonitorTest, FeedHoldsAtMostAHundredThousandLinesAndClearDropsThem) {
  RevIdozFeed feed;
  int run = 0;
  feed.execute = [&](const QByteArray&) {
    ++run;
    return revidozforms::Status::Done;
  };
  QByteArray many;
  for (std::size_t i = 0; i < RevIdozFeed::kQueueLimit + 10; ++i) many += "PC X\n";
  feed.SetRevIdozData(many);
  EXPECT_LE(feed.mPCData().size(), RevIdozFeed::kQueueLimit);
  EXPECT_LE(std::size_t(run) + feed.mPCData().size(), RevIdozFeed::kQueueLimit);
  feed.SetRevIdozData("PC Y");  // an unfinished piece
  feed.clear();
  EXPECT_TRUE(feed.mPCData().empty());
  feed.SetRevIdozData("\n");
  kwtest::spin(20);
  const int after = run;
  kwtest::spin(20);
  EXPECT_EQ(run, after) << "nothing of the cleared queue or piece runs";
}

}  // namespace
