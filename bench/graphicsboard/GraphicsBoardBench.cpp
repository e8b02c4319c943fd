// Targets: Execute plus drawing <= 10 us a line over the executor's examples; Paint of the
// 480 x 270 canvas in sprite mode with 16 sprites < 1 ms; pcinit < 20 ms; the feed at 115200
// baud: 5,000 SPRITE MOVE packets with line ends keep the queue <= 100 lines and the last frame
// painted <= 50 ms after the last byte (<= 100 ms at 921600 baud).
#include "graphicsboard/RevIdozCan.h"
#include "graphicsboard/RevIdozFeed.h"
#include "graphicsboard/RevIdozForms.h"
#include "graphicsboard/RevIdozModule.h"
#include "platform/Pictures.h"
#include "support/FakeBoard.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QSerialPort>

#include <benchmark/benchmark.h>

namespace {

void ensureInit() {
  if (!revidozmodule::gPcInited) revidozmodule::pcinit();
}

const QList<QByteArray>& exampleLines() {
  static const QList<QByteArray> lines = [] {
    const QByteArray digits = "2282828222288822222282222202222020222022222202222202222022222022";
    QList<QByteArray> l = {"PC CLEAR 0A", "REVIDOZ CLEAR 0A", "CHR$(#80,4,0,#A)", "CHR$(128,4,0,10)",
                           QByteArray::fromHex("8004000A"), "PC LINE 00 0A 4F 2C 01", "PC CIRCLE 28 16 14 02",
                           "PC STAMPS 10 08 A3", "PC STAMP 10 08 00 " + digits, "PC OUT 05", "PC BPS 2580",
                           "PC SPRITE CREATE 03 20", "PC SPRITE MOVE 03 10 10"};
    l << revidozforms::write(0x02, {"05", "06", "00", digits}).RawPacket;
    return l;
  }();
  return lines;
}

void BM_ExecuteExamples(benchmark::State& state) {
  ensureInit();
  RevIdozScreen screen;
  screen.Open();
  const auto& lines = exampleLines();
  for (auto _ : state)
    for (const QByteArray& line : lines) benchmark::DoNotOptimize(screen.Execute(line));
  state.SetItemsProcessed(state.iterations() * lines.size());
}
BENCHMARK(BM_ExecuteExamples);

void BM_PaintSpriteMode16(benchmark::State& state) {
  ensureInit();
  RevIdozScreen screen;
  screen.Open();
  screen.SpriteStart(0x13);
  for (int i = 0; i < 16; ++i) {
    screen.SpriteCreate(i, i * 7);
    screen.SpriteMove(i, i * 4, i * 2);
  }
  QImage target(480, 270, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    QPainter p(&target);
    screen.paint(p, 480, 270);
  }
}
BENCHMARK(BM_PaintSpriteMode16)->Unit(benchmark::kMicrosecond);

void BM_Pcinit(benchmark::State& state) {
  kw::_x_pcspriite();  // the sheet's one load is not the set-up's work
  for (auto _ : state) {
    revidozmodule::resetForTest();
    revidozmodule::pcinit();
  }
}
BENCHMARK(BM_Pcinit)->Unit(benchmark::kMillisecond);

// A board streaming SPRITE MOVE packets (positions pass 0x0A and 0x0D) with CR LF at the given
// rate; the feed runs them on a canvas. Counters: the queue's peak and the lag of the last frame.
void BM_FeedSpriteMoves(benchmark::State& state) {
  ensureInit();
  const int baud = int(state.range(0));
  QByteArray stream;
  for (int i = 0; i < 5000; ++i) {
    stream += revidozforms::write(0x08, {"03", revidozmodule::toHexStr(i % 80), revidozmodule::toHexStr(i % 45)}).RawPacket;
    stream += "\r\n";
  }
  for (auto _ : state) {
    kwtest::FakeBoard board;
    QSerialPort port;
    port.setPortName(board.portName());
    if (!port.open(QIODevice::ReadWrite)) {
      state.SkipWithError("pty");
      return;
    }
    RevIdozCan can;
    can.resize(480, 270);
    can.Open();
    can.screen().SpriteStart(0x10);
    can.screen().SpriteCreate(3, 5);
    RevIdozFeed feed;
    feed.execute = [&](const QByteArray& line) { return can.Execute(line); };
    QObject::connect(&port, &QSerialPort::readyRead, [&] { feed.SetRevIdozData(port.readAll()); });
    qint64 lastPaint = 0;
    QElapsedTimer clock;
    clock.start();
    board.stream(stream, baud / 10.0, 5);
    kwtest::waitUntil([&] { return board.streamDone(); }, 120000);
    const qint64 lastByte = clock.elapsed();
    kwtest::waitUntil([&] { return feed.mPCData().empty() && !feed.PanMonTimer().isActive(); }, 5000);
    can.repaint();  // the frame the platform paints next
    lastPaint = clock.elapsed();
    RevIdozScreen direct;
    direct.Open();
    direct.SpriteStart(0x10);
    direct.SpriteCreate(3, 5);
    direct.SpriteMove(3, 4999 % 80, 4999 % 45);
    state.counters["queue_peak"] = double(feed.peakQueue());
    state.counters["lag_ms"] = double(lastPaint - lastByte);
    state.counters["equal_direct"] = can.screen().composed() == direct.composed() ? 1 : 0;
  }
}
BENCHMARK(BM_FeedSpriteMoves)->Arg(115200)->Arg(921600)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
