// Speed of the board-font side. Targets: InitChar (the glyphs rebuilt whenever font slot 0
// changes) under 20 ms; one display font built under 2 ms; all eight built and registered
// under 50 ms, since that happens at every start-up; MakeTextPic of a 4 KB listing under
// 100 ms. Needs a QGuiApplication, so this program has its own main (offscreen).
#include "charset/BoardFonts.h"
#include "charset/CharModule.h"
#include "charset/FontBuilder.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

QByteArray latin1Text(const char* family) {
  return CharModule::builtInFontText(QLatin1StringView(family)).value().toLatin1();
}

// Target: under 20 ms.
void BM_InitChar(benchmark::State& state) {
  const QString text = CharModule::builtInFontText(QStringLiteral("Orvane-for-Display 1.4")).value();
  for (auto _ : state) CharModule::InitChar(text);
}
BENCHMARK(BM_InitChar)->Unit(benchmark::kMillisecond);

// Target: under 2 ms.
void BM_BuildOneFont(benchmark::State& state) {
  const QByteArray text = latin1Text("Orvane-for-Display 1.4");
  for (auto _ : state) {
    auto font = CharModule::buildDisplayFont(std::string_view(text.constData(), std::size_t(text.size())),
                                             "Orvane-for-Display 1.4");
    benchmark::DoNotOptimize(font.data());
  }
}
BENCHMARK(BM_BuildOneFont)->Unit(benchmark::kMillisecond);

// Target: under 50 ms for all eight, built and registered (what registerBoardFonts does once).
void BM_BuildAndRegisterEight(benchmark::State& state) {
  const QStringList families = CharModule::builtInFontFamilies();
  for (auto _ : state) {
    QList<int> ids;
    for (const QString& family : families) {
      const QByteArray text = CharModule::builtInFontText(family)->toLatin1();
      const auto font = CharModule::buildDisplayFont(std::string_view(text.constData(), std::size_t(text.size())),
                                                     family.toStdString());
      ids << QFontDatabase::addApplicationFontFromData(
          QByteArray(reinterpret_cast<const char*>(font.data()), qsizetype(font.size())));
    }
    state.PauseTiming();
    for (int id : ids) QFontDatabase::removeApplicationFont(id);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_BuildAndRegisterEight)->Unit(benchmark::kMillisecond);

// Target: under 100 ms for a 4 KB listing saved as PNG.
void BM_MakeTextPic4K(benchmark::State& state) {
  CharModule::InitChar(CharModule::builtInFontText(QStringLiteral("Orvane-for-Display 1.4")).value());
  QByteArray listing;
  for (int n = 10; listing.size() < 4096; n += 10) {
    listing += QByteArray::number(n) + " PRINT \"\xBA\xDD\xC6\xC1\xCA\":A=A+1:IF A>10 GOTO 100\n";
  }
  listing.truncate(4096);
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("LIST.PNG"));
  for (auto _ : state) {
    auto written = CharModule::MakeTextPic(listing, path, QString(), QStringLiteral("PNG"));
    benchmark::DoNotOptimize(written);
  }
}
BENCHMARK(BM_MakeTextPic4K)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
