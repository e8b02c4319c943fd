// A full Tovrik program of 63 commands. Targets: the compile from token rows, ConvHextoTov and
// ConvHextoOrv each under 1 ms; the rebuild after an edit (tokeniser, compile, code view) under
// 8 ms, half a frame; the code image sent to a fake board on a pseudo-terminal through the real
// terminal core with echo on in 5.12-5.9 s, the user-interface thread never late by more than
// 50 ms (a 10 ms probe timer measures it).
// Counters: send_s (wall time of the send), probe_late_ms (the worst lateness), bytes (what the
// board got).
#include "analysis/SyntaxRules.h"
#include "editor/EditDocs.h"
#include "editor/EditWin.h"
#include "prefs/PreferClass.h"
#include "support/FakeBoard.h"
#include "support/TestEnv.h"
#include "terminal/TermTestEnv.h"
#include "tile/TileCompile.h"
#include "tile/TileViews.h"
#include "tile/TovLanguage.h"
#include "tile/TovToOrv.h"
#include "tile/TovToTov.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTimer>

#include <benchmark/benchmark.h>

namespace {

// 63 lines of every kind of statement.
QString program() {
  const char* const forms[] = {"LED 1", "OUT 3,1", "PWM 2,100", "WAIT 30", "GOTO 5", "IF [0]>5 THEN 7",
                               "A=RND(4)", "B=BTN(UP)", "?\"A\"", "LC 3,B", "A=A+1", "C=C*2", "BEEP",
                               "DRAW \"0102030405\"", "CHANNEL 3", "[0]=TICK()", "END"};
  QString text;
  for (int i = 0; i < 63; ++i)
    text += QString::number(10 * (i + 1)) + QLatin1Char(' ') + QLatin1String(forms[i % std::size(forms)]) + QLatin1Char('\n');
  return text;
}

void prepare() {
  static bool done = false;
  if (done) return;
  done = true;
  RegModule::MakeSyntaxColor();
  TovLanguage::SetTovLang();
}

void BM_CompileRows(benchmark::State& state) {
  prepare();
  const QString text = program();
  const TileCompile::Program parsed = TileCompile::program(text);
  for (auto _ : state) benchmark::DoNotOptimize(TileCompile::compile(parsed));
}
BENCHMARK(BM_CompileRows)->Unit(benchmark::kMicrosecond);

void BM_ConvHextoTov(benchmark::State& state) {
  prepare();
  const QString hex = TileCompile::compileText(program()).hex;
  for (auto _ : state) benchmark::DoNotOptimize(TovModule::ConvHextoTov(hex, true, true));
}
BENCHMARK(BM_ConvHextoTov)->Unit(benchmark::kMicrosecond);

void BM_ConvHextoOrv(benchmark::State& state) {
  prepare();
  const QString hex = TileCompile::compileText(program()).hex;
  for (auto _ : state) benchmark::DoNotOptimize(TovModule::ConvHextoOrv(hex));
}
BENCHMARK(BM_ConvHextoOrv)->Unit(benchmark::kMicrosecond);

// What the after-edit timer does in the BASIC view: tokenise, compile, render the code view.
void BM_AfterEditRebuild(benchmark::State& state) {
  prepare();
  const QString text = program();
  for (auto _ : state) {
    const QString hex = TileCompile::compileText(text).hex;
    benchmark::DoNotOptimize(TovModule::ConvHextoTov(hex, true, true));
  }
}
BENCHMARK(BM_AfterEditRebuild)->Unit(benchmark::kMillisecond);

// The fixture of the terminal's board tests, run by hand.
class SendFixture : public termtest::BoardTermTest {
public:
  void TestBody() override {}
  void up() { SetUp(); }
  void down() { TearDown(); }
  kwtest::FakeBoard& fakeBoard() { return *board; }
};

void BM_SendImage(benchmark::State& state) {
  prepare();
  for (auto _ : state) {
    SendFixture f;
    f.up();
    kw::setTileLanguagePort(&TileViews::ports());
    kw::setTileViewPort(&TileViews::ports());
    {
      EditWin editor(3);
      new EditDocs(editor);
      editor.ListEF->setPlainText(program());
      QElapsedTimer wall;
      qint64 last = 0, late = 0;
      QTimer probe;
      probe.setTimerType(Qt::PreciseTimer);
      QObject::connect(&probe, &QTimer::timeout, [&] {
        const qint64 now = wall.elapsed();
        late = std::max(late, now - last - 10);
        last = now;
      });
      wall.start();
      probe.start(10);
      editor.SendBB(1)->click();
      f.fakeBoard().waitForCount(512, 10000);
      const double seconds = double(wall.elapsed()) / 1000.0;
      probe.stop();
      state.counters["send_s"] = seconds;
      state.counters["probe_late_ms"] = double(late);
      state.counters["bytes"] = double(f.fakeBoard().received().size());
      kwtest::spin(50);
    }
    kw::setTileLanguagePort(nullptr);
    kw::setTileViewPort(nullptr);
    f.down();
  }
}
BENCHMARK(BM_SendImage)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
