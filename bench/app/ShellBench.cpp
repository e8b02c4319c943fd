// Hot paths of the shell. Targets: a new window's menu bar plus one enabling pass 5 ms (every
// window builds one when it opens); a simulator search that finds nothing 100 us (the terminal
// runs it on every menu-enabling pass); a picture accessor's cache hit 50 ns (the palette and
// image pickers call theirs three times on every paint). Needs a QApplication, so this program
// has its own main (offscreen).
#include "app/App.h"
#include "app/MainMenuBar.h"
#include "platform/AppPlaces.h"
#include "platform/MenuPort.h"
#include "platform/Pictures.h"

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

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  App app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
