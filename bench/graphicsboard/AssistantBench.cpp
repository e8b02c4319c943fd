// The command assistant window on offscreen Qt:
//   BM_BuildOpenShow   building all 215 controls, the open pass and the first show
//                                                                   target 150 ms
//   BM_Accessor        one accessor call (a registry lookup and a checked cast); handlers
//                      look controls up dozens of times per event   target 100 ns
#include "graphicsboard/PanEditWin.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

void BM_BuildOpenShow(benchmark::State& state) {
  for (auto _ : state) {
    PanEditWin win;
    win.RaiseOpenEvents();
    win.show();
    QApplication::processEvents();
    state.PauseTiming();
    win.hide();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_BuildOpenShow)->Unit(benchmark::kMillisecond);

void BM_Accessor(benchmark::State& state) {
  PanEditWin win;
  qint64 i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(win.xyEF(i));
    i = (i + 1) % 15;
  }
}
BENCHMARK(BM_Accessor)->Unit(benchmark::kNanosecond);

void BM_AccessorSingle(benchmark::State& state) {
  PanEditWin win;
  for (auto _ : state) benchmark::DoNotOptimize(win.CommandPM());
}
BENCHMARK(BM_AccessorSingle)->Unit(benchmark::kNanosecond);

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
