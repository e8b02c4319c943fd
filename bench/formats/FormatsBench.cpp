// Speed of the program formats on their hot paths. Targets: loading a 1 MB file of random bytes
// under 20 ms (the data browser previews whatever file is selected), and coding plus decoding
// the web-emulator link of a full 1,024-byte program under 1 ms (the emulator window rebuilds
// the link on every transfer).
#include "formats/ProgramLoad.h"
#include "formats/RAZarLink.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <random>

namespace {

QByteArray randomBytes(qsizetype size, unsigned seed) {
  std::mt19937 rng(seed);
  QByteArray data(size, Qt::Uninitialized);
  for (char& c : data) c = char(rng());
  return data;
}

// Target 20 ms.
void BM_LoadOVFD_1MB_RandomFile(benchmark::State& state) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("random.dat"));
  QFile out(path);
  if (!out.open(QIODevice::WriteOnly)) {
    state.SkipWithError("cannot write the file");
    return;
  }
  out.write(randomBytes(1024 * 1024, 1));
  out.close();
  for (auto _ : state) benchmark::DoNotOptimize(OVFDModule::LoadOVFD(path, 0));
}
BENCHMARK(BM_LoadOVFD_1MB_RandomFile)->Unit(benchmark::kMillisecond);

// The decoding alone, to tell it from the file read.
void BM_LoadOVFD_1MB_InMemory(benchmark::State& state) {
  const QByteArray data = randomBytes(1024 * 1024, 1);
  for (auto _ : state) benchmark::DoNotOptimize(OVFDModule::LoadOVFD(data));
}
BENCHMARK(BM_LoadOVFD_1MB_InMemory)->Unit(benchmark::kMillisecond);

// Target 1 ms. Random board bytes are the worst case: half of them are codes 128-255, each
// coded as two to three percent-escaped bytes.
void BM_RAZarLink_1024ByteProgram_RoundTrip(benchmark::State& state) {
  OVFDModule::InitRAZarCode();
  const QByteArray program = randomBytes(1024, 2);
  const QString base = OVFDModule::RAZarAddress(1);
  for (auto _ : state) {
    const QString link = base + QStringLiteral("/#") + QString::fromLatin1(OVFDModule::MakeRAZarURL(program));
    benchmark::DoNotOptimize(OVFDModule::MakeRAZarToAsc(link, base));
  }
}
BENCHMARK(BM_RAZarLink_1024ByteProgram_RoundTrip)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
