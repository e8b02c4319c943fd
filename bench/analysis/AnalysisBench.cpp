// Speed of the source analysis on realistic listings. The editor recolours the whole listing
// when a program is opened (target 300 ms for 1,000 lines, about 50 KB) and the three lines
// around an edit 200 ms after typing pauses (target 5 ms, also with 3,000 lines); it tokenises
// a second after the last edit (300 ms for 1,000 lines); RENUM of 10,000 lines with a jump on
// each must take under 200 ms.
#include "analysis/Renumber.h"
#include "analysis/SyntaxColorDocument.h"
#include "analysis/SyntaxForFind.h"
#include "analysis/SyntaxRules.h"
#include "analysis/Tokeniser.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

namespace {

void defaultColours() {
  using namespace RegModule;
  ColorPair* pairs[] = {&gLinecolor, &gNumcolor, &gBincolor, &gHexcolor, &gStringcolor, &gRemcolor,
                        &gVarcolor, &gArraycolor, &gLoopcolor, &gCompcolor, &gJumpcolor, &gOpcolor};
  for (int t = 0; t < 12; ++t) *pairs[t] = {GetForeSyntaxColor(t), GetForeSyntaxColor(t) | 0x808080};
  MakeSyntaxColor();
}

// A classic program of `lines` lines, about 50 bytes each.
QString classicProgram(int lines) {
  static const char* const bodies[] = {
      "FOR I=0 TO 31:POKE #700+I,PEEK(#800+I):NEXT",
      "IF A[I]>-10 THEN PRINT \"VALUE\";A[I]:GOSUB %1",
      "LC 0,0:? \"ｽｺｱ\";S:WAIT 2 ' show the score",
      "A=ANA(2):B=`1010 AND A:LED B:GOTO %1",
      "X=X+DX:Y=Y+DY:IF X<0 OR X>31 THEN DX=-DX",
      "CLS:showNumber S:RETURN",
  };
  QString text;
  for (int n = 1; n <= lines; ++n) {
    const int target = 10 * (1 + (n * 7) % lines);
    QString body = QString::fromUtf8(bodies[n % std::size(bodies)]);
    body.replace(QLatin1String("%1"), QString::number(target));
    text += QString::number(10 * n) + u' ' + body + u'\n';
  }
  return text;
}

void BM_FullRecolour(benchmark::State& state) {  // target 300 ms for 1,000 lines
  defaultColours();
  QPlainTextEdit edit;
  edit.setPlainText(classicProgram(int(state.range(0))));
  for (auto _ : state) RegModule::SyntaxColorDocument(1, edit.document(), 0, 0, -1);
  state.counters["bytes"] = double(edit.document()->characterCount());
}
BENCHMARK(BM_FullRecolour)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_RecolourThreeLines(benchmark::State& state) {  // target 5 ms, 1,000 and 3,000 lines
  defaultColours();
  QPlainTextEdit edit;
  const int lines = int(state.range(0));
  edit.setPlainText(classicProgram(lines));
  QTextDocument* doc = edit.document();
  RegModule::SyntaxColorDocument(1, doc, 0, 0, -1);
  const QTextBlock first = doc->findBlockByNumber(lines / 2 - 1);
  const QTextBlock last = doc->findBlockByNumber(lines / 2 + 1);
  const int from = first.position();
  const int to = last.position() + last.length() - 1;
  for (auto _ : state) RegModule::SyntaxColorDocument(1, doc, 0, from, to);
}
BENCHMARK(BM_RecolourThreeLines)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond);

void BM_Tokenise(benchmark::State& state) {  // target 300 ms for 1,000 lines
  defaultColours();
  const QString text = classicProgram(int(state.range(0)));
  for (auto _ : state)
    benchmark::DoNotOptimize(RegModule::tokenise(1, RegModule::toBoardText(text)));
}
BENCHMARK(BM_Tokenise)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_TokeniseIntoLists(benchmark::State& state) {  // target 300 ms for 1,000 lines
  defaultColours();
  const QString text = classicProgram(int(state.range(0)));
  QTreeWidget clb, vlb;
  clb.setColumnCount(3);
  clb.resize(300, 400);
  vlb.resize(100, 400);
  clb.show();
  vlb.show();
  for (auto _ : state) benchmark::DoNotOptimize(RegModule::SyntaxForFind(&clb, &vlb, 1, text));
  state.counters["rows"] = clb.topLevelItemCount();
}
BENCHMARK(BM_TokeniseIntoLists)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_Renumber(benchmark::State& state) {  // target 200 ms for 10,000 lines
  QString text;
  const int lines = int(state.range(0));
  for (int n = 1; n <= lines; ++n)
    text += QStringLiteral("%1 A=A+1:GOTO %2\n").arg(n * 10).arg(10 * (1 + (n * 7919) % lines));
  for (auto _ : state)
    benchmark::DoNotOptimize(RegModule::renumber(text, {false, 10, 100, 1, false}));
}
BENCHMARK(BM_Renumber)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_RebuildRules(benchmark::State& state) {  // at start-up and on the preferences' OK
  defaultColours();
  for (auto _ : state) RegModule::MakeSyntaxColor();
}
BENCHMARK(BM_RebuildRules)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
