// Hot paths of the shell. Targets: a new window's menu bar plus one enabling pass 5 ms (every
// window builds one when it opens); a simulator search that finds nothing 100 us (the terminal
// runs it on every menu-enabling pass); a picture accessor's cache hit 50 ns (the palette and
// image pickers call theirs three times on every paint); 64 MB of one output line that never
// ends, read from a child through the tool runner, at 20 MB/s or more and as fast in its second
// half as in its first (counters first_half_MBps, second_half_MBps), with at most 4 KB of it held
// (most_pending_bytes): the terminal's app mode reads a running BASIC loop this way. Needs a
// QApplication, so this program has its own main (offscreen).
#include "app/App.h"
#include "app/MainMenuBar.h"
#include "platform/AppPlaces.h"
#include "platform/MenuPort.h"
#include "platform/Pictures.h"
#include "platform/ToolRunner.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QWidget>

#include <benchmark/benchmark.h>

namespace {

void BM_MenuBarAndEnablingPass(benchmark::State& state) {
  MainMenuBar::instance();
  App::instance()->bindMenuHandlers();
  for (auto _ : state) {
    QWidget window;
    QMenuBar* bar = kw::menu::makeMenuBar(&window);
    kw::menu::updateEnabled(&window);
    benchmark::DoNotOptimize(bar);
  }
}
BENCHMARK(BM_MenuBarAndEnablingPass)->Unit(benchmark::kMicrosecond);

void BM_OrvaneAppMiss(benchmark::State& state) {
  QTemporaryDir root;
  kw::places::Places places;
  places.appDir = root.path() + QStringLiteral("/a/b/c/d/e/app");
  places.resourcesDir = root.path() + QStringLiteral("/a/b/c/d/e/Resources");
  for (auto _ : state) benchmark::DoNotOptimize(kw::places::GetOrvaneAppFile(root.path() + QStringLiteral("/none"), places));
}
BENCHMARK(BM_OrvaneAppMiss)->Unit(benchmark::kMicrosecond);

void BM_PictureCacheHit(benchmark::State& state) {
  benchmark::DoNotOptimize(kw::_x_pcpallete());
  for (auto _ : state) benchmark::DoNotOptimize(kw::_x_pcpallete());
}
BENCHMARK(BM_PictureCacheHit);

void BM_EndlessOutputLine(benchmark::State& state) {
  constexpr qint64 kTotal = qint64(64) << 20;
  for (auto _ : state) {
    kw::ToolRunner runner;
    qint64 received = 0, mostPending = 0;
    double halfMs = 0;
    QElapsedTimer clock;
    QObject::connect(&runner, &kw::ToolRunner::dataReceived, [&](const QByteArray& chunk) {
      received += chunk.size();
      mostPending = std::max(mostPending, qint64(runner.pendingLineBytes()));
      if (halfMs == 0 && received >= kTotal / 2) halfMs = double(clock.nsecsElapsed()) / 1e6;
    });
    QEventLoop loop;
    QObject::connect(&runner, &kw::ToolRunner::finished, &loop, &QEventLoop::quit);
    kw::ToolRun run;
    run.program = QStringLiteral("/bin/sh");
    run.arguments = {QStringLiteral("-c"), QStringLiteral("yes A | tr -d '\\n' | head -c %1").arg(kTotal)};
    clock.start();
    runner.startInteractive(run);
    loop.exec();
    const double allMs = double(clock.nsecsElapsed()) / 1e6;
    if (received != kTotal) state.SkipWithError("not every byte arrived");
    state.counters["first_half_MBps"] = 32.0 / (halfMs / 1000.0);
    state.counters["second_half_MBps"] = 32.0 / ((allMs - halfMs) / 1000.0);
    state.counters["most_pending_bytes"] = double(mostPending);
  }
}
BENCHMARK(BM_EndlessOutputLine)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  App app(argc, argv);
  // The benchmarks lie apart from the build's programs: their tool runs take its watcher.
  kw::places::SetCompanionFolder(QStringLiteral(KW_BIN_DIR));
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
