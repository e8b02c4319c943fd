// Hot paths of the program-slot window, on an offscreen window with 132 rows:
//   BM_FinishSearchROM   a 64 KB slot listing applied and both list files saved   target 2 ms
//                        (two listings in turn, so every run changes the files)
//   BM_SaveAndLoadROM    both list files written and read back into the list      target 10 ms
//                        (a changed note each run, so the files are rewritten)
//   BM_ApplyReply        the listing applied to the rows alone (no widgets, no files)
#include "prefs/PreferClass.h"
#include "transfer/RomWin.h"
#include "transfer/SlotLists.h"

#include <QApplication>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// A slot listing of about 64 KB: every slot's first line, again and again, with strings,
// comments and board codes, as a board that repeats its listing would send it.
QByteArray listing(const QByteArray& mark = "slot") {
  QByteArray reply = "FILES0\n";
  int n = 0;
  while (reply.size() < 64 * 1024) {
    const int slot = n % 132 < 4 ? n % 132 : 100 + n % 132 - 4;
    reply += QByteArray::number(slot) + " 10 PRINT \"\xb1\xb2 " + mark + " " + QByteArray::number(n) + "\":REM \xc0\xc1\n";
    ++n;
  }
  return reply;
}

struct Setup {
  QTemporaryDir dir;
  PreferClass pref;
  RomWin* win = nullptr;
  Setup() {
    pref.mROMFolder = dir.path();
    pref.mBoardRom = 0;
    pref.mEepromRom = 0;
    AppModule::gPref = &pref;
    win = RomWin::instance();
    win->LoadROM();
  }
  ~Setup() {
    delete win;
    AppModule::gPref = nullptr;
  }
};

void BM_FinishSearchROM(benchmark::State& state) {
  Setup s;
  const QByteArray replies[] = {listing("one"), listing("two")};
  int n = 0;
  for (auto _ : state) s.win->FinishSearchROM(replies[n++ % 2]);
  state.counters["rows"] = double(s.win->rows().size());
}
BENCHMARK(BM_FinishSearchROM)->Unit(benchmark::kMillisecond);

void BM_SaveAndLoadROM(benchmark::State& state) {
  Setup s;
  s.win->FinishSearchROM(listing());
  int n = 0;
  for (auto _ : state) {
    state.PauseTiming();
    {
      const QSignalBlocker quiet(s.win->rlb());
      s.win->rlb()->item(0, 2)->setText(QString::number(n++));
    }
    state.ResumeTiming();
    s.win->SaveROMdata();
    s.win->LoadROM();
  }
  state.counters["rows"] = double(s.win->rows().size());
}
BENCHMARK(BM_SaveAndLoadROM)->Unit(benchmark::kMillisecond);

void BM_ApplyReply(benchmark::State& state) {
  QList<SlotLists::SlotRow> rows = SlotLists::parseListFile(SlotLists::freshOnBoardFile() + SlotLists::freshEepromFile());
  const QByteArray reply = listing();
  for (auto _ : state) benchmark::DoNotOptimize(SlotLists::applyReply(rows, reply));
}
BENCHMARK(BM_ApplyReply)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
