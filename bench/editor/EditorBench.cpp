// Hot paths of the editor window. Targets: a key typed into a program, with the whole-text
// fold it runs and the recolouring of the touched line, 8 ms at 64 KB (half a 16 ms frame) and
// 2 ms at 4 KB; a new editor given a 4 KB program and coloured whole, 150 ms; the after-edit
// check against 21 stored 64 KB versions, 5 ms; the analysis timer's action on a 4 KB program
// (both lists), 100 ms; "R.All" of 300 uses in 4 KB, 200 ms. Needs a QApplication, so this
// program has its own main (offscreen).
#include "EditorBenchSupport.h"
#include "editor/EditTools.h"
#include "editor/EditWin.h"
#include "prefs/PreferClass.h"

#include <QApplication>
#include <QComboBox>
#include <QTreeWidget>
#include <QTextCursor>
#include <QTimer>

#include <benchmark/benchmark.h>

namespace {

using editorbench::program;
using editorbench::setUpPreferences;

// One typed key at the middle of the program, then the recolour timer's pass over its line.
void BM_KeyTyped(benchmark::State& state) {
  setUpPreferences();
  EditWin editor(1);
  editor.setListingText(program(state.range(0)));
  editor.SyntaxBB()->setChecked(true);
  editor.ChangeSyntaxColor(true, -1, -1);
  QTextCursor at(editor.ListEF->document());
  at.setPosition(int(state.range(0) / 2));
  editor.ListEF->setTextCursor(at);
  for (auto _ : state) {
    editor.ListEF->insertPlainText(QStringLiteral("A"));
    editor.SyntaxTimer_Action();
    // The key is taken back untimed, so every key lands in a line of the same length.
    state.PauseTiming();
    editor.ListEF->textCursor().deletePreviousChar();
    state.ResumeTiming();
  }
  editor.SyntaxTimer()->stop();
}
BENCHMARK(BM_KeyTyped)->Arg(4 * 1024)->Arg(64 * 1024)->Unit(benchmark::kMillisecond);

// A new editor with a 4 KB program, coloured whole, then closed.
void BM_NewEditor4K(benchmark::State& state) {
  setUpPreferences();
  const QString text = program(4 * 1024);
  for (auto _ : state) {
    auto* editor = new EditWin(1);
    editor->setListingText(text);
    editor->SyntaxBB()->setChecked(true);
    editor->ChangeSyntaxColor(true, -1, -1);
    delete editor;
  }
}
BENCHMARK(BM_NewEditor4K)->Unit(benchmark::kMillisecond);

// The after-edit check of a new text against a full history of 64 KB versions that differ only
// at their ends, so every comparison reads the whole text.
void BM_CheckDirty21x64K(benchmark::State& state) {
  const QString body = program(64 * 1024);
  EditTools::Versions base;
  for (int i = 0; i < 21; ++i) base.pastData << body + QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0'));
  base.nowData = base.pastData.first();
  base.savedData = body;
  const QString text = body + QStringLiteral("new");
  for (auto _ : state) {
    EditTools::Versions v = base;  // shares the texts: no copy of their characters
    EditTools::CheckDirty(v, text);
    benchmark::DoNotOptimize(v.pastData);
  }
}
BENCHMARK(BM_CheckDirty21x64K)->Unit(benchmark::kMillisecond);

// The analysis timer's action on a 4 KB program: tokenising and filling both lists.
void BM_AnalysisTimer4K(benchmark::State& state) {
  setUpPreferences();
  EditWin editor(1);
  editor.setListingText(program(4 * 1024));
  for (auto _ : state) editor.SyntaxAnalizeTimer_Action();
  state.counters["rows"] = double(editor.clb()->topLevelItemCount());
  editor.SyntaxAnalizeTimer()->stop();
}
BENCHMARK(BM_AnalysisTimer4K)->Unit(benchmark::kMillisecond);

// "R.All" of 300 uses of A in a 4 KB program, the lists current.
void BM_ReplaceAll300(benchmark::State& state) {
  setUpPreferences();
  EditWin editor(1);
  QString text;
  for (int line = 10; line <= 600; line += 10) text += QStringLiteral("%1 A=A+A*A-A/2\n").arg(line);
  editor.ReplaceCharPM()->setCurrentIndex(2);  // C
  editor.ReplaceTypePM()->setCurrentIndex(2);  // R.All
  for (auto _ : state) {
    state.PauseTiming();
    editor.setListingText(text);
    editor.SyntaxAnalizeTimer_Action();
    editor.vlb()->setCurrentItem(editor.vlb()->findItems(QStringLiteral("A"), Qt::MatchExactly).first());
    state.ResumeTiming();
    editor.ReplaceCharPB_Action();
  }
  editor.SyntaxAnalizeTimer()->stop();
}
BENCHMARK(BM_ReplaceAll300)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
