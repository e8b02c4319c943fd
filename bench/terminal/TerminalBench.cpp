// The terminal receiving 1 MiB from a board at the line rates of 115200 and 921600 baud (10 bits
// a byte), through the real serial port on a pseudo-terminal, into the real window (offscreen).
// Targets: every byte dispatched (1,048,576) and the hex view ending in the hex of the last
// 10,000 bytes; done within 5 % of the line time (91 s, 11.4 s); a 10 ms probe timer at most
// 100 ms late at 115200 and 250 ms at 921600; under half a core at 115200.
// Counters: line_time_ratio (wall / line time), probe_late_ms, cpu_cores (CPU / wall),
// dispatched, hex_tail_ok; worst_gap_cpu_ms is the CPU the user-interface thread used during the
// worst probe gap (small: the thread waited for a core), worst_gap_user_ms the part of it in user
// mode (the program's own work), and gaps_over_50ms counts late probes.
// One run each: the figures are of one whole stream.
// Also: one poll of a listing import on a full receive view, one check of a 1 MB capture, and
// 10,000 body lines of the add-on emulation's POST collection.
#include "platform/SerialLink.h"
#include "prefs/PreferClass.h"
#include "support/FakeBoard.h"
#include "support/TestEnv.h"
#include "support/VirtualClock.h"
#include "controls/TextAreaEx.h"
#include "terminal/HexView.h"
#include "terminal/RazIvozi.h"
#include "terminal/TermListing.h"
#include "terminal/TermWin.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

namespace {

double threadCpuMs() {
  rusage use{};
  getrusage(RUSAGE_THREAD, &use);
  return double(use.ru_utime.tv_sec + use.ru_stime.tv_sec) * 1000.0 +
         double(use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1000.0;
}

// The thread's user time alone: work of the program, apart from the kernel's (page faults,
// system calls, and a virtual CPU held up by its host, which this VM books as system time).
double threadUserMs() {
  rusage use{};
  getrusage(RUSAGE_THREAD, &use);
  return double(use.ru_utime.tv_sec) * 1000.0 + double(use.ru_utime.tv_usec) / 1000.0;
}

double cpuSeconds() {
  rusage use{};
  getrusage(RUSAGE_SELF, &use);
  return double(use.ru_utime.tv_sec + use.ru_stime.tv_sec) + double(use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e6;
}

// 1 MiB of board output: numbered program lines with CR LF, as a LIST prints them.
QByteArray boardOutput() {
  QByteArray out;
  for (int n = 10; out.size() < (1 << 20); n += 10)
    out += QByteArray::number(n) + " PRINT \"HELLO, BOARD\";I*" + QByteArray::number(n % 97) + ":GOTO 10\r\n";
  out.resize(1 << 20);
  return out;
}

void BM_ReceiveStream(benchmark::State& state) {
  const int baud = int(state.range(0));
  const double bytesPerSecond = baud / 10.0;
  const QByteArray data = boardOutput();
  const double lineSeconds = double(data.size()) / bytesPerSecond;
  for (auto _ : state) {
    kwtest::FakeBoard board;
    kw::setPortNameProvider([&] { return QStringList{board.portName()}; });
    TermWin* w = TermWin::instance();
    w->BaudPM->setCurrentText(QString::number(baud));
    w->core().DoConnect();
    if (!w->core().mConnected) {
      state.SkipWithError("the fake board's port did not open");
      break;
    }
    // A terminal in use has shown board text before: its fonts are found and its glyphs cached
    // (the first paint costs about 100 ms, once per run), then cleared.
    w->core().SetReceiveData(data.left(4000), 0);
    w->flushViews();
    kwtest::spin(200);
    w->ClearBB_Action();
    QElapsedTimer wall;
    qint64 lastProbe = 0, probeLate = 0;
    double lastCpu = threadCpuMs(), stallCpu = 0, stallAt = 0;
    double lastUser = threadUserMs(), stallUser = 0;
    int lateOver50 = 0;
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    QObject::connect(&probe, &QTimer::timeout, [&] {
      const qint64 now = wall.elapsed();
      const double cpuNow = threadCpuMs();
      const double userNow = threadUserMs();
      const qint64 late = now - lastProbe - 10;
      if (late > 50) ++lateOver50;
      // The CPU the event loop spent during the worst gap tells work from waiting for a core.
      if (late > probeLate) {
        probeLate = late;
        stallCpu = cpuNow - lastCpu;
        stallUser = userNow - lastUser;
        stallAt = double(now) / 1000.0;
      }
      lastProbe = now;
      lastCpu = cpuNow;
      lastUser = userNow;
    });
    const double cpu0 = cpuSeconds();
    wall.start();
    probe.start(10);
    board.stream(data, bytesPerSecond);
    const int limitMs = int(lineSeconds * 1500);
    kwtest::waitUntil([&] { return w->core().receivedTotal() >= data.size(); }, limitMs);
    w->flushViews();
    const double seconds = double(wall.elapsed()) / 1000.0;
    const double cpu = cpuSeconds() - cpu0;
    probe.stop();
    state.SetIterationTime(seconds);
    w->flushViews();
    const QString shown = w->HexEF->toPlainText();
    state.counters["dispatched"] = double(w->core().receivedTotal());
    state.counters["hex_tail_ok"] = shown.endsWith(QString::fromLatin1(data.right(10000).toHex().toUpper())) ? 1 : 0;
    state.counters["line_time_ratio"] = seconds / lineSeconds;
    state.counters["probe_late_ms"] = double(probeLate);
    state.counters["worst_gap_cpu_ms"] = stallCpu;
    state.counters["worst_gap_user_ms"] = stallUser;
    state.counters["gaps_over_50ms"] = lateOver50;
    state.counters["worst_gap_at_s"] = stallAt;
    state.counters["cpu_cores"] = cpu / seconds;
    delete w;
    kw::setPortNameProvider({});
  }
}
BENCHMARK(BM_ReceiveStream)->Arg(921600)->Arg(115200)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// One chunk into a full receive view: the cut back to 10,000 characters and the batch written.
// Target: under 20 ms (a stall the user would see as a stutter of the stream).
void BM_ViewCutAndFlush(benchmark::State& state) {
  TermWin* w = TermWin::instance();
  QByteArray line = "10 PRINT \"HELLO, BOARD\";I*7:GOTO 10\r\n";
  QByteArray full;
  while (full.size() < 20010) full += line;
  for (auto _ : state) {
    state.PauseTiming();
    w->ClearBB_Action();
    w->core().SetReceiveData(full, 0);
    w->flushViews();
    state.ResumeTiming();
    w->core().SetReceiveData(line, 0);
    w->flushViews();
    QCoreApplication::processEvents();
  }
  delete w;
}
BENCHMARK(BM_ViewCutAndFlush)->Unit(benchmark::kMillisecond);

// A 64-byte read of a board line into views that already hold text. Target: under 1 ms.
void BM_ChunkIntoViews(benchmark::State& state) {
  TermWin* w = TermWin::instance();
  const QByteArray chunk = boardOutput().left(64);
  w->core().SetReceiveData(boardOutput().left(8000), 0);
  w->flushViews();
  for (auto _ : state) {
    w->core().SetReceiveData(chunk, 0);
    w->flushViews();
  }
  delete w;
}
BENCHMARK(BM_ChunkIntoViews)->Unit(benchmark::kMicrosecond);

// One poll of a running import on a full receive view (20,000 characters, no marker yet): the
// view's text read, the load answer and the listing looked for. Target: under 1 ms.
void BM_ImportTick(benchmark::State& state) {
  TermWin* w = TermWin::instance();
  QByteArray full;
  while (full.size() < 20000) full += "10 PRINT \"HELLO, BOARD\";I*7:GOTO 10\r\n";
  w->core().SetReceiveData(full.left(20000), 0);
  w->flushViews();
  for (auto _ : state) {
    const QString view = w->ResEF->toPlainText();
    QString listing;
    benchmark::DoNotOptimize(TermListing::loadAnswer(view, QStringLiteral("LOAD5")));
    benchmark::DoNotOptimize(TermListing::listing(view, &listing));
  }
  delete w;
}
BENCHMARK(BM_ImportTick)->Unit(benchmark::kMicrosecond);

// One check of a capture holding just under 1 MB without its end marker (control pairs looked
// for and removed, the marker looked for, the limits checked). Target: under 5 ms.
void BM_CaptureCheck(benchmark::State& state) {
  kwtest::VirtualClock clock;
  StringViews views;
  TermCore core(views);
  QByteArray capture;
  for (int i = 0; capture.size() < TermCore::kCaptureLimit - 8; ++i) capture += QByteArray::number(i % 256) + "\n";
  capture.resize(TermCore::kCaptureLimit - 1);
  core.mRec = capture;
  core.mRecOnly = true;
  for (auto _ : state) {
    core.RecOnlyTimer_Action();
    if (!core.mRecOnly) {
      state.SkipWithError("the capture ended");
      break;
    }
  }
}
BENCHMARK(BM_CaptureCheck)->Unit(benchmark::kMillisecond);

// 10,000 body lines of an open POST collection arriving in 1 KB reads. Target: under 5 ms.
void BM_MJBodyLines(benchmark::State& state) {
  QByteArray lines;
  for (int n = 1; n <= 10000; ++n) lines += QByteArray::number(n * 10) + " PRINT \"HELLO\";I\n";
  QList<QByteArray> reads;
  for (qsizetype at = 0; at < lines.size(); at += 1024) reads << lines.mid(at, 1024);
  for (auto _ : state) {
    kw::RazIvozi mj;
    mj.mPostStart = true;
    mj.mPostURL = QStringLiteral("127.0.0.1:1/p");
    for (const QByteArray& read : reads) mj.DoRazIvoziData(read);
    benchmark::DoNotOptimize(mj.mPostData.size());
  }
}
BENCHMARK(BM_MJBodyLines)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  kwtest::TempHome home;
  QApplication app(argc, argv);
  PreferClass pref;
  AppModule::gPref = &pref;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  AppModule::gPref = nullptr;
  return 0;
}
