// Hot paths of the folder browsers, on offscreen windows:
//   BM_LoadDATA      the program list lists 5,000 entries (1,000 folders, 4,000 files)
//                                                                          target 200 ms
//   BM_TextPreview   a 200 KB program text shown in the text preview       target 100 ms
//   BM_LoadRefer     the command reference reads 1,000 files of 4 KB       target 300 ms
//   BM_PinRepaint    one repaint of the pin table with every cell filled   target 5 ms
#include "browsers/DataWin.h"
#include "browsers/PinWin.h"
#include "browsers/RefWin.h"
#include "prefs/PreferClass.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTableWidget>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Truncates any existing file, and the destructor of f flushes and closes it on return. If the
// open fails, for instance because the parent folder is absent, nothing is written and nothing is
// reported.
void write(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  if (f.open(QIODevice::WriteOnly)) f.write(bytes);
}

// Holds the global preferences for one benchmark. It is declared before the window is fetched, so
// gPref is set by then, and the pointer goes back to null at scope end.
struct Prefs {
  Prefs() { AppModule::gPref = new PreferClass(PreferClass::InitialValuesOnly{}); }
  ~Prefs() {
    delete AppModule::gPref;
    AppModule::gPref = nullptr;
  }
};

void BM_LoadDATA(benchmark::State& state) {
  QTemporaryDir dir;
  for (int i = 0; i < 1000; ++i) QDir(dir.path()).mkdir(QStringLiteral("folder%1").arg(i));
  for (int i = 0; i < 4000; ++i) write(dir.filePath(QStringLiteral("prog%1.TXT").arg(i)), "10 END\n");
  Prefs prefs;
  DataWin* win = DataWin::instance();
  for (auto _ : state) win->LoadDATA(dir.path());
  // Deleted by hand so that the window goes while gPref still exists; prefs and then dir are
  // destroyed after this.
  delete win;
}
BENCHMARK(BM_LoadDATA)->Unit(benchmark::kMillisecond);

void BM_TextPreview(benchmark::State& state) {
  QTemporaryDir dir;
  QByteArray text;
  // The size is tested before each append, so the text ends at 204,800 bytes or less than one line
  // above.
  for (int line = 10; text.size() < 200 * 1024; line += 10)
    text += QByteArray::number(line) + " PRINT \"HELLO, WORLD\";A;B;C\n";
  const QString file = dir.filePath(QStringLiteral("big.TXT"));
  write(file, text);
  Prefs prefs;
  DataWin* win = DataWin::instance();
  for (auto _ : state) {
    win->DoOpenData(file);
    // Inside the timed loop, so events posted by DoOpenData count towards the result.
    QApplication::processEvents();
  }
  delete win;
}
BENCHMARK(BM_TextPreview)->Unit(benchmark::kMillisecond);

void BM_LoadRefer(benchmark::State& state) {
  QTemporaryDir dir;
  // The line is 11 bytes and 4096 / 11 gives 372 repeats, so each file holds 4,092 bytes.
  const QByteArray body = QByteArray("COMMAND x\r\n").repeated(4096 / 11);
  for (int i = 0; i < 1000; ++i) write(dir.filePath(QStringLiteral("CMD%1.TXT").arg(i)), body);
  Prefs prefs;
  AppModule::gPref->mCmdFolder[0] = dir.path();
  RefWin* win = RefWin::instance();
  for (auto _ : state) win->LoadRefer();
  delete win;
}
BENCHMARK(BM_LoadRefer)->Unit(benchmark::kMillisecond);

void BM_PinRepaint(benchmark::State& state) {
  QTemporaryDir dir;
  QByteArray table;
  // Each row has 11 tab-separated fields; the two numbers run from 1 and 28 in the first row to 14
  // and 15 in the last.
  for (int r = 0; r < 14; ++r)
    table += "E\tPIO0_" + QByteArray::number(r) + "/IN1/ANA1\tXTALIN\tOUT2\t" + QByteArray::number(r + 1) + "\t" +
             QByteArray::number(28 - r) + "\tGND\tVCC\tLED/PWM\tSOUND\tE\n";
  // The folder must come first, since opening a file for writing does not create it.
  QDir(dir.path()).mkdir(QStringLiteral("pins"));
  write(dir.filePath(QStringLiteral("pins/A.TXT")), "＜バージョン＞\nV\n＜ピンアサイン表＞\n" + table + "＜説明＞\nx\n");
  Prefs prefs;
  AppModule::gPref->mPINFolder = dir.filePath(QStringLiteral("pins"));
  PinWin* win = PinWin::instance();
  win->LoadPin();
  QApplication::processEvents();
  for (auto _ : state) {
    // grab() paints the viewport at once, without waiting for the event loop; the conversion to
    // QImage is timed too.
    QImage shot = win->plb()->viewport()->grab().toImage();
    benchmark::DoNotOptimize(shot);
  }
  delete win;
}
BENCHMARK(BM_PinRepaint)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Set before QApplication is constructed, which is when Qt picks its platform plugin; a value
  // already in the environment wins.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
