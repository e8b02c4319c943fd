// The RazIvozi add-on played by the terminal: a fake board prints the module's commands, a
// loopback HTTP server answers its calls, and the answers come back on the board's line.
#include "terminal/TermTestEnv.h"

#include "panels/PadCommands.h"
#include "platform/SequenceRunner.h"
#include "platform/ToolRunner.h"
#include "prefs/PreferClass.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestEnv.h"
#include "terminal/HeldServer.h"
#include "terminal/OldOutput.h"
#include "terminal/RazIvozi.h"
#include "terminal/TermPort.h"
#include "terminal/TermWin.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTextDocumentFragment>
#include <QTcpSocket>
#include <QTimer>
#include <QPushButton>
#include <QToolButton>

#include <memory>
#include <string_view>
#include <vector>

using namespace termtest;

namespace {

// An HTTP server whose answer to every request is a body of `total` bytes, written only as fast
// as the client takes it: how much it got out is how much the client read (give or take the
// sockets' buffers).
class EndlessServer : public QObject {
public:
  explicit EndlessServer(qint64 total) : mTotal(total) {
    mServer.listen(QHostAddress::LocalHost);
    connect(&mServer, &QTcpServer::newConnection, this, [this] {
      QTcpSocket* socket = mServer.nextPendingConnection();
      connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
        mRequest += socket->readAll();
        if (mAnswering || !mRequest.contains("\r\n\r\n")) return;
        mAnswering = true;
        socket->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(mTotal) +
                      "\r\nConnection: close\r\n\r\n");
        pump(socket);
      });
      connect(socket, &QTcpSocket::bytesWritten, this, [this, socket] { pump(socket); });
      connect(socket, &QTcpSocket::disconnected, this, [this] { closedByClient = sent < mTotal; });
    });
  }
  quint16 port() const { return mServer.serverPort(); }
  qint64 sent = 0;
  bool closedByClient = false;

private:
  void pump(QTcpSocket* socket) {
    const QByteArray chunk(64 * 1024, 'y');
    while (mAnswering && sent < mTotal && socket->bytesToWrite() < 2 * chunk.size() &&
           socket->state() == QAbstractSocket::ConnectedState) {
      const qint64 n = std::min<qint64>(chunk.size(), mTotal - sent);
      socket->write(chunk.constData(), n);
      sent += n;
    }
  }
  QTcpServer mServer;
  qint64 mTotal;
  QByteArray mRequest;
  bool mAnswering = false;
};

class RazIvoziTest : public BoardTermTest {
protected:
  kwtest::LoopbackHttpServer server;
  void SetUp() override {
    BoardTermTest::SetUp();
    ASSERT_TRUE(server.isListening());
    core->RazIvoziBB_Action(true);
    core->MJ().serviceHost = host();
  }
  QString host() const { return QStringLiteral("127.0.0.1:%1").arg(server.port()); }
  // One read of the board's line, as the serial port hands it over.
  void read(const QString& text) { core->SetReceiveData(text.toUtf8()); }
  // What the board got within ms.
  QByteArray answered(int ms = 150) {
    kwtest::spin(ms);
    return board->takeReceived();
  }
};

TEST_F(RazIvoziTest, GetTypesTheBodyBack) {
  kwtest::HttpResponse hi;
  hi.body = "hi\n";
  server.route(QStringLiteral("/x"), hi);
  board->send(QStringLiteral("MJ GET %1/x\n").arg(host()).toUtf8());
  ASSERT_TRUE(board->waitForReceived("hi\n"));
  EXPECT_EQ(board->received(), QByteArray("hi\n"));
  ASSERT_EQ(server.requests.size(), 1);
  EXPECT_EQ(server.requests[0].method, QByteArray("GET"));
  EXPECT_EQ(server.requests[0].target, QByteArray("/x"));
  EXPECT_EQ(server.requests[0].headers.value("user-agent"), QByteArray("RazIvozi-1.2.1"));
}

TEST_F(RazIvoziTest, PostCollectsItsBodyHoweverTheLinesArrive) {
  const QString all = QStringLiteral("MJ POST START %1/p\nA\nB\nMJ POST END\n").arg(host());
  struct Case {
    const char* name;
    QStringList reads;
    const char* pct;
    QByteArray type;
  } cases[] = {
      {"one read", {all}, nullptr, "text/plain"},
      {"a read a line",
       {QStringLiteral("MJ POST START %1/p\n").arg(host()), "A\n", "B\n", "MJ POST END\n"},
       nullptr,
       "text/plain"},
      {"lines split between reads", {all.left(9), all.mid(9, 20), all.mid(29)}, nullptr, "text/plain"},
      {"content type set before", {all}, "MJ PCT x/y\n", "x/y"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server.requests.clear();
    if (c.pct) read(QString::fromLatin1(c.pct));
    for (const QString& r : c.reads) read(r);
    ASSERT_TRUE(server.waitForRequests(1));
    kwtest::spin(50);
    ASSERT_EQ(server.requests.size(), 1);
    const kwtest::HttpRequest& post = server.requests[0];
    EXPECT_EQ(post.method, QByteArray("POST"));
    EXPECT_EQ(post.path(), QStringLiteral("/p"));
    EXPECT_EQ(post.body, QByteArray("A\r\nB\r\n"));
    EXPECT_EQ(post.headers.value("content-type"), c.type);
    EXPECT_FALSE(core->MJ().mPostStart);
  }
}

TEST_F(RazIvoziTest, AnOverlongLineIsTakenAtTheLimitAndNothingIsLost) {
  const QByteArray longLine(5000, 'a');
  read(QStringLiteral("MJ POST START %1/p\n").arg(host()));
  core->SetReceiveData(longLine);
  read(QStringLiteral("\nb\nMJ POST END\n"));
  ASSERT_TRUE(server.waitForRequests(1));
  EXPECT_EQ(server.requests[0].body, longLine + "\r\nb\r\n");
}

TEST_F(RazIvoziTest, CommandsWithoutCallsAnswerAtOnce) {
  kw::RazIvozi& mj = core->MJ();
  mj.interfaces = [] {
    return QList<kw::RazIvozi::Interface>{{"lo", "00:00:00:00:00:00", true}, {"eth0", "52:54:00:12:34:56", false}};
  };
  struct Case {
    const char* line;
    QByteArray answer;
  } cases[] = {
      {"MJ APS\n", "1\n"},
      {"MJ SSID x\n", ""},
      {"MJ UDP\n", ""},
      {"MJ SLEEP 1 2\n", ""},
      {"MJ FOO\n", "'NG: RazIvozi-1.2.1"},
      {"MJ GET\n", "'NG: RazIvozi-1.2.1"},
      {"MJ aps\n", "'NG: RazIvozi-1.2.1"},
      {"MJAPS\n", ""},
      {"mj APS\n", ""},
      {"MJ MACADDR\n", "'52:54:00:12:34:56\n"},
      {"MJ MAC\n", "''MAC Address: 52:54:00:12:34:56\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    read(QString::fromLatin1(c.line));
    EXPECT_EQ(answered(), c.answer);
  }
  mj.interfaces = [] { return QList<kw::RazIvozi::Interface>{{"lo", "00:00:00:00:00:00", true}}; };
  read(QStringLiteral("MJ MACADDR\nMJ MAC\n"));
  EXPECT_EQ(answered(), QByteArray());
  EXPECT_EQ(kw::RazIvozi::noOpWords().size(), 28);
  EXPECT_TRUE(server.requests.isEmpty());
}

TEST_F(RazIvoziTest, SharedProgramIsListedAndPosted) {
  read(QStringLiteral("MJ PKP g\n"));
  ASSERT_TRUE(board->waitForReceived("LIST\n"));
  EXPECT_EQ(board->takeReceived(), QByteArray("LIST\n"));
  board->send("LIST\n10 ?1\nOK\nMJ POST END\n");
  ASSERT_TRUE(server.waitForRequests(1));
  EXPECT_EQ(server.requests[0].path(), QStringLiteral("/mj/g"));
  EXPECT_EQ(server.requests[0].body, QByteArray("LIST\r\n10 ?1\r\nOK\r\n"));
}

TEST_F(RazIvoziTest, CallsGoThroughTheProxyOfThePreferences) {
  pref().mProxyAddress = QStringLiteral("127.0.0.1");
  pref().mProxyPort = QStringLiteral("%1.9").arg(server.port());
  read(QStringLiteral("MJ GET example.invalid/x\n"));
  ASSERT_TRUE(server.waitForRequests(1));
  EXPECT_EQ(server.requests[0].method, QByteArray("GET"));
  EXPECT_EQ(server.requests[0].target, QByteArray("http://example.invalid/x"));
  EXPECT_EQ(kw::RazIvozi::callUrl(QStringLiteral("example.invalid/x"), true),
            QUrl(QStringLiteral("https://example.invalid:443/x")));
  EXPECT_EQ(kw::RazIvozi::callUrl(QStringLiteral("example.invalid/x"), false),
            QUrl(QStringLiteral("http://example.invalid/x")));
}

TEST_F(RazIvoziTest, LinesWaitBehindARunningCallAndKeepTheirOrder) {
  kwtest::HttpResponse slow;
  slow.body = "slow\n";
  slow.delayMs = 400;
  server.route(QStringLiteral("/slow"), slow);
  bool ranMeanwhile = false;
  QTimer::singleShot(100, board, [&] { ranMeanwhile = board->received().isEmpty(); });
  read(QStringLiteral("MJ GET %1/slow\nMJ APS\n").arg(host()));
  EXPECT_TRUE(core->MJ().busy());
  ASSERT_TRUE(board->waitForReceived("1\n"));
  EXPECT_TRUE(ranMeanwhile);
  EXPECT_EQ(board->received(), QByteArray("slow\n1\n"));
}

TEST_F(RazIvoziTest, EmptyOrLateBodiesWriteNothing) {
  server.route(QStringLiteral("/empty"), kwtest::HttpResponse{});
  kwtest::HttpResponse late;
  late.body = "late\n";
  late.delayMs = 1500;
  server.route(QStringLiteral("/late"), late);
  core->MJ().transferTimeoutMs = 300;
  read(QStringLiteral("MJ GET %1/empty\nMJ GET %1/late\nMJ GET 127.0.0.1:1/refused\nMJ APS\n").arg(host()));
  ASSERT_TRUE(board->waitForReceived("1\n"));
  EXPECT_EQ(board->received(), QByteArray("1\n"));
}

TEST_F(RazIvoziTest, LongAnswersAreCut) {
  kwtest::HttpResponse big;
  big.body = QByteArray(100000, 'x');
  server.route(QStringLiteral("/big"), big);
  read(QStringLiteral("MJ GET %1/big\n").arg(host()));
  ASSERT_TRUE(board->waitForCount(int(kw::RazIvozi::kAnswerLimit)));
  kwtest::spin(200);
  EXPECT_EQ(board->received(), QByteArray(kw::RazIvozi::kAnswerLimit, 'x'));
}

TEST_F(RazIvoziTest, AHugeAnswerIsNotReadPastWhatTheBoardIsGiven) {
  constexpr qint64 kTotal = 128 * 1024 * 1024;
  EndlessServer endless(kTotal);
  read(QStringLiteral("MJ GET 127.0.0.1:%1/huge\n").arg(endless.port()));
  ASSERT_TRUE(board->waitForCount(int(kw::RazIvozi::kAnswerLimit), 20000));
  ASSERT_TRUE(kwtest::waitUntil([&] { return !core->MJ().busy(); }, 20000));
  kwtest::spin(300);
  EXPECT_EQ(board->received(), QByteArray(kw::RazIvozi::kAnswerLimit, 'y'));
  // The call ended at the limit: the server got out no more than the sockets could buffer.
  EXPECT_TRUE(endless.closedByClient);
  EXPECT_LT(endless.sent, 32 * 1024 * 1024);
}

TEST_F(RazIvoziTest, APostBodyIsCutAtItsLimit) {
  const QByteArray line(99, 'b');
  QByteArray lines;
  for (int i = 0; i < 1000; ++i) lines += line + '\n';  // 100 000 bytes of body
  read(QStringLiteral("MJ POST START %1/p\n").arg(host()));
  core->SetReceiveData(lines);
  read(QStringLiteral("MJ POST END\n"));
  ASSERT_TRUE(server.waitForRequests(1));
  QByteArray expected;
  for (int i = 0; i < 1000; ++i) expected += line + "\r\n";
  expected.truncate(kw::RazIvozi::kBodyLimit);
  EXPECT_EQ(server.requests[0].body.size(), expected.size());
  EXPECT_TRUE(server.requests[0].body == expected);
  EXPECT_EQ(server.requests[0].headers.value("content-length"), QByteArray::number(kw::RazIvozi::kBodyLimit));
}

// A board program printing calls in a loop while one waits for a server that never answers:
// the lines kept for later stay few, and switching the add-on off, leaving app mode or a key
// that stops the board ends the call and lets no kept line start another, nor a line the board
// printed before the stop that the terminal reads only after it.
TEST_F(RazIvoziTest, LinesKeptBehindASilentServerStayFewAndGoWithTheCall) {
  struct Case {
    const char* name;
    bool appMode;
    std::function<void()> leave;
    bool lateOutput = false;  // the board's output printed before the stop arrives after it
  } const cases[] = {
      {"add-on switched off", false, [this] { core->RazIvoziBB_Action(false); }},
      {"Escape typed", false, [this] { core->TermKeyDown("\x1b"); }},
      {"Escape typed, the board's output still on its way", false, [this] { core->TermKeyDown("\x1b"); }, true},
      {"the monitor's Reset typed", false, [this] { port->TermKeyDown(QByteArray("\x1b\x13\x1c\x1c\x1c\x1c\x0c")); }},
      {"a command pad's LIST",
       false,
       [this] { kw::sequenceRunner().enqueue(PadCommands::classicCommand(port.get(), QStringLiteral("LIST"), false)); }},
      {"a UART button", false, [this] { core->UARTBB_Action(0); }},
      {"ESC written by another window", false, [this] { port->SendData(QByteArrayLiteral("\x1b\x14"), 0); }},
      {"ESC to the local app", true, [this] { port->SendData(QByteArrayLiteral("\x1b"), 0); }},
      {"app mode left", true, [this] { core->ovap_Completed(kw::ToolResult{}); }},
      {"routing back to the board", true, [this] { core->AppModeBB_Action(false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The last case's send is over (after its break it waited for the board to settle).
    ASSERT_TRUE(kwtest::waitUntil([] { return !kw::sequenceRunner().busy(); }, 5000));
    HeldServer silent;  // never answers
    core->RazIvoziBB_Action(true);
    core->mAppTerm = c.appMode;
    core->mAppWork = c.appMode;
    const QByteArray line = "MJ GET 127.0.0.1:" + QByteArray::number(silent.port()) + "/wait\n";
    for (int read = 0; read < 200; ++read) {
      core->SetReceiveData(line.repeated(50));
      EXPECT_LE(core->MJ().waiting(), kw::RazIvozi::kWaitLimit);
    }
    ASSERT_TRUE(kwtest::waitUntil([&] { return silent.requests == 1; }, 5000));
    EXPECT_TRUE(core->MJ().busy());
    c.leave();
    if (c.lateOutput)
      for (int read = 0; read < 200; ++read) core->SetReceiveData(line.repeated(50));
    EXPECT_FALSE(core->MJ().busy());
    EXPECT_EQ(core->MJ().waiting(), 0);
    ASSERT_TRUE(kwtest::waitUntil([&] { return silent.closed == 1; }, 5000));  // the call was ended
    kwtest::spin(300);
    EXPECT_EQ(silent.requests, 1);
  }
}

// Bytes with 1B that stop no board leave the call running: a code image's bytes are data, and
// the link between the local app and the board passes each one's output on to the other.
TEST_F(RazIvoziTest, BytesThatStopNoBoardLeaveTheCallRunning) {
  struct Case {
    const char* name;
    std::function<void()> write;
  } const cases[] = {
      {"a code image holding 1B", [this] { port->DoSendRaw(QByteArrayLiteral("\x1b"), QStringLiteral("x")); }},
      {"the local app's output passed to the board", [this] { core->SendData(QByteArrayLiteral("\x1b"), 1); }},
      {"the board's output passed to the local app", [this] { core->SendData(QByteArrayLiteral("\x1b"), 2); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HeldServer silent;  // never answers
    core->SetReceiveData("MJ GET 127.0.0.1:" + QByteArray::number(silent.port()) + "/wait\n");
    ASSERT_TRUE(kwtest::waitUntil([&] { return silent.requests == 1; }, 5000));
    c.write();
    kwtest::spin(100);
    EXPECT_TRUE(core->MJ().busy());
    EXPECT_EQ(silent.closed, 0);
    core->RazIvoziBB_Action(false);
    core->RazIvoziBB_Action(true);
  }
}

// The same on the send runner's virtual clock, which tells how long the board has been quiet.
class RazIvoziStopTest : public RazIvoziTest {
protected:
  void SetUp() override {
    virtualClock = true;
    RazIvoziTest::SetUp();
  }
};

// After a stop of a board that talks on, its output is that program's until the board says it
// took the stop, however long it talks, however long it falls quiet once the senders stopped
// waiting for it, and whatever is sent to it meanwhile: its report of the break, even after what
// the program left on its line, or its prompt ends the old lines within a read. A command or a
// Return sent after the stop does not: the board reads it only after its word. Keys without a
// line end end nothing either.
TEST_F(RazIvoziStopTest, AfterAStopTheAddOnTakesLinesAgainOnceTheBoardTookIt) {
  kwtest::HttpResponse hi;
  hi.body = "hi\n";
  server.route(QStringLiteral("/x"), hi);
  const QString call = QStringLiteral("MJ GET %1/x\n").arg(host());
  struct Case {
    const char* name;
    std::function<void()> after;  // what follows the stop before the board's next call
    QString reads;                // what the board prints in front of its call, in the same read
  } const cases[] = {
      {"the board's report of the break", [] {}, QStringLiteral("Break in 20\n20 INPUT A\n")},
      {"the report after INPUT's prompt", [] {}, QStringLiteral("?Break in 20\n20 INPUT A\n")},
      {"the report of a direct command", [] {}, QStringLiteral("Break\n")},
      {"the board's prompt", [] {}, QStringLiteral("OK\n")},
      {"a command typed after the stop, then the report", [this] { port->DoSendPlain(QByteArray("RUN\n")); },
       QStringLiteral("MJ GET 127.0.0.1:1/old\nBreak in 20\n20 INPUT A\n")},
      {"Return typed after the stop, then the report", [this] { core->TermKeyDown("\r"); },
       QStringLiteral("MJ GET 127.0.0.1:1/old\n?Break in 20\n20 INPUT A\n")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    read(QStringLiteral("LINE\n"));  // the board runs a program
    core->TermKeyDown("\x1b");
    ASSERT_TRUE(board->waitForReceived("\x1b"));
    // Old lines, a long quiet spell, and keys with no line end (the break's DC4, the monitor's
    // clearing keys): the add-on takes none of them.
    for (qint64 talked = 0; talked < 2 * TermCore::kSettleLimitMs; talked += 100) {
      read(call);
      clock->advance(100);
    }
    clock->advance(10 * TermCore::kSettleMs);
    port->SendData(QByteArrayLiteral("\x14\x13\x1c\x0c"), 0);
    read(QStringLiteral("MJ GE"));  // an old line begun
    c.after();
    clock->runUntilIdle();
    kwtest::spin(50);
    board->takeReceived();
    // The rest of the old line, then the board's word, then its next call: only that is made.
    read(QStringLiteral("T %1/x\n").arg(host()) + c.reads + call);
    ASSERT_TRUE(board->waitForReceived("hi\n"));
    EXPECT_EQ(answered(300), QByteArray("hi\n"));
  }
  EXPECT_EQ(server.requests.size(), qsizetype(std::size(cases)));
}

// The next command was sent after a stop while the board's output lags: it waits for the board's
// report of the break, and the lines read before that report are the old program's, read late.
// They start no call, however they are cut into reads; the command goes after the report, and
// the call after it (the new program's) is made and answered, without a word.
TEST_F(RazIvoziStopTest, LinesInFrontOfTheBreakReportStartNoCallThoughTheNextCommandWasSent) {
  kwtest::HttpResponse hi;
  hi.body = "hi\n";
  server.route(QStringLiteral("/x"), hi);
  HeldServer late;
  late.answer("7\n");
  const QString oldCall = QStringLiteral("MJ GET 127.0.0.1:%1/old\n").arg(late.port());
  read(oldCall);
  ASSERT_TRUE(board->waitForReceived("7\n"));
  core->TermKeyDown("\x1b");
  port->DoSendPlain(QByteArray("RUN\n"));
  kwtest::spin(50);
  board->takeReceived();
  const QString late1 = oldCall + oldCall + oldCall;
  for (qsizetype at = 0; at < late1.size(); at += 7) {
    read(late1.mid(at, 7));
    clock->advance(TermCore::kSettleMs / 3);
  }
  kwtest::spin(200);
  EXPECT_EQ(late.requests, 1);
  EXPECT_FALSE(core->MJ().busy());
  read(QStringLiteral("Break in 10\n1"));
  clock->advance(TermCore::kSettleMs / 3);
  EXPECT_FALSE(board->takeReceived().contains("RUN"));  // not before the board's word
  read(QStringLiteral("0 ?\"MJ GET x\"\n"));
  clock->runUntilIdle();
  kwtest::spin(50);
  EXPECT_TRUE(board->takeReceived().contains("RUN"));
  read(QStringLiteral("MJ GET %1/x\n").arg(host()));
  ASSERT_TRUE(board->waitForReceived("hi\n"));
  EXPECT_EQ(answered(300), QByteArray("hi\n"));
  EXPECT_EQ(late.requests, 1);
  EXPECT_EQ(server.requests.size(), 1);
  EXPECT_TRUE(services.messages().isEmpty()) << services.messages().join(QLatin1Char('\n')).toStdString();
}

// An answer goes only to the program that asked for it: one that comes after the board printed
// what may be its prompt waits until the board prints on (the program printed "OK" or a line
// ending in "Break" itself and waits in INPUT); one whose program has ended is never typed at the
// prompt, and the add-on's log names it once the next command or a stop goes.
TEST_F(RazIvoziStopTest, AnAnswerIsTypedOnlyToTheProgramThatAskedForIt) {
  struct Case {
    const char* name;
    QString after;      // what the board prints after the call, before the answer comes
    QString then;       // what it prints after the answer came
    bool typed;         // the answer reaches the board
    std::function<void()> next;  // what goes to the board then
  } const cases[] = {
      {"a program printing OK, then INPUT", QStringLiteral("OK\n"), QStringLiteral("?"), true, [] {}},
      {"a program printing a line Break, then INPUT", QStringLiteral("Break\n"), QStringLiteral("?"), true, [] {}},
      {"a program that ended, then a command", QStringLiteral("OK\n"), {}, false,
       [this] { port->DoSendPlain(QByteArray("LIST\n")); }},
      {"a program that ended, then a stop", QStringLiteral("Break in 10\n10 ?\"MJ GET x\"\n"), {}, false,
       [this] { core->TermKeyDown("\x1b"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HeldServer held;
    port->DoSendPlain(QByteArray("RUN\n"));
    clock->runUntilIdle();
    kwtest::spin(50);
    board->takeReceived();
    read(QStringLiteral("MJ GET 127.0.0.1:%1/y\n").arg(held.port()));
    ASSERT_TRUE(kwtest::waitUntil([&] { return held.requests == 1; }, 5000));
    read(c.after);
    const qsizetype logged = core->MJ().log().size();
    held.answer("42\n");
    EXPECT_EQ(answered(300), QByteArray());
    read(c.then);
    c.next();
    clock->runUntilIdle();
    const QByteArray got = answered(300);
    EXPECT_EQ(got.contains("42"), c.typed) << got.toStdString();
    EXPECT_EQ(core->MJ().log().size(), logged + (c.typed ? 0 : 1));
    if (!c.typed) EXPECT_TRUE(core->MJ().log().back().contains(QStringLiteral("prompt")));
    read(QStringLiteral("\nOK\n"));
    core->RazIvoziBB_Action(false);
    core->RazIvoziBB_Action(true);
  }
}

// The add-on's log is read on its button in the terminal window: the tooltip names the answers it
// dropped, the last few whole and newest last, without a message for each; with nothing logged it
// is the button's own tooltip.
class RazIvoziWindowTest : public TermTest {
protected:
  kwtest::VirtualClock clock;  // before the window, so its core paces on it
  kwtest::FakeBoard* board = nullptr;
  TermWin* w = nullptr;
  void SetUp() override {
    TermTest::SetUp();
    board = &addBoard();
    terminal::installPort();
    w = TermWin::instance();
    w->findChild<QPushButton*>(QStringLiteral("ConnectPB"))->click();
    ASSERT_TRUE(w->core().mConnected);
  }
  void TearDown() override {
    delete TermWin::existing();
    kw::setTermSendPort(nullptr);
    TermTest::TearDown();
  }
  QString tip() const { return w->findChild<QToolButton*>(QStringLiteral("RazIvoziBB"))->toolTip(); }
  // The tooltip's text as it reads on the screen, its paragraphs as lines.
  QString shown() const {
    const QString text = tip();
    return Qt::mightBeRichText(text) ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
  }
};

TEST_F(RazIvoziWindowTest, TheButtonsTooltipShowsTheLastAnswersTheAddOnDropped) {
  const QString plain = QStringLiteral("RazIvozi simulatior...");
  EXPECT_EQ(tip(), plain);
  w->findChild<QToolButton*>(QStringLiteral("RazIvoziBB"))->click();
  ASSERT_TRUE(w->core().mMJSim);
  EXPECT_EQ(tip(), plain);

  // A program asks, ends before the answer comes, and the next command goes: the answer is dropped.
  HeldServer held;
  kw::termSendPort()->DoSendPlain(QByteArray("RUN\n"));
  clock.runUntilIdle();
  kwtest::spin(50);
  board->takeReceived();
  w->core().SetReceiveData(QStringLiteral("MJ GET 127.0.0.1:%1/y\n").arg(held.port()).toUtf8());
  ASSERT_TRUE(kwtest::waitUntil([&] { return held.requests == 1; }, 5000));
  w->core().SetReceiveData("OK\n");
  held.answer("WEATHER 42\n");
  kwtest::spin(300);
  kw::termSendPort()->DoSendPlain(QByteArray("LIST\n"));
  clock.runUntilIdle();
  kwtest::spin(300);
  EXPECT_FALSE(board->takeReceived().contains("WEATHER"));
  ASSERT_EQ(w->core().MJ().log().size(), 1);
  const QStringList lines = shown().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 2) << shown().toStdString();
  EXPECT_EQ(lines[0], plain);
  EXPECT_TRUE(lines[1].contains(QStringLiteral("\"WEATHER 42\""))) << lines[1].toStdString();
  EXPECT_TRUE(lines[1].contains(QStringLiteral("prompt"))) << lines[1].toStdString();
  EXPECT_TRUE(services.messages().isEmpty()) << services.messages().join(QLatin1Char('\n')).toStdString();

  // Later entries push the oldest out of the tooltip; each shows whole, the newest last.
  const QStringList later{QStringLiteral("first <later> & entry"), QStringLiteral("second later entry"),
                          QStringLiteral("third later entry")};
  for (const QString& entry : later) w->core().MJ().note(entry);
  EXPECT_EQ(shown().split(QLatin1Char('\n'), Qt::SkipEmptyParts), QStringList{plain} + later);
}

// A line is the board's word that its program ended only as the board prints it: a message alone
// on its line, or one naming the line it stopped in, whose listing follows. Words that merely
// end like it are old lines like any other.
TEST(OldOutputTest, OnlyTheBoardsOwnWordsEndTheOldLines) {
  using Word = kw::OldOutput::Word;
  struct Case {
    const char* line;
    Word word;
  } const cases[] = {
      {"OK", Word::Prompt},        {"Break", Word::Break},     {"Break in 20", Word::Break},
      {"?Break in 20", Word::Break}, {"GOT 5Break in 7", Word::Break}, {"BOOK", Word::None},
      {"OK?", Word::None},         {"Break in 2x", Word::None}, {"Break in ", Word::None},
      {"MJ GET x/OK", Word::None}, {"", Word::None},          {"Breaking", Word::None},
      {"Divide by 0 in 30", Word::Report}, {"Syntax error", Word::Report}, {"\x13\x0cOK", Word::Prompt},
      {"OK OK", Word::None},       {"TEA Break", Word::None},  {"TEA File error", Word::None},
      {"?Break", Word::None},      {"File error", Word::Report}, {"TEA Break in 30", Word::Break},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(kw::OldOutput::boardWord(c.line), c.word);
  }
  // The report cut between two reads, and a long old line before it, end the old lines as well,
  // once the listing of the line it names has come; without that listing it was no report.
  for (const bool listed : {true, false}) {
    SCOPED_TRACE(listed ? "listed" : "not listed");
    kw::OldOutput old;
    old.sent("RUN\n");
    old.breakSent();
    EXPECT_EQ(old.split(QByteArray(5000, 'x') + "\n?Bre").heard, QByteArray());
    const QByteArray rest = QByteArray("ak in 20\n") + (listed ? "20 ?\"x\";\n" : "") + "MJ GET a\n";
    const kw::OldOutput::Parts parts = old.split(rest);
    EXPECT_EQ(parts.heard, QByteArray(listed ? "MJ GET a\n" : ""));
    EXPECT_EQ(old.waiting(), !listed);
  }
}

// After a break, the board's lines are old until its word that it stopped (the next command goes
// only after it): its break report, the command's own prompt or a program's error report, in the
// form the board prints them. A board at its prompt or in the quiet mode says nothing: the
// sender's bound (noWord) ends the old lines. The next command's lines follow, its own "OK" or
// "...Break" lines too.
TEST(OldOutputTest, TheOldCommandsWordEndsTheOldLinesWhateverWentOutMeanwhile) {
  struct Read {
    const char* text;
    const char* heard;
  };
  struct Case {
    const char* name;
    const char* before;  // what the board printed before the break, after RUN went out
    std::vector<Read> reads;
    const char* begun = "";  // an old line begun when the break went
    const char* setup = "";  // sent before RUN
    bool silent = false;     // no word comes: the sender's bound passes
  } const cases[] = {
      {"the report in a later read", "MJ GET z\n",
       {{"MJ GET a\n", ""}, {"Break in 10\n10 ?x\nMJ GET b\n", "MJ GET b\n"}}},
      {"the report in the same read", "MJ GET z\n", {{"MJ GET a\nBreak\nMJ GET b\n", "MJ GET b\n"}}},
      {"the report cut between reads", "MJ GET z\n",
       {{"MJ GET a\n?Bre", ""}, {"ak in 20\n20 ?x\nMJ GET b\n", "MJ GET b\n"}}},
      {"the listing cut between reads", "MJ GET z\n",
       {{"Break in 10\n1", ""}, {"0 ?x\nMJ GET b\n", "MJ GET b\n"}}},
      {"the rest of an old line begun before the break", "MJ GET z\n",
       {{"T a\nMJ GET b\n", ""}, {"Break in 10\n10 x\nMJ GET c\n", "MJ GET c\n"}},
       "MJ GE"},
      {"the old command's own prompt", "MJ GET z\n", {{"MJ GET a\nOK\nMJ GET b\n", "MJ GET b\n"}}},
      {"the old command's error report", "MJ GET z\n",
       {{"MJ GET a\nSyntax error in 10\n10 x\nMJ GET b\n", "MJ GET b\n"}}},
      {"an old program calling after its OK", "MJ GET z\nOK\nMJ GET z\n",
       {{"OK\nMJ GET a\nOK\n", ""}, {"MJ GET a\nBreak\nMJ GET b\n", "MJ GET b\n"}}},
      {"the new program's own words after the report", "MJ GET z\n",
       {{"Break\nMJ GET b\nTEA Break\nOK\nMJ GET c\n", "MJ GET b\nTEA Break\nOK\nMJ GET c\n"}}},
      {"lines ending in a report's words", "MJ GET z\n",
       {{"MJ GET a\nTEA Break\nMJ GET a\nTEA File error\n", ""}, {"Break\nMJ GET b\n", "MJ GET b\n"}}},
      {"a program's line naming a line without its listing", "MJ GET z\n",
       {{"Break in 10\nMJ GET a\n", ""}, {"Break in 10\n10 ?x\nMJ GET b\n", "MJ GET b\n"}}},
      {"an error's words alone on a line", "MJ GET z\n",
       {{"File error\nMJ GET a\n", ""}, {"Break\nMJ GET b\n", "MJ GET b\n"}}},
      {"a board at its prompt", "MJ GET z\nOK\n",
       {{"MJ GET b\nTEA Break\n", "MJ GET b\nTEA Break\n"}, {"OK\nMJ GET c\n", "OK\nMJ GET c\n"}},
       "", "", true},
      {"a board thought running after an answered INPUT and a long line", "?\n-5\nToo long\n",
       {{"MJ GET b\n", "MJ GET b\n"}}, "", "INPUT B\n-5\nX\n", true},
      {"the quiet mode", "LINE\n", {{"MJ GET b\n", "MJ GET b\n"}}, "", "OK 2\n", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kw::OldOutput old;
    old.sent(c.setup);
    old.sent("RUN\n");
    old.split(c.before);
    old.breakSent();
    EXPECT_TRUE(old.split(c.begun).heard.isEmpty());
    if (old.quiet()) EXPECT_TRUE(old.split("MJ GET a\nOK\nBreak\n").heard.isEmpty());
    EXPECT_TRUE(old.waiting());
    if (c.silent) old.noWord();
    old.sent("\x14RUN\n");
    for (const Read& r : c.reads) {
      SCOPED_TRACE(r.text);
      const kw::OldOutput::Parts parts = old.split(r.text);
      EXPECT_EQ(parts.heard, QByteArray(r.heard));
      EXPECT_EQ(parts.old + parts.heard, QByteArray(r.text));
    }
  }
}

// What the board is doing, read from what went out and what it printed: a command's word leaves
// it at its prompt until it prints on (a command typed ahead runs), a report's listing belongs to
// the report, and output after the prompt with nothing sent shows the "OK" was its program's.
TEST(OldOutputTest, TheBoardIsAtItsPromptOnlyWhileItsOutputSaysSo) {
  struct Step {
    const char* sent;
    const char* read;
    bool atPrompt;
    bool wentOn = false;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
  } const cases[] = {
      {"a command and its prompt", {{"?1\n", " 1\n", false}, {"", "OK\n", true}}},
      {"commands typed ahead", {{"NEW\n?1\n", "OK\n", true}, {"", " 1\n", false, true}, {"", "OK\n", true}}},
      {"a line a program prints in a report's words", {{"RUN\n", "TEA Break\n", false}, {"", "Break\n", true}}},
      {"a program line and a remark run nothing", {{"10 ?1\n' x\n", "", true}}},
      {"the OK statement ends its command without a word", {{"OK 1\n", "", true}}},
      {"a report and its listing", {{"RUN\n", "Break in 10\n10 ?1\n", true}}},
      {"a program printing OK, then INPUT", {{"RUN\n", "MJ GET y\nOK\n", true}, {"", "?", false, true}}},
      {"a program calling after its OK: its OK lines after that",
       {{"RUN\n", "OK\n", true}, {"", "MJ GET y\n", false, true}, {"", "OK\n", false}}},
      {"a command typed on the board's own keyboard", {{"RUN\n", "OK\n", true}, {"", "SET\n", false, true},
                                                     {"", "OK\n", true}}},
      {"answered, its prompt again", {{"RUN\n", "OK\n?", false, true}, {"", "\nGOT 1\nOK\n", true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kw::OldOutput old;
    for (const Step& step : c.steps) {
      SCOPED_TRACE(step.read);
      const quint64 before = old.wentOn();
      old.sent(step.sent);
      // The answer of the last case goes to the INPUT the board waits in.
      if (std::string_view(step.read).starts_with("\nGOT")) old.sent("1\n", true);
      old.split(step.read);
      EXPECT_EQ(old.mayBeAtPrompt(), step.atPrompt);
      EXPECT_EQ(old.wentOn() != before, step.wentOn);
    }
  }
}

// A board that goes on printing calls after the stop without a word that it took it (it
// ignores ESC) keeps the add-on deaf: once that has lasted longer than a board takes to settle,
// the user is told why, once; a board that reports the stop sooner is no news. Switching the
// add-on off and on starts it afresh: the next call is made though the board still talks.
TEST_F(RazIvoziStopTest, ABoardThatTalksOnAfterAStopIsToldAndSwitchingTheAddOnStartsItAfresh) {
  kwtest::HttpResponse hi;
  hi.body = "hi\n";
  server.route(QStringLiteral("/x"), hi);
  const QString call = QStringLiteral("MJ GET %1/x\n").arg(host());
  read(QStringLiteral("LINE\n"));  // the board runs a program
  const auto talk = [&](qint64 forMs) {
    for (qint64 talked = 0; talked < forMs; talked += 100) {
      read(call);
      clock->advance(100);
    }
    kwtest::spin(50);
  };
  core->TermKeyDown("\x1b");
  talk(TermCore::kSettleLimitMs - 500);
  read(QStringLiteral("Break in 10\n10 ?\"MJ GET x\"\n") + call);
  ASSERT_TRUE(board->waitForReceived("hi\n"));
  board->takeReceived();
  clock->advance(TermCore::kSettleLimitMs);
  read(call);
  ASSERT_TRUE(board->waitForReceived("hi\n"));
  board->takeReceived();
  EXPECT_TRUE(services.messages().isEmpty()) << services.messages().join(QLatin1Char('\n')).toStdString();
  const qsizetype made = server.requests.size();
  EXPECT_EQ(made, 2);

  core->TermKeyDown("\x1b");
  talk(3 * TermCore::kSettleLimitMs);
  EXPECT_EQ(server.requests.size(), made);
  ASSERT_EQ(services.messages().size(), 1);
  EXPECT_TRUE(services.messages()[0].contains(QStringLiteral("MJ"))) << services.messages()[0].toStdString();
  core->RazIvoziBB_Action(false);
  core->RazIvoziBB_Action(true);
  read(call);
  ASSERT_TRUE(board->waitForReceived("hi\n"));
  EXPECT_EQ(server.requests.size(), made + 1);
  EXPECT_EQ(services.messages().size(), 1);
}

}  // namespace
