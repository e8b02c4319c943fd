// Speed of board-text conversion and folding. The editor converts and folds its whole listing
// after every keystroke, so a 64 KB program must take under 5 ms per conversion (a typed key
// stays within one 16 ms frame) and 1 MB under 60 ms. Run with
// --benchmark_filter=/65536 or /1048576 to see one size.
#include "charset/OVFDModule.h"

#include <benchmark/benchmark.h>

#include <map>

namespace {

// A BASIC listing of about `size` characters: statements, strings with kana and graphics,
// comments, TABs, and some full-width and hiragana text as an input method types it.
QString makeProgram(qsizetype size) {
  static const QString lines[] = {
      QStringLiteral("PRINT \"ｺﾝﾆﾁﾊ ¥100\":A=A+1"),
      QStringLiteral("IF A>10 THEN GOTO 100 'ﾙｰﾌﾟ\tｦﾜﾘ"),
      QStringLiteral("REM ＣＯＮＴＲＯＬ　ｺｰﾄﾞ\t\x01"),
      QStringLiteral("LC 0,0:? \"ひらがなとカタカナ、ガギグ\""),
      QStringLiteral("FOR I=0 TO 31:POKE #700+I,PEEK(#800+I):NEXT"),
      QStringLiteral("？ＣＨＲ＄（＃Ａ０）;\"é\u0180\u01E9\""),
  };
  QString text;
  text.reserve(size + 80);
  for (int n = 10; text.size() < size; n += 10) {
    text += QString::number(n) + u' ' + lines[(n / 10) % std::size(lines)] + u'\n';
  }
  text.truncate(size);
  return text;
}

struct Forms {
  QString unicode;
  QString display;
  QByteArray bytes;
};

const Forms& formsOf(qsizetype size) {
  static std::map<qsizetype, Forms> cache;
  auto it = cache.find(size);
  if (it == cache.end()) {
    Forms f;
    f.unicode = makeProgram(size);
    f.display = OVFDModule::U8toOVFD(f.unicode);
    f.bytes = OVFDModule::U16toASCII(f.display, false);
    it = cache.emplace(size, std::move(f)).first;
  }
  return it->second;
}

template <typename Fn>
void run(benchmark::State& state, Fn fn) {
  const Forms& forms = formsOf(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(fn(forms));
  state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_Fold(benchmark::State& s) { run(s, [](const Forms& f) { return OVFDModule::ZenToHanOV(f.unicode); }); }
void BM_U8toOVFD(benchmark::State& s) { run(s, [](const Forms& f) { return OVFDModule::U8toOVFD(f.unicode); }); }
void BM_U16toASCII(benchmark::State& s) { run(s, [](const Forms& f) { return OVFDModule::U16toASCII(f.display, false); }); }
void BM_ASCIItoOVFD(benchmark::State& s) { run(s, [](const Forms& f) { return OVFDModule::ASCIItoOVFD(f.bytes, false); }); }
void BM_U16toU8(benchmark::State& s) { run(s, [](const Forms& f) { return OVFDModule::U16toU8(f.display, false); }); }
void BM_U8toClip(benchmark::State& s) { run(s, [](const Forms& f) { return OVFDModule::U8toClip(f.unicode); }); }

#define KW_SIZES ->Arg(64 << 10)->Arg(1 << 20)->Unit(benchmark::kMicrosecond)
BENCHMARK(BM_Fold) KW_SIZES;
BENCHMARK(BM_U8toOVFD) KW_SIZES;
BENCHMARK(BM_U16toASCII) KW_SIZES;
BENCHMARK(BM_ASCIItoOVFD) KW_SIZES;
BENCHMARK(BM_U16toU8) KW_SIZES;
BENCHMARK(BM_U8toClip) KW_SIZES;

}  // namespace

BENCHMARK_MAIN();
