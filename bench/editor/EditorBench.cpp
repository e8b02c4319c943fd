// Hot paths of the editor window. Targets: a key typed into a program, with the whole-text
// fold it runs and the recolouring of the touched line, 8 ms at 64 KB (half a 16 ms frame) and
// 2 ms at 4 KB; a new editor given a 4 KB program and coloured whole, 150 ms. Needs a
// QApplication, so this program has its own main (offscreen).
#include "analysis/SyntaxRules.h"
#include "editor/EditWin.h"
#include "prefs/PreferClass.h"

#include <QApplication>
#include <QTextCursor>
#include <QTimer>

#include <benchmark/benchmark.h>

namespace {

QString program(qsizetype bytes) {
  QString text;
  for (int line = 10; text.size() < bytes; line += 10)
    text += QStringLiteral("%1 PRINT \"HELLO\":A=A+#1F:IF A>10 GOTO %1 'loop\n").arg(line);
  return text.left(bytes);
}

void setUpPreferences() {
  if (AppModule::gPref) return;
  RegModule::InstallMakeSyntaxColorHook();
  AppModule::gPref = new PreferClass;
}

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

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
