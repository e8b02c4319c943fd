// Hot paths of the preferences window. Targets: building the window from its layout rows and
// showing it the first time (offscreen) 80 ms, so that with its loading the opening stays within
// 200 ms; one accessor call 100 ns (the behaviour reaches every control through them, several
// hundred times while opening and storing); the opening (construction, the controls' opening and
// the loading of the settings) with 500 installed font families 200 ms; OK with a new main
// machine and Fennick font (the glyphs rebuilt, two character-set files and kwk.txt written)
// 100 ms. Needs a QApplication: own main, offscreen, a private HOME.
#include "charset/BoardFonts.h"
#include "platform/SecretStore.h"
#include "prefs/PreferClass.h"
#include "prefswin/PrefWin.h"

#include <QApplication>
#include <QTemporaryDir>

#include <memory>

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

// The preferences the window edits, in a private home, with 500 font families installed.
struct Prefs {
  Prefs() {
    previous = kw::setSecretStore(&store);
    PreferClass::gInstalledFamilies = [] {
      QStringList families;
      for (int i = 0; i < 497; ++i) families << QStringLiteral("Family %1").arg(i);
      families << QStringLiteral("Orvane-for-Display 1.4") << QStringLiteral("Fennick-for-Display")
               << QStringLiteral("Tovrik-for-Display");
      return families;
    };
    prefs = std::make_unique<PreferClass>();
    prefs->ReadData();
    AppModule::gPref = prefs.get();
    PrefWin::gShowModal = [](PrefWin*) {};
  }
  ~Prefs() {
    AppModule::gPref = nullptr;
    prefs.reset();
    PreferClass::gInstalledFamilies = nullptr;
    kw::setSecretStore(previous);
  }
  kw::MemorySecretStore store;
  kw::SecretStore* previous = nullptr;
  std::unique_ptr<PreferClass> prefs;
};

void closeAll() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

void BM_Opening500Families(benchmark::State& state) {
  Prefs p;
  for (auto _ : state) {
    PrefWin* w = PrefWin::shared();
    benchmark::DoNotOptimize(w);
    state.PauseTiming();
    w->PushButton2()->click();
    closeAll();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Opening500Families)->Unit(benchmark::kMillisecond);

void BM_OkWithANewMainMachine(benchmark::State& state) {
  Prefs p;
  for (auto _ : state) {
    state.PauseTiming();
    p.prefs->mMainOS = 0;
    p.prefs->mOrvaneFont[2] = QStringLiteral("Fennick-for-Display");
    PrefWin* w = PrefWin::shared();
    w->MainOSPM()->setCurrentIndex(1);
    w->FontPM(1)->setCurrentIndex(w->FontPM(1)->findText(QStringLiteral("Family 3")));
    state.ResumeTiming();
    w->OK()->click();
    state.PauseTiming();
    closeAll();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OkWithANewMainMachine)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // The preferences files go into a home of the run's own.
  QTemporaryDir home;
  qputenv("HOME", home.path().toLocal8Bit());
  qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toLocal8Bit());
  qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/.local/share")).toLocal8Bit());
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Kiltwick"));
  QApplication::setOrganizationName(QStringLiteral("Pellion Utilities"));
  CharModule::registerBoardFonts();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
