// The command assistant's hot paths. Targets: both forms of any command < 20 us; SPRITE USER with
// its picture preview < 100 us; a hover repaint of the sprite picker's sheet < 2 ms.
#include "graphicsboard/PanBuilders.h"
#include "graphicsboard/PanPictures.h"
#include "graphicsboard/RevIdozModule.h"
#include "graphicsboard/SprWin.h"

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

// A pointer move over the picker: the cell, then the repaint's sheet copy and frame, drawn.
void BM_SprWinHoverRepaint(benchmark::State& state) {
  ensureModel();
  SprWin w;
  w.show();
  int x = 0;
  for (auto _ : state) {
    w.sprcan_MouseMove(x, 30);
    w.sprcan()->repaint();
    x = (x + 25) % 400;
  }
}
BENCHMARK(BM_SprWinHoverRepaint)->Unit(benchmark::kMicrosecond);

}  // namespace
