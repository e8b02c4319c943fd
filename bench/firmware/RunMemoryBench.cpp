// A flashing run's memory: a tool that prints without end (a flasher started with its own
// terminal options prints for as long as the board talks) must not make the program grow. A real
// run: a stand-in tool started through the tool runner as the writers start it (the command field
// planned and run by FlashRun), its output shown in a log as the writers show it. Rows: a tool
// printing short lines, and one printing a line that never ends.
//
// Target: the program's memory when 100 MB have been printed (taken before the run ends, so that
// what a run holds to its end counts) differs from that after 1 MB by less than a full log takes.
// Counted in the allocator's bytes in use: growth_mb, and cap_ratio against cap_mb (what a log
// holds when filled to its cap of kLogLimit characters), target under 1 either way. The resident
// memory (anonymous pages) is given too, rss_growth_mb and rss_growth_10_100_mb: it also moves
// with what the allocator keeps free for later, by a megabyte or two either way, so it is shown,
// not judged. A short run of the same kind goes first, so that the allocator has settled how it
// serves blocks of a log's size before the first mark.
#include "FirmwareBenchSupport.h"

#include "firmware/FlashRun.h"
#include "firmware/RunLog.h"
#include "platform/ShellForm.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <functional>

#include <malloc.h>

namespace {

enum Row { ShortLines, EndlessLine };

constexpr qint64 kMb = 1 << 20;

// The stand-in tool: prints its second argument's count of bytes, in lines as a flasher's
// terminal shows a board's start-up (first argument "lines") or as one line without end.
const char* const kTool = R"(#!/bin/sh
if [ "$1" = lines ]; then
  yes 'rst:0x1 (POWERON_RESET),boot:0x13 (SPI_FAST_FLASH_BOOT) ok' | head -c "$2"
else
  yes y | tr -d '\n' | head -c "$2"
fi
)";

// The program's own resident memory in MB: anonymous pages alone, not the pages of its libraries
// and fonts, which come and go with what is drawn and what the system pages out.
double anonMb() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("RssAnon:")) return double(line.mid(8).trimmed().split(' ').value(0).toLongLong()) / 1024.0;
  return 0;
}

// The allocator's bytes in use, in MB.
double heapMb() {
  const struct mallinfo2 m = mallinfo2();
  return double(m.uordblks + m.hblkhd) / double(kMb);
}

// Runs tool through FlashRun as the writers do, printing bytes in row's form into log; shown is
// told the characters shown so far after each piece. False when the run did not print them all.
bool runTool(const QString& tool, Row row, qint64 bytes, QPlainTextEdit& log, const std::function<void(qint64)>& shown) {
  const QString field = kw::shellForm(tool) + (row == ShortLines ? QStringLiteral(" lines ") : QStringLiteral(" line ")) +
                        QString::number(bytes);
  const firmware::FlashPlan plan = firmware::planFlash(field, tool, false, QStringLiteral("flasher"));
  if (!plan.ok()) return false;
  firmware::FlashRun run;
  qint64 total = 0;
  QObject::connect(&run, &firmware::FlashRun::output, &log, [&](const QString& text) {
    firmware::appendToLog(&log, text);
    total += text.size();
    if (shown) shown(total);
  });
  bool ok = false;
  QEventLoop loop;
  QObject::connect(&run, &firmware::FlashRun::finished, &loop, [&](bool succeeded) {
    ok = succeeded;
    loop.quit();
  });
  run.start(plan);
  loop.exec();
  return ok && total == bytes;
}

// What a log holds when it is filled to its cap, in the allocator's bytes in use (the resident
// memory it adds depends on what the allocator had kept from before).
double fullLogMb(Row row) {
  QPlainTextEdit log;
  log.show();
  QCoreApplication::processEvents();
  const QString piece = row == EndlessLine ? QString(4096, u'y') : QStringLiteral("rst:0x1 (POWERON_RESET),boot:0x13 ok\n").repeated(100);
  const double empty = heapMb();
  for (qsizetype shown = 0; shown < firmware::kLogLimit; shown += piece.size()) {
    firmware::appendToLog(&log, piece);
    QCoreApplication::processEvents();
  }
  return heapMb() - empty;
}

void BM_RunMemoryFlat(benchmark::State& state) {
  const Row row = Row(state.range(0));
  QTemporaryDir dir;
  const QString tool = dir.filePath(QStringLiteral("flasher"));
  {
    QFile f(tool);
    if (!f.open(QIODevice::WriteOnly) || f.write(kTool) < 0) {
      state.SkipWithError("cannot write the stand-in tool");
      return;
    }
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  for (auto _ : state) {
    {
      QPlainTextEdit warmUp;
      warmUp.show();
      if (!runTool(tool, row, 4 * kMb, warmUp, {})) {
        state.SkipWithError("the first run did not print its 4 MB");
        return;
      }
    }
    const double capMb = fullLogMb(row);
    QPlainTextEdit log;
    log.show();
    double afterOne = 0, afterTen = 0, afterHundred = 0, heapOne = 0, heapHundred = 0;
    const bool printed = runTool(tool, row, 100 * kMb, log, [&](qint64 shown) {
      if (afterOne == 0 && shown >= kMb) {
        afterOne = anonMb();
        heapOne = heapMb();
      }
      if (afterTen == 0 && shown >= 10 * kMb) afterTen = anonMb();
      if (shown == 100 * kMb) {
        afterHundred = anonMb();
        heapHundred = heapMb();
      }
    });
    if (!printed) {
      state.SkipWithError("the run did not print its 100 MB");
      return;
    }
    state.counters["cap_mb"] = capMb;
    state.counters["growth_mb"] = heapHundred - heapOne;
    state.counters["cap_ratio"] = (heapHundred - heapOne) / capMb;
    state.counters["rss_growth_mb"] = afterHundred - afterOne;
    state.counters["rss_growth_10_100_mb"] = afterHundred - afterTen;
  }
}
BENCHMARK(BM_RunMemoryFlat)->Arg(ShortLines)->Arg(EndlessLine)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) { return firmware_bench::runBenchmarks(argc, argv); }
