// The Wi-Fi add-on on the real terminal core against the real Orvane_App whose output reaches
// the terminal late: every byte the board prints is read 100, 500 or 2,000 ms after it was
// printed, cut into several reads. Every sender that stops the board and starts a program, at
// its own pace: the stopped program's late lines start no call and get no answer, the new
// program's calls are made and answered, and the board's program is as it was. Also from the
// states a user leaves the board in (an INPUT answered, keys an INKEY loop read, a command typed
// ahead and dropped by an error, a line too long, keys typed while the port was closed), and on
// a board that takes the break late (its keys handed over late, ESC and what follows it in one
// read), also a silent one up to 2 s late: the command runs whole, and nothing else is stored.
// Judged by the requests the add-on made and when (against the bytes on the wire), the bytes on
// the wire, what the board printed, the messages and its LIST.
#include "terminal/AppBoardWindow.h"

#include "controls/TextAreaEx.h"
#include "panels/ComFunkCC.h"
#include "panels/NaviCC.h"
#include "platform/CaptureSinks.h"
#include "platform/ToolRunner.h"
#include "prefs/PreferClass.h"
#include "support/AppBoard.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestEnv.h"
#include "terminal/RazIvozi.h"
#include "terminal/TermPort.h"
#include "terminal/TermWin.h"
#include "transfer/RomWin.h"
#include "transfer/TransferInstall.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <deque>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

using namespace termtest;

namespace {

// A board's output on its way to the terminal: each chunk lagMs after it was printed, handed on
// a piece at a time, a few milliseconds apart, so the terminal reads it in several reads.
// (Nothing here decides a result: the test waits for what the board and the terminal did.)
class LateLine : public QObject {
public:
  std::function<void(const QByteArray&)> deliver;
  LateLine() {
    mSince.start();
    mTimer.setInterval(5);
    connect(&mTimer, &QTimer::timeout, this, [this] { tick(); });
  }
  // From now on output is lagMs late; 0: what is on its way comes now too (still in pieces).
  void setLag(int ms) {
    mLagMs = ms;
    if (ms > 0) return;
    for (auto& [due, bytes] : mQueue) due = 0;
  }
  void push(const QByteArray& out) {
    printed += out;
    if (mLagMs <= 0 && mQueue.empty() && mDue.isEmpty()) {
      pass(out);
      return;
    }
    mQueue.push_back({mSince.elapsed() + mLagMs, out});
    if (!mTimer.isActive()) mTimer.start();
  }
  bool idle() const { return mQueue.empty() && mDue.isEmpty(); }
  QByteArray printed;   // all the board printed
  qint64 delivered = 0;  // bytes handed to the terminal

private:
  void pass(const QByteArray& bytes) {
    delivered += bytes.size();
    if (deliver) deliver(bytes);
  }
  void tick() {
    while (!mQueue.empty() && mQueue.front().first <= mSince.elapsed()) {
      mDue += mQueue.front().second;
      mQueue.pop_front();
    }
    if (!mDue.isEmpty()) {
      const qsizetype cut = std::max<qsizetype>(24, mDue.size() / 3);
      const QByteArray piece = mDue.left(cut);
      mDue.remove(0, piece.size());
      pass(piece);
    }
    if (idle()) mTimer.stop();
  }
  QElapsedTimer mSince;
  QTimer mTimer;
  std::deque<std::pair<qint64, QByteArray>> mQueue;
  QByteArray mDue;
  int mLagMs = 0;
};

// The add-on's network, noting every request it makes with how much had gone to the board then.
class NotedNetwork : public QNetworkAccessManager {
public:
  struct Made {
    QString path;
    qsizetype wire;
  };
  std::function<qsizetype()> wireSize;
  QList<Made> made;

protected:
  QNetworkReply* createRequest(Operation op, const QNetworkRequest& request, QIODevice* data) override {
    made.append({request.url().path(), wireSize ? wireSize() : 0});
    return QNetworkAccessManager::createRequest(op, request, data);
  }
};

const Starter kStarters[] = {Starter::PadRun,         Starter::PadLrun,        Starter::SlotLrun,
                             Starter::UserCommand,    Starter::DroppedProgram, Starter::TypedEscapeRun,
                             Starter::AppModePadRun};
const char* starterName(Starter s) {
  static const char* const names[] = {"the pad's RUN",     "the pad's LRUN",           "the slot window's LRUN",
                                      "a user command",    "a dropped program",        "typed Escape and RUN",
                                      "app mode, the pad's RUN"};
  return names[int(s)];
}

// A board that acts on a break late: from an ESC on, what reaches its keyboard is held for lateMs
// and then handed over in one read, the ESC and the keys typed meanwhile together, as a board
// that notices the break late takes them (the break drops those that came with it).
class LateBreak : public QObject {
public:
  std::function<void(const QByteArray&)> pass;
  int lateMs = 0;
  void take(const QByteArray& keys) {
    if (!mHeld.isEmpty()) {
      mHeld += keys;
      return;
    }
    const qsizetype esc = lateMs > 0 ? keys.indexOf('\x1b') : -1;
    if (esc < 0) {
      pass(keys);
      return;
    }
    if (esc > 0) pass(keys.left(esc));
    mHeld = keys.mid(esc);
    QTimer::singleShot(lateMs, this, [this] { pass(std::exchange(mHeld, QByteArray())); });
  }

private:
  QByteArray mHeld;
};

// What runs when the sender stops the board (typed through the terminal, as a user would), and
// what the new program prints right after its call.
struct Row {
  const char* name;
  QByteArray old;    // a direct command; HOST stands for the server; empty: the board is idle
  QByteArray after;  // statements after the new program's call
  std::vector<int> lags = {100, 500, 2000};  // how far behind the terminal reads, a stop each
  // What the user typed before, each line once the board printed the text after it (in the
  // board's output since the line went).
  std::vector<std::pair<QByteArray, QByteArray>> before = {};
  bool closedPort = false;  // keys typed while the port was closed, before (not in app mode)
  int breakLateMs = 0;      // the board acts on ESC this late
  QByteArray lines;  // program lines after the new program's, which the old command may run
};

void PrintTo(const Row& r, std::ostream* out) { *out << r.name; }

// A program that prints nothing until it is stopped, behind the new program's end.
const QByteArray kSilentLoop = "50 END\n100 FOR I=1 TO 2:WAIT 1:I=0:NEXT\n";

class LateOutputTest : public AppBoardWindowTest, public ::testing::WithParamInterface<Row> {
protected:
  kwtest::LoopbackHttpServer server;
  NotedNetwork* network = nullptr;
  LateLine line;
  QByteArray appWire;  // what the terminal wrote to its local app
  qint64 readBase = 0;  // bytes the terminal read before the line was laid
  QByteArray program;
  QByteArray host;
  LateBreak keys;  // the board's keyboard

  void SetUp() override {
    AppBoardWindowTest::SetUp();
    if (HasFatalFailure()) return;
    network = new NotedNetwork;
    network->setParent(w);
    network->wireSize = [this] { return wire().size(); };
    w->core().MJ().setNetwork(network);
    kwtest::HttpResponse old, answer;
    old.body = "7\n";  // typed at the board's prompt, it would delete line 7
    answer.body = "42\n";
    server.route(QStringLiteral("/old"), old);
    server.route(QStringLiteral("/y"), answer);
    host = "127.0.0.1:" + QByteArray::number(server.port());
    program = "7 REM SEVEN\n10 ?\"MJ GET " + host + "/y\"" + GetParam().after +
              "\n20 INPUT A\n30 ?\"GOT\";A\n42 REM KEEP\n" + GetParam().lines;
    kwtest::spin(100);
    readBase = w->core().receivedTotal();
    line.deliver = [this](const QByteArray& bytes) { app->toLine(bytes); };
    app->divert = [this](const QByteArray& out) { line.push(out); };
    keys.pass = [this](const QByteArray& bytes) { app->toKeyboard(bytes); };
    app->keysIn = [this](const QByteArray& bytes) { keys.take(bytes); };
  }
  void TearDown() override {
    if (app) {
      app->divert = nullptr;
      app->keysIn = nullptr;
    }
    AppBoardWindowTest::TearDown();
  }

  bool appMode() const { return w->core().mAppTerm; }
  QByteArray wire() const { return appMode() ? appWire : app->wire(); }
  // All the board printed has been read by the terminal.
  bool caughtUp() {
    return paceInRealTime(
        [&] { return line.idle() && (appMode() || w->core().receivedTotal() == readBase + line.delivered); },
        10000);
  }
  // Types text through the terminal, as the user's command line.
  void typeCommand(const QByteArray& text) { w->core().SendData(text, 0); }
  // The program in the board's memory, as its LIST typed in the terminal prints it.
  QByteArray list() {
    const qsizetype from = line.printed.size();
    typeCommand("LIST\n");
    if (!paceInRealTime([&] { return line.printed.indexOf("OK\n", from) >= 0; }, 10000)) return {};
    QByteArray listed;
    for (const QByteArray& l : line.printed.mid(from).split('\n'))
      if (!l.isEmpty() && l.front() >= '0' && l.front() <= '9') listed += l + '\n';
    return listed;
  }
  // The program entered and saved in slot 3, the board at its prompt.
  void enter() {
    const qsizetype from = line.printed.size();
    typeCommand("NEW\n" + program + "SAVE3\n?\"SET\"\n");
    ASSERT_TRUE(paceInRealTime([&] { return line.printed.indexOf("SET\n", from) >= 0; }, 10000));
    ASSERT_TRUE(caughtUp());
    ASSERT_EQ(list(), program);
  }
  // The local app in place of the board, its output on the late line too.
  void toAppMode() {
    TermCore& core = w->core();
    QObject::disconnect(&core.ovap(), &kw::ToolRunner::dataReceived, &core, nullptr);
    QObject::connect(&core.ovap(), &kw::ToolRunner::dataReceived, &line,
                     [this](const QByteArray& out) { line.push(out); });
    line.deliver = [this](const QByteArray& bytes) { w->core().ovap_DataAvailable(bytes); };
    const auto send = core.hooks.SendOVApp;
    keys.pass = send;
    core.hooks.SendOVApp = [this](const QByteArray& bytes) {
      appWire += bytes;
      keys.take(bytes);
    };
    pref().mOVApFile = kwtest::binDir() + QStringLiteral("/Orvane_App");
    const qsizetype from = line.printed.size();
    w->AppModeBB->click();
    ASSERT_TRUE(core.mAppTerm);
    ASSERT_TRUE(paceInRealTime([&] { return line.printed.indexOf("OK\n", from) >= 0; }, 10000));
  }
  qsizetype oldRequests() const {
    return std::count_if(network->made.begin(), network->made.end(),
                         [](const NotedNetwork::Made& m) { return m.path == QStringLiteral("/old"); });
  }

  // What the user did before the stop: lines typed, each once the board printed what the row
  // waits for; keys typed while the port was closed.
  void userBefore() {
    const Row& row = GetParam();
    for (const auto& [typed, printed] : row.before) {
      const qsizetype from = line.printed.size();
      typeCommand(typed);
      ASSERT_TRUE(paceInRealTime([&] { return line.printed.indexOf(printed, from) >= 0; }, 10000))
          << typed.toStdString() << line.printed.mid(from).toStdString();
    }
    if (row.closedPort && !appMode()) {
      w->ConnectPB->click();
      ASSERT_FALSE(w->core().mConnected);
      for (const char c : QByteArray("?1\r")) w->core().TermKeyDown(QByteArray(1, c));
      typeCommand("?2\n");
      paceInRealTime([] { return false; }, 100);
      w->ConnectPB->click();
      ASSERT_TRUE(w->core().mConnected);
    }
    ASSERT_TRUE(caughtUp());
  }

  // One stop and start: what the row's old command runs is stopped by the sender while the
  // terminal reads lagMs behind the board.
  void stopAndStart(Starter starter, int lagMs) {
    const Row& row = GetParam();
    userBefore();
    if (HasFatalFailure()) return;
    if (!row.old.isEmpty()) {
      QByteArray old = row.old;
      old.replace("HOST", host);
      const qsizetype made = oldRequests();
      typeCommand(old + "\n");
      if (old.contains("MJ "))
        ASSERT_TRUE(paceInRealTime([&] { return oldRequests() >= made + 3; }, 10000));
      else
        paceInRealTime([] { return false; }, 300);
    }
    keys.lateMs = row.breakLateMs;
    // The terminal falls behind while the old command prints: lagMs of its lines are on their way
    // when the sender stops it.
    line.setLag(lagMs);
    if (!row.old.isEmpty()) paceInRealTime([] { return false; }, lagMs);
    const qsizetype from = line.printed.size();
    const qsizetype sent = wire().size();
    const qsizetype requests = network->made.size();
    const qsizetype told = services.messages().size();
    start(starter, program);
    ASSERT_TRUE(paceInRealTime(
        [&] { return line.printed.indexOf("GOT", from) >= 0 || services.messages().size() > told; },
        10000 + 3 * lagMs))
        << line.printed.mid(from).right(400).toStdString();
    keys.lateMs = 0;
    // Never told that the command may not have run: it ran.
    ASSERT_EQ(services.messages().size(), told) << services.messages().back().toStdString();
    line.setLag(0);
    ASSERT_TRUE(caughtUp());
    ASSERT_TRUE(paceInRealTime([&] { return line.printed.indexOf("OK\n", line.printed.indexOf("GOT", from)) >= 0; },
                               5000));
    const QByteArray after = wire().mid(sent);
    const qsizetype stop = sent + after.indexOf('\x1b');
    ASSERT_GE(stop, sent) << after.toStdString();
    // No old request after the stop; the new program's one call made once.
    for (qsizetype i = requests; i < network->made.size(); ++i) {
      const NotedNetwork::Made& m = network->made[i];
      EXPECT_FALSE(m.path == QStringLiteral("/old") && m.wire > stop) << "an old call after the stop";
    }
    EXPECT_EQ(std::count_if(network->made.begin() + requests, network->made.end(),
                            [](const NotedNetwork::Made& m) { return m.path == QStringLiteral("/y"); }),
              1);
    // No old answer on the wire after the stop, the new one once; the new program got it.
    const QByteArray stopped = wire().mid(stop);
    EXPECT_FALSE(stopped.contains("7\n") || stopped.contains("7\r")) << stopped.toStdString();
    qsizetype answers = 0;
    for (qsizetype at = stopped.indexOf("42"); at >= 0; at = stopped.indexOf("42", at + 1))
      answers += at + 2 < stopped.size() && (stopped[at + 2] == '\r' || stopped[at + 2] == '\n');
    EXPECT_EQ(answers, 1) << stopped.toStdString();
    EXPECT_TRUE(line.printed.mid(from).contains("GOT 42") || line.printed.mid(from).contains("GOT42"))
        << line.printed.mid(from).right(400).toStdString();
  }
};

TEST_P(LateOutputTest, OnlyTheNewProgramsCallsAreMadeAndAnswered) {
  enter();
  for (const Starter starter : kStarters) {
    if (starter == Starter::AppModePadRun) {
      toAppMode();
      enter();
    }
    for (const int lag : GetParam().lags) {
      SCOPED_TRACE(std::string(starterName(starter)) + ", the terminal " + std::to_string(lag) + " ms behind");
      stopAndStart(starter, lag);
      if (HasFatalFailure()) return;
    }
    SCOPED_TRACE(starterName(starter));
    EXPECT_EQ(list(), program);
  }
  EXPECT_TRUE(services.messages().isEmpty()) << services.messages().join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Rows, LateOutputTest,
    ::testing::Values(
        Row{"OldLoopWhoseServerAnswersAtOnce", "FOR I=1 TO 2:?\"MJ GET HOST/old\":WAIT 1:I=0:NEXT", ""},
        Row{"OldLoopPrintingOkBetweenCalls", "FOR I=1 TO 2:?\"MJ GET HOST/old\":?\"OK\":WAIT 1:I=0:NEXT", ""},
        Row{"NewProgramEndingALineInBreakOnAnIdleBoard", "", ":?\"TEA Break\""},
        Row{"NewProgramPrintingOkOnAnIdleBoard", "", ":?\"OK\""},
        Row{"NewProgramEndingALineInBreakAfterAStop", "FOR I=1 TO 2:?\"MJ GET HOST/old\":WAIT 1:I=0:NEXT",
            ":?\"TEA Break\""},
        Row{"NewProgramPrintingOkAfterAStop", "FOR I=1 TO 2:?\"MJ GET HOST/old\":?\"OK\":WAIT 1:I=0:NEXT",
            ":?\"OK\""},
        // Lines of the old program that end in a report's words are its own, however the
        // terminal reads them.
        Row{"OldLoopPrintingALineEndingInBreak", "FOR I=1 TO 2:?\"MJ GET HOST/old\":?\"TEA Break\":WAIT 1:I=0:NEXT",
            "", {0, 500}},
        Row{"OldLoopPrintingAnErrorsWords", "FOR I=1 TO 2:?\"MJ GET HOST/old\":?\"File error\":WAIT 1:I=0:NEXT", "",
            {0, 500}},
        // The states a user leaves the board in, none of which ends in a word of its own for each
        // line typed.
        Row{"AfterAnInputAnswered", "", "", {0}, {{"INPUT B\n", "?"}, {"-5\n", "OK\n"}, {"INPUT B\n", "?"}, {"Y\n", "OK\n"}}},
        Row{"AfterKeysAnInkeyLoopRead", "", "", {0}, {{"FOR I=1 TO 40:K=INKEY():WAIT 1:NEXT\n?7\n", "OK\n"}}},
        Row{"AfterACommandTypedAheadWasDroppedByAnError", "", "", {0}, {{"WAIT 20:?1/0\n?5\n", "Divide by 0"}}},
        Row{"AfterALineTooLong", "", "", {0}, {{"?\"" + QByteArray(240, 'L') + "\"\n", "Too long"}}},
        Row{"AfterKeysTypedWhileThePortWasClosed", "", "", {0}, {}, true},
        // A board that takes the break late: while its program prints, and while it prints nothing
        // for less and for longer than a sender waits for a silent board.
        Row{"ABoardTakingTheBreakLateWhileItPrints", "FOR I=1 TO 2:?\"MJ GET HOST/old\":WAIT 1:I=0:NEXT", "", {0},
            {}, false, 1000},
        Row{"ASilentBoardTakingTheBreakALittleLate", "FOR I=1 TO 2:WAIT 1:I=0:NEXT", "", {0}, {}, false, 150},
        // Later than a silent board is waited for before it is asked for its word, a silent direct
        // command and a silent program: every sender's command runs whole, the dropped file's lines
        // are stored whole.
        Row{"ASilentBoardTakingTheBreakLate", "FOR I=1 TO 2:WAIT 1:I=0:NEXT", "", {0}, {}, false, 800},
        Row{"ASilentProgramTakingTheBreakHalfASecondLate", "GOTO 100", "", {0}, {}, false, 500, kSilentLoop},
        Row{"ASilentProgramTakingTheBreakTwoSecondsLate", "GOTO 100", "", {0}, {}, false, 2000, kSilentLoop},
        Row{"ASilentCommandTakingTheBreakTwoSecondsLate", "FOR I=1 TO 2:WAIT 1:I=0:NEXT", "", {500}, {}, false, 2000}),
    [](const ::testing::TestParamInfo<Row>& param) { return std::string(param.param.name); });

}  // namespace
