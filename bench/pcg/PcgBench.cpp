// Hot paths of the character editor and font viewer, on offscreen windows:
//   BM_DrawFont   the viewer's DrawFont: 256 glyphs drawn, 16,384 pixels read back, the
//                 2,048-line text set                                    target 100 ms
//   BM_DragStep   one drag step on the current grid: the cell set, SetPixelData (both data
//                 texts) and the preview repainted                       target 5 ms
#include "charset/BoardFonts.h"
#include "pcg/FontCharWin.h"
#include "pcg/PCGWin.h"
#include "pcg/PaintCanvas.h"

#include <QApplication>
#include <QMouseEvent>

#include <benchmark/benchmark.h>

namespace {

void BM_DrawFont(benchmark::State& state) {
  CharModule::registerBoardFonts();
  FontCharWin win;
  win.show();
  QApplication::processEvents();
  const QString family = QStringLiteral("Orvane-for-Display 1.4");
  for (auto _ : state) win.DrawFont(family);
}
BENCHMARK(BM_DrawFont)->Unit(benchmark::kMillisecond);

void BM_DragStep(benchmark::State& state) {
  PCGWin win;
  win.show();
  QApplication::processEvents();
  PCGGridCanvas* grid = win.GridCanvas(0);
  auto send = [grid](QEvent::Type type, QPointF p) {
    QMouseEvent e(type, p, p, grid->mapToGlobal(p), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid, &e);
  };
  send(QEvent::MouseButtonPress, {8, 8});
  int step = 0;
  for (auto _ : state) {
    // Across the grid and back, so every step enters another cell and changes it.
    step = (step + 1) % 64;
    send(QEvent::MouseMove, {double(16 * (step % 8) + 8), double(16 * (step / 8) + 8)});
    win.PrevCV()->repaint();
    if (step == 63) {
      state.PauseTiming();
      grid->Clear();
      state.ResumeTiming();
    }
  }
  send(QEvent::MouseButtonRelease, {8, 8});
}
BENCHMARK(BM_DragStep)->Unit(benchmark::kMicrosecond);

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
