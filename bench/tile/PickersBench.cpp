// The tile command pickers as a user meets them, on offscreen windows: a picker must be up
// within 20 ms of the click that opens it (creation, rows, relabelling, shown), and the jump
// picker's 64 rows must be built within 1 ms.
#include "charset/BoardFonts.h"
#include "prefs/PreferClass.h"
#include "tile/PickerLogic.h"
#include "tile/QGotoWin.h"
#include "tile/QSpelIWin.h"
#include "tile/TovLanguage.h"

#include <QApplication>
#include <QTimer>

#include <benchmark/benchmark.h>

namespace {

// 63 readable tile lines, as the tile view shows a full program.
QString program63() {
  QStringList lines;
  for (int i = 1; i <= 63; ++i)
    lines << QStringLiteral("%1 Turn LED on : SPELL > LED > ON").arg(i, 2, 10, QLatin1Char(' '));
  return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// The window is painted once and closed as soon as its modal loop runs, i.e. once it is shown.
template <typename Open>
void openAndClose(Open open) {
  QTimer::singleShot(0, [] {
    if (QWidget* w = QApplication::activeModalWidget()) {
      w->repaint();
      w->close();
    }
  });
  open();
}

// Target: 20 ms from creation to shown, 27 rows relabelled into vocabulary 5.
void BM_CommandPickerOpens(benchmark::State& state) {
  TovLanguage::gQLn = 5;
  PreferClass pref;
  pref.mTovMicro = 1;
  AppModule::gPref = &pref;
  QWidget caller;
  caller.setGeometry(10, 10, 90, 55);
  for (auto _ : state) {
    openAndClose([&] {
      QSpelIWin w(&caller);
      benchmark::DoNotOptimize(w.DoCmd(&caller, QString()));
    });
  }
  AppModule::gPref = nullptr;
  TovLanguage::gQLn = 0;
}
BENCHMARK(BM_CommandPickerOpens)->Unit(benchmark::kMillisecond);

// Target: 20 ms from creation to shown, on a program of 63 lines.
void BM_GotoPickerOpens(benchmark::State& state) {
  const QString program = program63();
  QWidget caller;
  caller.setGeometry(10, 10, 120, 300);
  for (auto _ : state) {
    openAndClose([&] {
      QGotoWin w(&caller);
      benchmark::DoNotOptimize(w.DoCmd(&caller, QStringLiteral("05"), program));
    });
  }
}
BENCHMARK(BM_GotoPickerOpens)->Unit(benchmark::kMillisecond);

// Target: 1 ms for the 64 rows of a 63-line program.
void BM_GotoRows(benchmark::State& state) {
  const QString program = program63();
  for (auto _ : state) benchmark::DoNotOptimize(PickerLogic::gotoRows(program));
}
BENCHMARK(BM_GotoRows)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  CharModule::registerBoardFonts();
  TovLanguage::SetTovLang();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
