// The firmware writers' hot paths. Targets: 200 descriptions with their firmware folders load in
// under 200 ms; one install command is built in under 50 µs; 2 MB of tool output appended to the
// run log in 4 KB chunks, no append over 16 ms (counter max_append_ms); a 1 MB burst from a board
// at 921600 baud into the ESP monitor with no event-loop stall over 50 ms (counter
// worst_gap_ms, from a 10 ms probe timer; worst_gap_cpu_ms is the thread's CPU in that gap); the
// window opens in under 2 s with a catalogue description of the largest size it reads (256 KB of
// commands, all in the Install field), and in under 100 ms with one of 100 MB, which it skips
// (counter rss_growth_mb: the resident memory the opening added); one monitor batch of a line
// that never ends is appended and shown in under 5 ms however long the line has grown.
#include "FirmwareBenchSupport.h"

#include "firmware/EspLogic.h"
#include "firmware/EspWin.h"
#include "firmware/FirmCatalogue.h"
#include "firmware/IspWin.h"
#include "firmware/RunLog.h"
#include "platform/SerialLink.h"
#include "prefs/PreferClass.h"
#include "support/FakeBoard.h"
#include "support/FakePlatformServices.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>

namespace {

double threadCpuMs() {
  rusage use{};
  getrusage(RUSAGE_THREAD, &use);
  return double(use.ru_utime.tv_sec + use.ru_stime.tv_sec) * 1000.0 +
         double(use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1000.0;
}

void write(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  f.open(QIODevice::WriteOnly);
  f.write(bytes);
}

void BM_LoadCatalogue200(benchmark::State& state) {
  QTemporaryDir dir;
  for (int i = 0; i < 200; ++i) {
    const QString name = QStringLiteral("fw%1").arg(i, 3, 10, QLatin1Char('0'));
    const QByteArray n = name.toUtf8();
    write(dir.path() + u'/' + name + u'/' + name + QStringLiteral(".json"),
          "[\n  {\n    \"name\": \"" + n + "\",\n    \"version\": \"1.0\",\n    \"path\": \"bin\",\n    \"commands\": [\n"
          "      \"--chip esp32 --port %port --baud %baud erase_flash\",\n"
          "      \"--chip esp32 --port %port --baud %baud write_flash 0x1000 %PATH\\\\boot.bin 0x10000 %PATH\\\\app.bin\"\n"
          "    ]\n  }\n]\n");
    write(dir.path() + u'/' + name + QStringLiteral("/bin/app_0x10000.bin"), "x");
  }
  for (auto _ : state) {
    firmware::FirmCatalogue c;
    c.LoadFirmJsonFolder(dir.path(), false);
    const auto records = std::count_if(c.mFirm.begin(), c.mFirm.end(), [](const FirmRef& r) { return !r->isSeparator(); });
    if (records != 200) state.SkipWithError("wrong catalogue");
  }
}
BENCHMARK(BM_LoadCatalogue200)->Unit(benchmark::kMillisecond);

// The window opening on a catalogue of one description of the given size: one record whose
// commands fill it.
void BM_OpenWithLargeDescription(benchmark::State& state) {
  const qint64 size = state.range(0);
  QTemporaryDir dir;
  QByteArray text = "[\n  {\n    \"name\": \"big\",\n    \"version\": \"1.0\",\n    \"commands\": [\n";
  const QByteArray command = "      \"--chip esp32 --port %port --baud %baud write_flash 0x1000 %PATH\\\\boot.bin\",\n";
  const QByteArray tail = "      \"erase_flash\"\n    ]\n  }\n]\n";
  while (text.size() + command.size() + tail.size() <= size) text += command;
  text += QByteArray(size - text.size() - tail.size(), ' ') + tail;
  write(dir.path() + QStringLiteral("/firmwares/big.json"), text);
  AppModule::gPref->mEspToolCk.clear();
  kwtest::FakePlatformServices quiet;  // the message about a skipped file is answered at once
  for (auto _ : state) {
    const double before = firmware_bench::residentMb();
    auto* w = new EspWin;
    w->catalogue.appDir = dir.path();
    w->DoOpen();
    state.counters["rss_growth_mb"] = firmware_bench::residentMb() - before;
    state.counters["install_chars"] = double(w->InstallEF->toPlainText().size());
    state.counters["messages"] = double(quiet.messages().size());
    state.PauseTiming();
    delete w;
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenWithLargeDescription)->Arg(firmware::FirmCatalogue::kLargestFile)->Arg(100 << 20)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_MakeCommand(benchmark::State& state) {
  FirmClass r;
  r.mName = QStringLiteral("demo");
  r.mFirmFolder = QStringLiteral("/Firm/my firm");
  r.mPath = QStringLiteral("a\\\\bin");
  r.mCommand = {QStringLiteral("--chip %chip --port %port --baud %baud --before default_reset --after hard_reset write_flash -z "
                               "--flash_mode dio --flash_freq 80m --flash_size detect 0xe000 %PATH\\\\boot_app0.bin 0x1000 "
                               "%PATH\\\\bootloader_qio_80m.bin 0x10000 %PATH\\\\fw.bin 0x8000 %PATH\\\\partitions.bin")
                    .split(u' ')};
  const firmware::EspCommandInputs in{QStringLiteral("/Tools/esptool/esptool"), QStringLiteral("ttyUSB0"),
                                      QStringLiteral("921600"), QStringLiteral("esp32")};
  for (auto _ : state) benchmark::DoNotOptimize(firmware::MakeCommand(r, in));
}
BENCHMARK(BM_MakeCommand)->Unit(benchmark::kMicrosecond);

void BM_AppendOutput2MB(benchmark::State& state) {
  const QString chunk = QString(4095, u'x') + u'\n';
  for (auto _ : state) {
    IspWin w;
    double worst = 0;
    QElapsedTimer clock;
    for (int i = 0; i < 512; ++i) {
      clock.start();
      w.Isp_DataAvailable(chunk);
      worst = std::max(worst, clock.nsecsElapsed() / 1e6);
    }
    state.counters["max_append_ms"] = worst;
  }
}
BENCHMARK(BM_AppendOutput2MB)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_MonitorBurst921600(benchmark::State& state) {
  QByteArray data;
  while (data.size() < (1 << 20)) data += "rst:0x1 (POWERON_RESET),boot:0x13 (SPI_FAST_FLASH_BOOT)\r\n";
  data.resize(1 << 20);
  for (auto _ : state) {
    kwtest::FakeBoard board;
    kw::setPortNameProvider([&] { return QStringList{board.portName()}; });
    EspWin w;
    w.BaudPMs->setCurrentText(QStringLiteral("921600"));
    w.ConnectPB->click();
    if (!w.mConnected) state.SkipWithError("monitor did not open");
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    double worst = 0, worstCpu = 0, lastCpu = threadCpuMs();
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] {
      const qint64 now = clock.elapsed();
      const double cpu = threadCpuMs();
      if (double(now - last) > worst) {
        worst = double(now - last);
        worstCpu = cpu - lastCpu;  // small: the thread waited for a core rather than worked
      }
      last = now;
      lastCpu = cpu;
    });
    probe.start(10);
    board.stream(data, 92160.0);
    kwtest::waitUntil([&] { return board.streamDone(); }, 60000);
    kwtest::spin(200);
    state.counters["worst_gap_ms"] = worst;
    state.counters["worst_gap_cpu_ms"] = worstCpu;
    state.counters["shown_bytes"] = double(w.rEF->document()->characterCount());
    kw::setPortNameProvider({});
  }
}
BENCHMARK(BM_MonitorBurst921600)->Unit(benchmark::kSecond)->Iterations(1);

// A board that prints one line without end at 921600 baud: one 30 ms batch of the monitor (2,765
// characters) appended and shown, after the line has grown to the argument's length. The time
// per batch must not grow with the line (target 5 ms a batch at every length).
void BM_EndlessLineBatch(benchmark::State& state) {
  EspWin w;
  w.resize(512, 478);
  w.show();
  const QString batch(2765, u'y');
  for (qint64 grown = 0; grown < state.range(0); grown += batch.size()) firmware::appendToLog(w.rEF, batch);
  QCoreApplication::processEvents();
  for (auto _ : state) {
    firmware::appendToLog(w.rEF, batch);
    w.rEF->viewport()->repaint();
  }
  state.counters["shown_chars"] = double(w.rEF->document()->characterCount());
}
BENCHMARK(BM_EndlessLineBatch)->Arg(64 << 10)->Arg(1 << 20)->Arg(4 << 20)->Arg(16 << 20)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return firmware_bench::runBenchmarks(argc, argv); }
