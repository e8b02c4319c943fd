// The Wi-Fi add-on on the real terminal core against the real Orvane_App whose output reaches
// the terminal late: every byte the board prints is read 100, 500 or 2,000 ms after it was
// printed, cut into several reads. Every sender that stops the board and starts a program, at
// its own pace: the stopped program's late lines start no call and get no answer, the new
// program's calls are made and answered, and the board's program is as it was. Judged by the
// requests the add-on made and when (against the bytes on the wire), the bytes on the wire, what
// the board printed and its LIST.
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

// What runs when the sender stops the board (typed through the terminal, as a user would), and
// what the new program prints right after its call.
struct Row {
  const char* name;
  QByteArray old;    // a direct command; HOST stands for the server; empty: the board is idle
  QByteArray after;  // statements after the new program's call
};

void PrintTo(const Row& r, std::ostream* out) { *out << r.name; }

class LateOutputTest : public AppBoardWindowTest, public ::testing::WithParamInterface<Row> {
protected:
  kwtest::LoopbackHttpServer server;
  NotedNetwork* network = nullptr;
  LateLine line;
  QByteArray appWire;  // what the terminal wrote to its local app
  qint64 readBase = 0;  // bytes the terminal read before the line was laid
  QByteArray program;
  QByteArray host;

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
              "\n20 INPUT A\n30 ?\"GOT\";A\n42 REM KEEP\n";
    kwtest::spin(100);
    readBase = w->core().receivedTotal();
    line.deliver = [this](const QByteArray& bytes) { app->toLine(bytes); };
    app->divert = [this](const QByteArray& out) { line.push(out); };
  }
  void TearDown() override {
    if (app) app->divert = nullptr;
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
    core.hooks.SendOVApp = [this, send](const QByteArray& bytes) {
      appWire += bytes;
      send(bytes);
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

  // One stop and start: what the row's old command runs is stopped by the sender while the
  // terminal reads lagMs behind the board.
  void stopAndStart(Starter starter, int lagMs) {
    const Row& row = GetParam();
    if (!row.old.isEmpty()) {
      QByteArray old = row.old;
      old.replace("HOST", host);
      const qsizetype made = oldRequests();
      typeCommand(old + "\n");
      ASSERT_TRUE(paceInRealTime([&] { return oldRequests() >= made + 3; }, 10000));
    }
    // The terminal falls behind while the old command prints: lagMs of its lines are on their way
    // when the sender stops it.
    line.setLag(lagMs);
    if (!row.old.isEmpty()) paceInRealTime([] { return false; }, lagMs);
    const qsizetype from = line.printed.size();
    const qsizetype sent = wire().size();
    const qsizetype requests = network->made.size();
    start(starter, program);
    ASSERT_TRUE(paceInRealTime([&] { return line.printed.indexOf("GOT", from) >= 0; }, 10000 + 3 * lagMs))
        << line.printed.mid(from).right(400).toStdString();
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
    for (const int lag : {100, 500, 2000}) {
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
            ":?\"OK\""}),
    [](const ::testing::TestParamInfo<Row>& param) { return std::string(param.param.name); });

}  // namespace
