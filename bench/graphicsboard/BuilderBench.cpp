// The command assistant's hot paths. Targets: both forms of any command < 20 us; SPRITE USER with
// its picture preview < 100 us; a slider step's whole chain (slider, field, slider, builder,
// both fields) < 2 ms; a hover repaint of the sprite picker's sheet < 2 ms.
#include "graphicsboard/PanBuilders.h"
#include "graphicsboard/PanEditWin.h"
#include "graphicsboard/PanPictures.h"
#include "graphicsboard/RevIdozModule.h"
#include "graphicsboard/SprWin.h"

#include <QImage>

#include <benchmark/benchmark.h>

namespace {

void ensureModel() {
  if (!revidozmodule::gPcInited) revidozmodule::pcinit();
}

// Every command's two forms from the opening state, one command per iteration.
void BM_BuildEveryCommand(benchmark::State& state) {
  const panbuilders::PanState s;
  int row = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(panbuilders::buildRow(row, s));
    row = (row + 1) % panbuilders::kCommandRows;
  }
}
BENCHMARK(BM_BuildEveryCommand);

void BM_SpriteUserWithPreview(benchmark::State& state) {
  ensureModel();
  const panbuilders::PanState s;
  for (auto _ : state) {
    benchmark::DoNotOptimize(panbuilders::PCSpriteUser(s));
    benchmark::DoNotOptimize(panpictures::DrawStampPreview(s.StampPM[2]));
  }
}
BENCHMARK(BM_SpriteUserWithPreview);

// One step of the LINE page's x1 slider through the window's handlers to both command fields.
void BM_SliderStepChain(benchmark::State& state) {
  ensureModel();
  PanEditWin w;
  w.RaiseOpenEvents();
  w.CommandPM()->setCurrentIndex(1);
  int v = 20;
  for (auto _ : state) {
    v = v == 20 ? 21 : 20;
    w.xySld(0)->setValue(v);
  }
  if (w.CmdEF(0)->text() != QStringLiteral("PC LINE 14 05 3C 28 00") &&
      w.CmdEF(0)->text() != QStringLiteral("PC LINE 15 05 3C 28 00"))
    state.SkipWithError("the chain did not reach the command field");
}
BENCHMARK(BM_SliderStepChain)->Unit(benchmark::kMicrosecond);

// A pointer move over the picker: the cell, then the repaint's sheet copy and frame, drawn.
void BM_SprWinHoverRepaint(benchmark::State& state) {
  ensureModel();
  SprWin w;
  QImage target(w.sprcan()->size(), QImage::Format_ARGB32_Premultiplied);
  int x = 0;
  for (auto _ : state) {
    w.sprcan_MouseMove(x, 30);
    w.sprcan()->render(&target);  // the canvas's paint: sheet copy and frame
    x = (x + 25) % 400;
  }
}
BENCHMARK(BM_SprWinHoverRepaint)->Unit(benchmark::kMicrosecond);

}  // namespace
