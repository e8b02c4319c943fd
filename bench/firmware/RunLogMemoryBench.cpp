// The writers' logs in memory: a board or a tool that never stops writing must not make the
// window grow. Target: the resident memory after 100 MB of log differs from that after 1 MB by
// less than a full log takes (counter cap_mb: what the log added when filled to its cap of
// kLogLimit characters; growth_mb and its cap_ratio, target under 1; growth_10_100_mb, the
// growth once the log has run a while, target about 0), and the log keeps no undo steps
// (counter undo_steps, target 0). Rows: the ESP writer's output area (the monitor's and the
// tool's) with one line that never ends, and the LPC run log with a tool printing short lines.
#include "FirmwareBenchSupport.h"

#include "firmware/EspWin.h"
#include "firmware/IspWin.h"
#include "firmware/RunLog.h"
#include "prefs/PreferClass.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

enum Row { EndlessLine, ShortLines };

void BM_LogMemoryFlat(benchmark::State& state) {
  const Row row = Row(state.range(0));
  constexpr qint64 kMb = 1 << 20;
  const QString chunk = row == EndlessLine
                            ? QString(64 * 1024, u'y')
                            : QStringLiteral("rst:0x1 (POWERON_RESET),boot:0x13 (SPI_FAST_FLASH_BOOT) ok\n").repeated(1024);
  for (auto _ : state) {
    std::unique_ptr<QMainWindow> window;
    QPlainTextEdit* log = nullptr;
    std::function<void(const QString&)> append;
    if (row == EndlessLine) {
      auto* w = new EspWin;
      window.reset(w);
      log = w->rEF;
      append = [w](const QString& text) { w->esptool_DataAvailable(text); };
    } else {
      auto* w = new IspWin;
      window.reset(w);
      log = w->rEF;
      append = [w](const QString& text) { w->Isp_DataAvailable(text); };
    }
    window->show();
    QCoreApplication::processEvents();
    // What a full log takes: the resident memory the log adds up to its cap.
    const double empty = firmware_bench::residentMb();
    qint64 written = 0;
    auto appendUpTo = [&](qint64 total) {
      while (written < total) {
        const QString piece = chunk.left(int(std::min<qint64>(chunk.size(), total - written)));
        append(piece);
        written += piece.size();
        QCoreApplication::processEvents();
      }
    };
    appendUpTo(firmware::kLogLimit);
    const double capMb = firmware_bench::residentMb() - empty;
    appendUpTo(kMb);
    const double afterOne = firmware_bench::residentMb();
    appendUpTo(10 * kMb);
    const double afterTen = firmware_bench::residentMb();
    appendUpTo(100 * kMb);
    const double afterHundred = firmware_bench::residentMb();
    state.counters["cap_mb"] = capMb;
    state.counters["rss_1mb_mb"] = afterOne;
    state.counters["growth_mb"] = afterHundred - afterOne;
    state.counters["cap_ratio"] = (afterHundred - afterOne) / capMb;
    state.counters["growth_10_100_mb"] = afterHundred - afterTen;
    state.counters["undo_steps"] = log->document()->availableUndoSteps();
    state.counters["shown_chars"] = double(log->document()->characterCount());
  }
}
BENCHMARK(BM_LogMemoryFlat)->Arg(EndlessLine)->Arg(ShortLines)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) { return firmware_bench::runBenchmarks(argc, argv); }
