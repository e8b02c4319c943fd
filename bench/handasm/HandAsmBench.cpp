// The hand assembler on long listings, and the loader writers on a full program area.
#include <benchmark/benchmark.h>

#include "handasm/HandAssemble.h"
#include "handasm/Loaders.h"

namespace {

// 10,000 lines, 2,000 of them jumps to labels spread over the listing.
std::string longListing() {
  std::string text;
  for (int i = 0; i < 2000; ++i) {
    text += "@L" + std::to_string(i) + "\n";
    text += "R1=R1+R0\nR0-=1\nR2=[R1+R3]W\n";
    text += "IF !0 GOTO @L" + std::to_string((i * 7) % 2000) + "\n";
    text += "PUSH {LR,R4}\n";
  }
  return text;
}

void BM_Assemble10000Lines(benchmark::State& state) {
  const std::string text = longListing();
  for (auto _ : state) {
    HandAssembleClass ha(text);
    benchmark::DoNotOptimize(ha.res);
  }
}
BENCHMARK(BM_Assemble10000Lines)->Unit(benchmark::kMillisecond);

void BM_PokeLinesAndArrayForm2048Words(benchmark::State& state) {
  std::vector<handasm::LoaderWord> words;
  for (int i = 0; i < 2048; ++i) {
    std::string bits;
    for (int b = 15; b >= 0; --b) bits += ((i * 2654435761u) >> b) & 1 ? '1' : '0';
    words.push_back({bits, "R0=1"});
  }
  handasm::LoaderOptions o;
  for (auto _ : state) {
    const std::string lines = handasm::loaderLines(words, o);
    const std::string letters = handasm::ConvBASE16(lines, o.notation, o.address, false);
    benchmark::DoNotOptimize(letters);
  }
}
BENCHMARK(BM_PokeLinesAndArrayForm2048Words)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
