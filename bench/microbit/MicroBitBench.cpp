// The micro:bit conversion of a tokenised program (the tokenising is done once, outside the
// timing), at two sizes to show it grows linearly:
//   BM_Convert/2000    2,000 lines, about 25,000 token rows     target 20 ms
//   BM_Convert/20000   20,000 lines                             target 200 ms
#include "analysis/BoardText.h"
#include "analysis/SyntaxRules.h"
#include "analysis/Tokeniser.h"
#include "microbit/MicroBitModule.h"
#include "prefs/PreferClass.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace {

// Ten lines that use the statements, conditions, loops, labels and extension words in turn.
QString program(int lines) {
  static const char* const kLines[] = {
      "FOR I=1 TO 5 STEP 1",
      "LED 1:WAIT 30",
      "IF A<>B AND A>0 THEN LED 0 ELSE OUT 1,Map(A,0,1023,0,1)",
      "NEXT",
      "A=ABS(B)+IsBtnA*2",
      "LOCATE 2,3:LED 1",
      "PRINT \"HELLO\"",
      "showIcon 40:RingTone \"C\"",
      "GOSUB @SUB",
      "IF C=1 LED 1",
  };
  QString text;
  for (int i = 0; i < lines; ++i) text += QStringLiteral("%1 %2\n").arg((i + 1) * 10).arg(QLatin1String(kLines[i % 10]));
  return text;
}

void BM_Convert(benchmark::State& state) {
  RegModule::InstallMakeSyntaxColorHook();
  PreferClass prefs{PreferClass::InitialValuesOnly{}};
  prefs.SetForeSyntaxColor();
  prefs.SetBlackSyntaxColor();
  const RegModule::TokenAnalysis a = RegModule::tokenise(1, RegModule::toBoardText(program(int(state.range(0)))));
  MicroBitModule::TokenList tokens;
  for (const RegModule::TokenRow& r : a.rows) tokens.push_back({r.type, r.text});
  QStringList variables;
  for (const RegModule::Symbol& s : *a.symbols) variables << s.text;
  for (auto _ : state) benchmark::DoNotOptimize(MicroBitModule::ConvertMicroBitJS(variables, tokens));
  state.counters["rows"] = double(tokens.size());
}
BENCHMARK(BM_Convert)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
