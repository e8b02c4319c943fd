#include "charset/OVFDModule.h"
#include <benchmark/benchmark.h>
static void BM_Fold(benchmark::State& state) { for (auto _ : state) benchmark::DoNotOptimize(OVFDModule::ZenToHanOV(QStringLiteral("abc"))); }
BENCHMARK(BM_Fold);
BENCHMARK_MAIN();
