// Web emulator benchmarks. Targets: a 64 KB program's address cut into send chunks with their
// echoes within 5 ms (the send starts at once after the read); 64 KB escaped for a script
// within 2 ms; a palette code typed into the page's program field within 50 ms (median, real
// web engine), so typing keeps up with the hand.
#include "formats/RAZarLink.h"
#include "webemu/PageBridge.h"
#include "webemu/RAZarLogic.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

const QString kBase = QStringLiteral("http://127.0.0.1:9/app/Orvane");

// 64 KB of BASIC lines with strings holding kana and graphics codes.
QByteArray program64K() {
  QByteArray text;
  for (int line = 10; text.size() < 64 * 1024; line += 10)
    text += QByteArray::number(line) + " PRINT \"\xB1\xB2 AB\xE0\":A=A+1\n";
  return text.left(64 * 1024);
}

void BM_AddressToChunksAndEchoes(benchmark::State& state) {
  const QString address =
      OVFDModule::RAZarAddress(0) + QStringLiteral("/#") + QString::fromLatin1(OVFDModule::MakeRAZarURL(program64K()));
  for (auto _ : state) {
    QByteArray data = *RAZarLogic::sendBuffer(*RAZarLogic::pageProgram(address, RAZarLogic::Taking::Send));
    qsizetype echoed = 0;
    while (!data.isEmpty()) {
      const QByteArray chunk = RAZarLogic::takeChunk(data, 9);
      echoed += RAZarLogic::echoText(chunk, QStringLiteral("\r\n")).size();
    }
    benchmark::DoNotOptimize(echoed);
  }
}
BENCHMARK(BM_AddressToChunksAndEchoes)->Unit(benchmark::kMillisecond);  // target 5 ms

void BM_Escape64K(benchmark::State& state) {
  QString text = QString::fromLatin1(program64K());
  text.replace(QLatin1Char('A'), QLatin1Char('\''));
  for (auto _ : state) benchmark::DoNotOptimize(RAZarLogic::jsStringBody(text));
}
BENCHMARK(BM_Escape64K)->Unit(benchmark::kMillisecond);  // target 2 ms

// Runs the event loop until done() or 5 s.
bool spinUntil(const std::function<bool()>& done) {
  QElapsedTimer t;
  t.start();
  while (!done()) {
    if (t.elapsed() > 5000) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
  }
  return true;
}

void BM_PaletteCodeInField(benchmark::State& state) {
  QWidget host;
  host.resize(600, 574);
  std::unique_ptr<webemu::PageBridge> bridge(webemu::makeEngineBridge(&host));
  auto* view = static_cast<QWebEngineView*>(bridge->view());
  view->resize(600, 574);
  host.show();
  QFile page(QStringLiteral(KW_SOURCE_DIR "/tests/webemu/emulator_page.html"));
  page.open(QIODevice::ReadOnly);
  bool loaded = false;
  QObject::connect(view, &QWebEngineView::loadFinished, [&](bool) { loaded = true; });
  view->setHtml(QString::fromUtf8(page.readAll()), QUrl(kBase + QStringLiteral("/")));
  if (!spinUntil([&] { return loaded; })) {
    state.SkipWithError("the page did not load");
    return;
  }
  int code = 0;
  for (auto _ : state) {
    const QByteArray bytes(1, char(65 + code++ % 26));
    for (const QString& script : RAZarLogic::importScripts(bytes)) bridge->runScript(script);
    bool seen = false;
    view->page()->runJavaScript(QStringLiteral("kw.imports.length ? kw.imports[kw.imports.length - 1] : ''"),
                                [&](const QVariant& v) { seen = v.toString() == QString::fromLatin1(bytes); });
    if (!spinUntil([&] { return seen; })) {
      state.SkipWithError("the code never reached the field");
      return;
    }
  }
}
BENCHMARK(BM_PaletteCodeInField)->Unit(benchmark::kMillisecond)->Iterations(50)->Repetitions(3)
    ->ReportAggregatesOnly(true);  // target 50 ms, median

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
