// The editor with the largest programs the loader takes (16 MB): typing must stay within a frame
// and closing must be quick. Targets: one keystroke (the key event with everything it sets off
// before the next frame: the text-change handling, the menu states, the caret label, the
// repaint) within a 16 ms frame on a 1 MB text; the recolour timer's pass after it, 16 ms; the
// after-edit check at a pause, 16 ms on 1 MB; the analysis timer at a pause, which covers the
// first 8 KB of lines, 50 ms; closing an editor of 5 MB, 200 ms. The 16 MB rows show how the
// costs grow with the text.
#include "EditorBenchSupport.h"
#include "editor/EditWin.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTextCursor>
#include <QTimer>

#include <benchmark/benchmark.h>

namespace {

// An editor as a user has it after loading a big file and waiting a moment: shown, coloured,
// analysed, the caret in the middle.
std::unique_ptr<EditWin> loadedEditor(qsizetype bytes) {
  editorbench::setUpPreferences();
  auto editor = std::make_unique<EditWin>(1);
  editor->setListingText(editorbench::program(bytes));
  editor->SyntaxBB()->setChecked(true);
  editor->ChangeSyntaxColor(true, -1, -1);
  editor->show();
  // In front with the focus, as when typing: the menu states are worked out for it at every key.
  editor->activateWindow();
  QApplication::setActiveWindow(editor.get());
  editor->ListEF->setFocus();
  QTextCursor at(editor->ListEF->document());
  at.setPosition(int(bytes / 2));
  editor->ListEF->setTextCursor(at);
  editor->SyntaxAnalizeTimer_Action();
  editor->CheckDataTimer_Action();
  QCoreApplication::processEvents();
  return editor;
}

void key(QWidget* to, int code, const QString& text) {
  QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
  QCoreApplication::sendEvent(to, &press);
  QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, text);
  QCoreApplication::sendEvent(to, &release);
}

void stopTimers(EditWin& editor) {
  for (QTimer* t : {editor.SyntaxTimer(), editor.SyntaxAnalizeTimer(), editor.CheckDataTimer()}) t->stop();
}

// A key typed outside the measured time: its events done, the timers it started stopped.
void typeAside(EditWin& editor, int code, const QString& text) {
  key(editor.ListEF, code, text);
  stopTimers(editor);
  QCoreApplication::processEvents();
}

// One key typed mid-text and the events it posts (menu states, caret label, repaint).
void BM_KeystrokeBigText(benchmark::State& state) {
  const auto editor = loadedEditor(state.range(0));
  for (auto _ : state) {
    key(editor->ListEF, Qt::Key_A, QStringLiteral("A"));
    QCoreApplication::processEvents();
    state.PauseTiming();
    typeAside(*editor, Qt::Key_Backspace, {});
    state.ResumeTiming();
  }
  stopTimers(*editor);
}
BENCHMARK(BM_KeystrokeBigText)->Arg(1 << 20)->Arg(16 << 20)->Unit(benchmark::kMillisecond)->UseRealTime();

// The recolour timer's pass 200 ms after a key.
void BM_RecolourAfterAKeyBigText(benchmark::State& state) {
  const auto editor = loadedEditor(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    key(editor->ListEF, Qt::Key_A, QStringLiteral("A"));
    QCoreApplication::processEvents();
    state.ResumeTiming();
    editor->SyntaxTimer_Action();
    QCoreApplication::processEvents();
    state.PauseTiming();
    key(editor->ListEF, Qt::Key_Backspace, {});
    editor->SyntaxTimer_Action();
    stopTimers(*editor);
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
  stopTimers(*editor);
}
BENCHMARK(BM_RecolourAfterAKeyBigText)->Arg(1 << 20)->Arg(16 << 20)->Unit(benchmark::kMillisecond)->UseRealTime();

// The after-edit check at a pause (history, undo text, free memory), on the UI thread.
void BM_AfterEditCheckBigText(benchmark::State& state) {
  const auto editor = loadedEditor(state.range(0));
  int n = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const int letter = n++ % 26;
    typeAside(*editor, Qt::Key_A + letter, QString(QChar(u'A' + letter)));
    state.ResumeTiming();
    editor->CheckDataTimer_Action();
    QCoreApplication::processEvents();
  }
  stopTimers(*editor);
}
BENCHMARK(BM_AfterEditCheckBigText)->Arg(1 << 20)->Arg(16 << 20)->Unit(benchmark::kMillisecond)->UseRealTime();

// The analysis timer at a pause: what it costs the UI thread (a key typed first, so the text is
// new to it), then the lists as the user sees them.
void BM_AnalysisAtAPauseBigText(benchmark::State& state) {
  const auto editor = loadedEditor(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    typeAside(*editor, Qt::Key_A, QStringLiteral("A"));
    state.ResumeTiming();
    editor->SyntaxAnalizeTimer_Action();
    QCoreApplication::processEvents();
  }
  stopTimers(*editor);
}
BENCHMARK(BM_AnalysisAtAPauseBigText)->Arg(1 << 20)->Unit(benchmark::kMillisecond)->UseRealTime();

// Closing a loaded editor, from the close to the window gone.
void BM_CloseBigText(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto editor = loadedEditor(state.range(0));
    editor->mSavedData = editor->listingText();  // nothing to ask
    state.ResumeTiming();
    editor->close();
    editor.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}
BENCHMARK(BM_CloseBigText)->Arg(5 << 20)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

}  // namespace
