// Saving and loading the preferences. Targets: WriteData under 5 ms (it runs inside a click
// handler, about twenty places); ReadData of a full kwk.txt and four 2,048-line font files,
// glyphs excluded, under 10 ms (part of start-up). Run in a private temporary home with the
// memory credential store.
#include "charset/CharModule.h"
#include "platform/SecretStore.h"
#include "prefs/PreferClass.h"

#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

kw::MemorySecretStore gStore;

// Every list, profile and font slot filled, so the file is as long as it gets.
void fill(PreferClass& p) {
  for (std::size_t i = 0; i < 20; ++i) {
    p.mLinkSite[i] = QStringLiteral("Site %1").arg(i);
    p.mLinkURL[i] = QStringLiteral("https://site%1.example.org/path?a=%1").arg(i);
    p.mDwnURL[i] = QStringLiteral("https://dl%1.example.org/files/").arg(i);
    p.mFtpURL[i] = QStringLiteral("ftp://up%1.example.org/").arg(i);
    p.mFtpUsr[i] = QStringLiteral("user%1").arg(i);
    p.mFtpPwd[i] = QStringLiteral("pw%1").arg(i);
  }
  p.mAICount = 10;
  for (std::size_t i = 0; i < 10; ++i) {
    p.mAIName[i] = QStringLiteral("Profile %1").arg(i);
    p.mAIEndpoint[i] = QStringLiteral("https://ai%1.example.org/v1/chat/completions").arg(i);
    p.mAIModel[i] = QStringLiteral("model-%1").arg(i);
    p.mAIApiKey[i] = QStringLiteral("key-%1").arg(i);
  }
  for (std::size_t i = 0; i < 6; ++i) p.mCmdFolder[i] = QDir::homePath();
  p.mUpChk001 = true;
}

void BM_WriteData(benchmark::State& state) {  // target: 5 ms
  PreferClass prefs;
  fill(prefs);
  for (auto _ : state) benchmark::DoNotOptimize(prefs.WriteData());
}
BENCHMARK(BM_WriteData)->Unit(benchmark::kMillisecond);

void BM_ReadData(benchmark::State& state) {  // target: 10 ms less BM_Glyphs
  {
    PreferClass prefs;
    fill(prefs);
    prefs.WriteData();
    for (qint64 slot = 0; slot < 4; ++slot) prefs.WriteInitChar(slot);
  }
  for (auto _ : state) {
    PreferClass prefs;
    benchmark::DoNotOptimize(prefs.ReadData());
  }
}
BENCHMARK(BM_ReadData)->Unit(benchmark::kMillisecond);

// The construction alone (part of BM_ReadData's loop) and the glyph build the load ends with.
void BM_Construct(benchmark::State& state) {
  for (auto _ : state) {
    PreferClass prefs;
    benchmark::DoNotOptimize(prefs.mChrBit[0].size());
  }
}
BENCHMARK(BM_Construct)->Unit(benchmark::kMillisecond);

void BM_Glyphs(benchmark::State& state) {
  const PreferClass prefs;
  for (auto _ : state) CharModule::InitChar(prefs.mChrBit[0]);
}
BENCHMARK(BM_Glyphs)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QTemporaryDir home;
  qputenv("HOME", home.path().toLocal8Bit());
  qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toLocal8Bit());
  QDir().mkpath(home.path() + QStringLiteral("/Desktop"));
  kw::setSecretStore(&gStore);
  PreferClass::gInstalledFamilies = [] { return QStringList{QStringLiteral("Orvane-for-Display 1.4")}; };
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
