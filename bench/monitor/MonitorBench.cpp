// Monitor benchmarks. Targets: 1 MB of printable codes with a line feed after every 31 (so the
// 32 x 24 screen scrolls all the time), model plus picture, in 64-byte calls within 200 ms (400x
// the 11,520 bytes/s of 115200 baud) and in 1-byte calls within 1 s; SetPCG within 5 ms; the
// 256 x 192 screen drawn onto 1280 x 960 (zoom x5) within 3 ms; one palette hover step within
// 0.5 ms; 1 MB of a running program's output, followed against the program, in 64-byte calls
// within 200 ms; the model fed 4 MB of a program it never saw, and of a quiet-mode listing, with a
// key typed every 2 KB within 2x of the same output without keys.
#include "charset/BoardFonts.h"
#include "charset/CharModule.h"
#include "monitor/MonModel.h"
#include "monitor/MonPicture.h"
#include "monitor/OVCharPanel.h"
#include "prefs/PreferClass.h"

#include <QApplication>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

// The model with its picture, as the screen container wires them.
struct Screen : monitor::ScreenSink {
  monitor::MonModel model;
  monitor::MonPicture picture;
  Screen() {
    model.sink = this;
    picture.InitPic(model.mMx, model.mMy);
    picture.SetPCG();
  }
  void paintCell(std::int64_t c, std::int64_t r, std::uint8_t code) override { picture.paintCell(c, r, code); }
  void rebuildAll() override { picture.markDirty(model); }
  void repaintScreen() override {}
  void blankScreen() override { picture.MakeVramBic(); }
  void modeChanged() override {}
};

std::string oneMegabyte() {
  std::string text;
  text.reserve(1 << 20);
  int column = 0;
  while (text.size() < (1u << 20)) {
    if (column == 31) {
      text.push_back('\n');
      column = 0;
    } else {
      text.push_back(static_cast<char>(32 + (text.size() * 7) % 95));
      ++column;
    }
  }
  return text;
}

void BM_DrawOneMegabyte(benchmark::State& state) {
  const std::string text = oneMegabyte();
  const std::size_t chunk = static_cast<std::size_t>(state.range(0));
  for (auto _ : state) {
    Screen screen;
    for (std::size_t at = 0; at < text.size(); at += chunk) {
      screen.model.DrawString(std::string_view(text).substr(at, chunk));
      // A frame shown every 4 KB: at 400x line speed that is still more often than 60 per second.
      if ((at / chunk) % (4096 / chunk) == 0) benchmark::DoNotOptimize(screen.picture.current().constBits());
    }
    benchmark::DoNotOptimize(screen.picture.current().constBits());
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
}
BENCHMARK(BM_DrawOneMegabyte)->Arg(64)->Arg(1)->Unit(benchmark::kMillisecond);

// A running program's output, which the model follows against the program as it was typed:
// a PRINT loop that also writes a computed text and moves the cursor (LOCATE), with a GOSUB, so
// the model keeps several places at once. 1 MB in 64-byte calls.
void BM_FollowARunningProgram(benchmark::State& state) {
  std::string output;
  output.reserve(1 << 20);
  for (int i = 0; output.size() < (1u << 20); ++i) {
    output += "LINE ";
    output += std::to_string(i % 30000);
    output += ": ";
    output += std::string(std::size_t(i % 7), 'A' + char(i % 26));
    output += "\n\x15\x20\x37";  // LOCATE 0,23
  }
  for (auto _ : state) {
    Screen screen;
    screen.model.mKeyDw = true;
    screen.model.DrawString(
        "10 PRINT \"LINE \";I;\": \";:GOSUB 100:LOCATE 0,23:I=I+1:GOTO 10\n"
        "100 FOR J=1 TO I%7:PRINT CHR$(65+I%26);:NEXT:PRINT:RETURN\nRUN\n");
    for (std::size_t at = 0; at < output.size(); at += 64)
      screen.model.DrawString(std::string_view(output).substr(at, 64));
    if (!screen.model.busy()) state.SkipWithError("the model lost the program");
    benchmark::DoNotOptimize(screen.picture.current().constBits());
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(output.size()));
}
BENCHMARK(BM_FollowARunningProgram)->Unit(benchmark::kMillisecond);

// 4 MB of a program's output in 64-byte calls, as the terminal hands it over.
std::string fourMegabytesOfLines(const char* word) {
  std::string output;
  output.reserve(4 << 20);
  for (int i = 0; output.size() < (4u << 20); ++i) {
    output += std::to_string(10 + i % 9000);
    output += word;
    output += std::string(std::size_t(5 + i % 17), char('A' + i % 26));
    output += "\n";
  }
  return output;
}

// Feeds output to the model after the keys that started the command, with a key typed (one call,
// as the terminal types it) every keyEvery bytes; 0: no keys.
void feedWithKeys(monitor::MonModel& model, std::string_view start, const std::string& output, std::size_t keyEvery) {
  if (!start.empty()) {
    model.mKeyDw = true;
    model.DrawString(start);
  }
  const std::string_view keys = "?6\n";
  std::size_t typed = 0;
  for (std::size_t at = 0; at < output.size(); at += 64) {
    model.DrawString(std::string_view(output).substr(at, 64));
    if (keyEvery > 0 && (at + 64) / keyEvery != at / keyEvery) {
      model.mKeyDw = true;
      model.DrawString(keys.substr(typed++ % keys.size(), 1));
    }
  }
}

// Targets: the model fed 4 MB of a program it never saw (LRUN) with a key typed every 2 KB, and
// 4 MB of a listing in the quiet mode of a program it never saw with the same keys (Arg 2048),
// each within 2x of the same output without keys (Arg 0). BM_PlainOutput4MB: the same size with
// no command running, for reference.
void BM_PlainOutput4MB(benchmark::State& state) {
  const std::string output = fourMegabytesOfLines(" SCORE ");
  for (auto _ : state) {
    Screen screen;
    feedWithKeys(screen.model, {}, output, 0);
    benchmark::DoNotOptimize(screen.picture.current().constBits());
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(output.size()));
}
BENCHMARK(BM_PlainOutput4MB)->Unit(benchmark::kMillisecond);

void BM_UnseenProgram4MBKeyEvery2KB(benchmark::State& state) {
  const std::string output = fourMegabytesOfLines(" SCORE ");
  for (auto _ : state) {
    Screen screen;
    feedWithKeys(screen.model, "LRUN 5\n", output, std::size_t(state.range(0)));
    benchmark::DoNotOptimize(screen.picture.current().constBits());
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(output.size()));
}
BENCHMARK(BM_UnseenProgram4MBKeyEvery2KB)->Arg(0)->Arg(2048)->Unit(benchmark::kMillisecond);

void BM_QuietListing4MBKeyEvery2KB(benchmark::State& state) {
  const std::string output = fourMegabytesOfLines(" PRINT ");
  for (auto _ : state) {
    Screen screen;
    screen.model.mKeyDw = true;
    screen.model.DrawString("OK 2\nLOAD 5\n");
    feedWithKeys(screen.model, "LIST\n", output, std::size_t(state.range(0)));
    benchmark::DoNotOptimize(screen.picture.current().constBits());
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(output.size()));
}
BENCHMARK(BM_QuietListing4MBKeyEvery2KB)->Arg(0)->Arg(2048)->Unit(benchmark::kMillisecond);

void BM_SetPCG(benchmark::State& state) {
  monitor::MonPicture picture;
  for (auto _ : state) picture.SetPCG();
}
BENCHMARK(BM_SetPCG)->Unit(benchmark::kMillisecond);

void BM_DrawDisplayX5(benchmark::State& state) {
  Screen screen;
  screen.model.DrawString(oneMegabyte().substr(0, 4000));
  QImage canvas(1280, 960, QImage::Format_RGB32);
  for (auto _ : state) {
    QPainter painter(&canvas);
    screen.picture.DrawDiplay(painter, canvas.rect());
  }
}
BENCHMARK(BM_DrawDisplayX5)->Unit(benchmark::kMillisecond);

void BM_PaletteHoverStep(benchmark::State& state) {
  OVCharPanel panel;
  int step = 0;
  for (auto _ : state) {
    // Alternating between two cells: every step erases one mark and draws another.
    panel.CharCV_MouseMove(step % 2 ? 30 : 48, 80);
    ++step;
  }
}
BENCHMARK(BM_PaletteHoverStep)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  PreferClass prefs;
  AppModule::gPref = &prefs;
  CharModule::InitChar(*CharModule::builtInFontText(QStringLiteral("Orvane-for-Display 1.4")));
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  AppModule::gPref = nullptr;
  return 0;
}
