// Hot paths of the editor's document operations. Targets: Replace All of 10,000 matches in
// 200 KB, 10 ms for the reckoning and 200 ms in an editor (colouring off); a 200 KB search that
// finds nothing, 2 ms; the send buffer of a 64 KB program, 10 ms.
#include "analysis/BoardCase.h"
#include "editor/DocLogic.h"
#include "editor/EditWin.h"
#include "editor/FindWin.h"
#include "prefs/PreferClass.h"

#include <QLineEdit>
#include <QPlainTextEdit>

#include <benchmark/benchmark.h>

namespace {

// 200 KB of 20-character lines, each holding "GOTO" once: 10,000 matches.
QString gotoText() {
  QString text;
  for (int line = 0; line < 10000; ++line) text += QStringLiteral("%1 GOTO 100      \n").arg(line % 10000, 4, 10, QChar(u'0'));
  return text;
}

void BM_ReplaceAllCore200K(benchmark::State& state) {
  const QString text = gotoText();
  for (auto _ : state) benchmark::DoNotOptimize(DocLogic::replaceAll(text, QStringLiteral("goto"), QStringLiteral("GOSUB")));
  state.counters["bytes"] = double(text.size());
}
BENCHMARK(BM_ReplaceAllCore200K)->Unit(benchmark::kMillisecond);

void BM_FindMiss200K(benchmark::State& state) {
  const QString text = gotoText();
  for (auto _ : state) benchmark::DoNotOptimize(BoardCase::indexOf(text, QStringLiteral("RETURN"), 0));
}
BENCHMARK(BM_FindMiss200K)->Unit(benchmark::kMillisecond);

void BM_SendBuffer64K(benchmark::State& state) {
  QString text;
  for (int line = 10; text.size() < 65536; line += 10) text += QStringLiteral("%1 PRINT \"HELLO\":A=A+1\n").arg(line);
  for (auto _ : state) benchmark::DoNotOptimize(DocLogic::sendBuffer(text));
}
BENCHMARK(BM_SendBuffer64K)->Unit(benchmark::kMillisecond);

// The find window's Replace All in an editor with colouring off, the text-change handling included.
void BM_ReplaceAllEditor200K(benchmark::State& state) {
  if (!AppModule::gPref) AppModule::gPref = new PreferClass;
  EditWin editor(1);
  editor.SyntaxBB()->setChecked(false);
  FindWin find;
  find.SetEditWin(1, &editor);
  find.txtToFind()->setText(QStringLiteral("goto"));
  find.txtToReplace()->setText(QStringLiteral("GOSUB"));
  const QString text = gotoText();
  for (auto _ : state) {
    state.PauseTiming();
    editor.ListEF->setPlainText(text);
    state.ResumeTiming();
    find.btnReplaceAll_Action();
  }
}
BENCHMARK(BM_ReplaceAllEditor200K)->Unit(benchmark::kMillisecond);

}  // namespace
