// Hot paths of the shared controls, run on offscreen widgets:
//   BM_SplitterDragStep  one drag step with 10 registered widgets      target 1 ms (60 frames a second)
//   BM_SelPos            line and column of a caret anywhere in a 10,000-line listing,
//                        as SelPos reports them                         target 0.1 ms
//   BM_CaretMove         the whole caret move one line on in that listing, Qt's own caret
//                        work included (for comparison; nearly all of it is Qt's)
//   BM_DoUppercase       case change of a 64 KB listing                 target 50 ms
#include "controls/OvListEF.h"
#include "controls/TextPosition.h"
#include "controls/imSplitter.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTextBlock>
#include <QTextCursor>

#include <benchmark/benchmark.h>

namespace {

QString listing(int lines) {
  QString text;
  for (int i = 1; i <= lines; ++i)
    text += QStringLiteral("%1 print \"abc\";a(%1):if b<>%1 goto %2 'note\n").arg(i * 10).arg(i * 10 + 10);
  return text;
}

void BM_SplitterDragStep(benchmark::State& state) {
  QWidget holder;
  holder.resize(800, 600);
  auto* bar = new imSplitter(&holder);
  bar->setGeometry(0, 300, 800, 5);
  QPoint pointer(100, 1000);
  bar->setPointerSource([&pointer] { return pointer; });
  QObject::connect(bar, &imSplitter::Open, [&] {
    for (int i = 0; i < 10; ++i) {
      auto* w = new QWidget(&holder);
      w->setGeometry(i * 80, i < 5 ? 0 : 305, 80, i < 5 ? 300 : 295);
      if (i % 2 == 0)
        bar->AddControl(w, i < 5);
      else
        bar->AddControlNoResize(w, i < 5);
    }
  });
  holder.show();
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), QPointF(1, 1), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(bar, &press);
  int step = 1;
  for (auto _ : state) {
    step = -step;  // back and forth by one pixel: every step is accepted
    pointer.ry() += step;
    QMouseEvent move(QEvent::MouseMove, QPointF(1, 1), QPointF(1, 1), QPointF(1, 1), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(bar, &move);
  }
}
BENCHMARK(BM_SplitterDragStep)->Unit(benchmark::kMicrosecond);

void BM_SelPos(benchmark::State& state) {
  OvListEF field;
  field.setPlainText(listing(10000));
  const int length = field.document()->characterCount() - 1;
  int position = 0;
  for (auto _ : state) {
    position = (position + 7919) % length;  // spread over the whole listing
    benchmark::DoNotOptimize(controls_detail::textPositionAt(*field.document(), position));
  }
}
BENCHMARK(BM_SelPos)->Unit(benchmark::kMicrosecond);

void BM_CaretMove(benchmark::State& state) {
  OvListEF field;
  field.setPlainText(listing(10000));
  qint64 reported = 0;
  QObject::connect(&field, &OvListEF::SelPos, [&reported](qint64 column, qint64 line) { reported += column + line; });
  const int blocks = field.document()->blockCount();
  int line = 0;
  for (auto _ : state) {
    // Down the whole listing line by line, as the arrow key moves the caret.
    line = (line + 1) % blocks;
    QTextCursor cursor = field.textCursor();
    cursor.setPosition(field.document()->findBlockByNumber(line).position() + 5);
    field.setTextCursor(cursor);
  }
  benchmark::DoNotOptimize(reported);
}
BENCHMARK(BM_CaretMove)->Unit(benchmark::kMicrosecond);

void BM_DoUppercase(benchmark::State& state) {
  OvListEF field;
  QString text = listing(2000);
  text.truncate(64 * 1024);
  field.setPlainText(text);
  bool upper = true;
  for (auto _ : state) {
    field.DoUppercase(upper);  // alternate, so every run changes the whole text
    upper = !upper;
    state.PauseTiming();
    field.document()->clearUndoRedoStacks();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_DoUppercase)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
