// Hot paths of the preferences window. Targets: building the window from its layout rows and
// showing it the first time (offscreen) 80 ms, so that with its loading the opening stays within
// 200 ms; one accessor call 100 ns (the behaviour reaches every control through them, several
// hundred times while opening and storing). Needs a QApplication: own main, offscreen.
#include "charset/BoardFonts.h"
#include "prefswin/PrefWin.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

void BM_BuildAndFirstShow(benchmark::State& state) {
  for (auto _ : state) {
    PrefWin win;
    win.setWindowModality(Qt::NonModal);
    win.show();
    QCoreApplication::processEvents();
    benchmark::DoNotOptimize(win.ppp());
  }
}
BENCHMARK(BM_BuildAndFirstShow)->Unit(benchmark::kMillisecond);

void BM_Accessor(benchmark::State& state) {
  PrefWin win;
  qint64 i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(win.SyntaxEF(i));
    benchmark::DoNotOptimize(win.KeyBufferCB());
    i = (i + 1) % 12;
  }
  state.SetItemsProcessed(2 * state.iterations());
}
BENCHMARK(BM_Accessor);

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  CharModule::registerBoardFonts();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
