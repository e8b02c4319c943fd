// Side-panel benchmarks. Targets: a NaviCC built under 50 ms and switched by ChangeOS under
// 16 ms (one frame); 10,000 send-runner steps on a hand-moved clock under 10 ms; and, on the
// real precise timers, 100 classic commands whose pauses keep within 5 ms of their 10 and 20 ms
// (reported as counters: worst deviation and mean gap).
#include "panels/NaviCC.h"
#include "panels/PadCommands.h"
#include "platform/AppGlobals.h"
#include "platform/SequenceRunner.h"
#include "platform/TermSendPort.h"
#include "prefs/PreferClass.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>

#include <benchmark/benchmark.h>

#include <map>

namespace {

// Time moves only when runAll jumps it to the next due entry, so a chain of pauses runs through
// without any real waiting. Entries sort by due time, then by the running order number, so two
// callbacks due at the same millisecond run in the order they were scheduled.
class StepClock final : public kw::SequenceClock {
public:
  qint64 nowMs() const override { return now; }
  void callAfter(int ms, std::function<void()> fn) override { due.emplace(std::make_pair(now + ms, order++), std::move(fn)); }
  void runAll() {
    while (!due.empty()) {
      auto first = due.begin();
      now = first->first.first;
      auto fn = std::move(first->second);
      // The entry leaves the map before its callback runs, so whatever the callback schedules is
      // picked up by the next pass of the loop.
      due.erase(first);
      fn();
    }
  }
  qint64 now = 0;
  quint64 order = 0;
  std::multimap<std::pair<qint64, quint64>, std::function<void()>> due;
};

// A terminal that notes when each byte came.
class TimingTerm final : public kw::TermSendPort {
public:
  QWidget* TermWin() override { return nullptr; }
  bool mConnected() const override { return true; }
  bool mTermMonitor() const override { return false; }
  bool TermKeyDown(const QString&) override { return true; }
  bool TermKeyDown(const QByteArray&) override { return true; }
  bool SendData(const QByteArray&, int) override { return note(); }
  bool DoSendHex(const QByteArray&, bool) override { return note(); }
  bool DoSendHexAsc(const QByteArray&, const QString&, bool) override { return note(); }
  void DoSendPlain(const QByteArray&) override {}
  void DoSend(const QString&) override {}
  void DoAcquireList(const QString&, QObject*) override {}
  // Without a clock nothing is stored, which keeps the vector from growing during the runs that
  // only count steps.
  bool note() {
    if (clock) times.push_back(clock->nsecsElapsed());
    return true;
  }
  QElapsedTimer* clock = nullptr;
  std::vector<qint64> times;
};

void BM_NaviCCBuilt(benchmark::State& state) {
  for (auto _ : state) {
    // The panel dies at the end of each pass, so its destruction is timed along with its
    // construction.
    NaviCC navi;
    benchmark::DoNotOptimize(&navi);
  }
}
BENCHMARK(BM_NaviCCBuilt)->Unit(benchmark::kMillisecond);

void BM_ChangeOS(benchmark::State& state) {
  QPlainTextEdit area;
  NaviCC navi;
  navi.InitNavi(&area, nullptr);
  qint64 machine = 1;
  for (auto _ : state) {
    // Cycles 2, 3, 1, 2 and so on, so each call after the first asks for a different machine than
    // the one before.
    machine = machine % 3 + 1;
    navi.ChangeOS(machine);
  }
}
BENCHMARK(BM_ChangeOS)->Unit(benchmark::kMillisecond);

void BM_RunnerSteps10000(benchmark::State& state) {
  TimingTerm term;
  kw::TermSendPort* previous = kw::setTermSendPort(&term);
  StepClock clock;
  kw::sequenceRunner().setClock(&clock);
  // 5,000 key sends with a pause after each: 10,000 steps.
  kw::SendSequence seq(&term);
  for (int i = 0; i < 5000; ++i) seq.Key(QByteArray("A")).Pause(10);
  for (auto _ : state) {
    kw::sequenceRunner().enqueue(seq);
    clock.runAll();
  }
  // The runner and the port setting outlive this function, so both must let go of the local clock
  // and terminal before it returns.
  kw::sequenceRunner().setClock(nullptr);
  kw::setTermSendPort(previous);
}
BENCHMARK(BM_RunnerSteps10000)->Unit(benchmark::kMillisecond);

void BM_RealTimerGaps100Commands(benchmark::State& state) {
  TimingTerm term;
  kw::TermSendPort* previous = kw::setTermSendPort(&term);
  QElapsedTimer clock;
  term.clock = &clock;
  double worst = 0, meanGap10 = 0, meanGap20 = 0, over5 = 0;
  for (auto _ : state) {
    term.times.clear();
    clock.start();
    // "CLS": ESC, DC4 (20 ms apart), 40 ms, then four characters 10 ms apart, 10 ms after.
    for (int i = 0; i < 100; ++i) kw::sequenceRunner().enqueue(PadCommands::classicCommand(&term, QStringLiteral("CLS"), false));
    while (kw::sequenceRunner().busy()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // Expected gap before each send within one command: -, 20, 40, 10, 10, 10; between commands 10.
    const int expected[6] = {10, 20, 40, 10, 10, 10};
    double sum10 = 0, sum20 = 0;
    int n10 = 0, n20 = 0;
    // Starts at 1 because a gap needs a send before it. Six sends make a command, so k = 1 expects
    // 20 ms, k = 2 expects 40, and k = 6, the first send of the second command, expects 10. One
    // send more or less would shift every later expectation.
    for (size_t k = 1; k < term.times.size(); ++k) {
      const double gap = double(term.times[k] - term.times[k - 1]) / 1e6;
      const int want = expected[k % 6];
      worst = std::max(worst, std::abs(gap - want));
      if (std::abs(gap - want) > 5) ++over5;
      if (want == 10) sum10 += gap, ++n10;
      if (want == 20) sum20 += gap, ++n20;
    }
    // The zero check covers a run in which no gap of that length was expected.
    meanGap10 = n10 ? sum10 / n10 : 0;
    meanGap20 = n20 ? sum20 / n20 : 0;
  }
  state.counters["worst_dev_ms"] = worst;
  state.counters["gaps_off_by_5ms"] = over5;
  state.counters["mean_gap10_ms"] = meanGap10;
  state.counters["mean_gap20_ms"] = meanGap20;
  kw::setTermSendPort(previous);
}
// One command takes 20 + 40 + 4 x 10 = 100 ms, so a single pass already lasts about 10 s.
BENCHMARK(BM_RealTimerGaps100Commands)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  // Must come before the QApplication, which picks its platform plugin when constructed; a value
  // already set in the environment wins.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  PreferClass prefs;
  AppModule::gPref = &prefs;
  AppModule::gTargetOS = 1;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // The global points at a local, so it is cleared before prefs is destroyed.
  AppModule::gPref = nullptr;
  return 0;
}
