// The editor's program check and step debugger. Targets: the static check of 5,000 lines,
// 50 ms; the debugger's reception of 1 MB in 4 KB reads, 20 ms and linear; 5,000 DBG_OUT lines
// in one read through the window, 100 ms; with the real Orvane_App, a Check of a 1 KB program to
// its summary, 150 ms, and a Step to the selection of the next stop line, 50 ms (medians). The
// assistant: reading a 1 MB reply, 20 ms; the code block of 1 MB, 5 ms; the user text of a 64 KB
// program with 500 check rows, 5 ms; an answer of one long line, or a long error body, from its
// arrival to the transcript shown with it: one 16 ms frame for 200 KB and for a 300 KB error body,
// 50 ms for 1 MB, 500 ms for 7 MB (reading the reply grows with it; the transcript lays out the
// same bounded part of any).
#include "editor/AILogic.h"
#include "editor/CheckModule.h"
#include "editor/DebugLogic.h"
#include "editor/EditWin.h"
#include "analysis/SyntaxRules.h"
#include "prefs/PreferClass.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTimer>

#include <benchmark/benchmark.h>

namespace {

QString program(int lines) {
  QString text;
  for (int i = 1; i <= lines; ++i)
    text += QStringLiteral("%1 FOR I=1 TO 3:PRINT \"A(\";I:GOSUB %2:NEXT 'x\n").arg(i * 10).arg(i * 10 + 10);
  return text;
}

void setUpPreferences() {
  if (AppModule::gPref) return;
  RegModule::InstallMakeSyntaxColorHook();
  AppModule::gPref = new PreferClass;
  AppModule::gPref->mOVApFile = QStringLiteral(KW_BIN_DIR "/Orvane_App");
}

// Runs the event loop until done() or 5 s.
bool waitFor(const std::function<bool()>& done) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
  return done();
}

void BM_StaticCheck5000(benchmark::State& state) {
  const QString text = program(5000);
  for (auto _ : state) benchmark::DoNotOptimize(CheckModule::StaticCheck(text));
}
BENCHMARK(BM_StaticCheck5000)->Unit(benchmark::kMillisecond);

void BM_Reception4KReads(benchmark::State& state) {
  QByteArray data;
  while (data.size() < state.range(0)) data += "DBG_OUT:HELLO WORLD 12345\r\n";
  data.truncate(state.range(0));
  qint64 lines = 0;
  for (auto _ : state) {
    DebugLogic::Reception rx;
    for (qsizetype at = 0; at < data.size(); at += 4096)
      rx.feed(QByteArrayView(data).sliced(at, std::min<qsizetype>(4096, data.size() - at)), [&lines](QByteArrayView) {
        ++lines;
        return true;
      });
  }
  benchmark::DoNotOptimize(lines);
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Reception4KReads)->Arg(256 * 1024)->Arg(1024 * 1024)->Unit(benchmark::kMillisecond);

void BM_DebugOut5000InWindow(benchmark::State& state) {
  setUpPreferences();
  EditWin editor(1);
  QByteArray read;
  for (int i = 0; i < 5000; ++i) read += "DBG_OUT:" + QByteArray::number(i) + "\n";
  for (auto _ : state) editor.DebugSH_DataAvailable(read);
}
BENCHMARK(BM_DebugOut5000InWindow)->Unit(benchmark::kMillisecond);

void BM_CheckRealOrvane1K(benchmark::State& state) {
  setUpPreferences();
  EditWin editor(1);
  editor.setListingText(program(1024 / 48));
  bool done = false;
  QObject::connect(&editor, &EditWin::checkFinished, [&done] { done = true; });
  for (auto _ : state) {
    done = false;
    editor.RunProgramCheck();
    if (!waitFor([&done] { return done; })) state.SkipWithError("no summary");
  }
}
BENCHMARK(BM_CheckRealOrvane1K)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StepRealOrvane(benchmark::State& state) {
  setUpPreferences();
  EditWin editor(1);
  editor.setListingText(QStringLiteral("10 A=A+1\n20 GOTO 10"));
  int stops = 0;
  QObject::connect(&editor, &EditWin::statusShown, [&stops](const QString& text, unsigned) {
    if (text.startsWith(QStringLiteral("停止"))) ++stops;
  });
  editor.StartDebug();
  if (!waitFor([&stops] { return stops > 0; })) state.SkipWithError("no first stop");
  for (auto _ : state) {
    const int before = stops;
    editor.StepBB_Action();
    if (!waitFor([&] { return stops > before; })) state.SkipWithError("no stop");
  }
  editor.StopDebug(false);
}
BENCHMARK(BM_StepRealOrvane)->Unit(benchmark::kMillisecond)->UseRealTime();

QString bigReply() {
  QString text = QStringLiteral("Here is the program:\n```basic\n");
  for (int i = 10; text.size() < 1024 * 1024 - 8; i += 10) text += QStringLiteral("%1 PRINT \"HELLO\";A\n").arg(i);
  return text + QStringLiteral("```\n");
}

void BM_AIReadReply1MB(benchmark::State& state) {
  QJsonObject message{{QStringLiteral("content"), bigReply()}};
  const QByteArray body = QJsonDocument(QJsonObject{{QStringLiteral("choices"), QJsonArray{QJsonObject{
                                                        {QStringLiteral("message"), message}}}}})
                              .toJson(QJsonDocument::Compact);
  for (auto _ : state) benchmark::DoNotOptimize(AILogic::readReply(1, 200, body));
}
BENCHMARK(BM_AIReadReply1MB)->Unit(benchmark::kMillisecond);

// The JSON reader alone on the same body: the floor under BM_AIReadReply1MB.
void BM_AIJsonParseOnly1MB(benchmark::State& state) {
  QJsonObject message{{QStringLiteral("content"), bigReply()}};
  const QByteArray body = QJsonDocument(QJsonObject{{QStringLiteral("choices"), QJsonArray{QJsonObject{
                                                        {QStringLiteral("message"), message}}}}})
                              .toJson(QJsonDocument::Compact);
  for (auto _ : state) benchmark::DoNotOptimize(QJsonDocument::fromJson(body));
}
BENCHMARK(BM_AIJsonParseOnly1MB)->Unit(benchmark::kMillisecond);

void BM_AIExtract1MB(benchmark::State& state) {
  const QString reply = bigReply();
  for (auto _ : state) benchmark::DoNotOptimize(AILogic::ExtractAICode(reply));
}
BENCHMARK(BM_AIExtract1MB)->Unit(benchmark::kMillisecond);

void BM_AIUserText64K500Rows(benchmark::State& state) {
  QString program;
  for (int i = 10; program.size() < 64 * 1024; i += 10) program += QStringLiteral("%1 PRINT \"HELLO\";A\r\n").arg(i);
  QList<QPair<QString, QString>> rows;
  for (int i = 0; i < 500; ++i) rows.append({QString::number(i * 10), QStringLiteral("Syntax error")});
  for (auto _ : state) benchmark::DoNotOptimize(AILogic::userText(QStringLiteral("直して"), true, program, rows));
}
BENCHMARK(BM_AIUserText64K500Rows)->Unit(benchmark::kMillisecond);

// One reply entry appended to a transcript that already shows 1 MB (entries of the most one
// shows).
void BM_AITranscriptAppend1MB(benchmark::State& state) {
  setUpPreferences();
  EditWin editor(1);
  editor.AIBB_Action();
  const QByteArray body = R"({"response":"10 PRINT 1\n20 GOTO 10"})";
  QByteArray filler = R"({"response":")";
  while (filler.size() < AILogic::kShownEntry) filler += "10 PRINT \"HELLO\"\n";
  filler += R"("})";
  while (editor.aiChatEF()->document()->characterCount() < 1024 * 1024) editor.aiConn_ContentReceived(200, filler);
  for (auto _ : state) {
    editor.aiConn_ContentReceived(200, body);
    QCoreApplication::processEvents();
  }
}
BENCHMARK(BM_AITranscriptAppend1MB)->Unit(benchmark::kMillisecond);

// An answer of range(0) bytes on one line (arg 1: 1) or an error body of that size (arg 1:
// 0), from its arrival to the transcript shown with it: the reply read, the entry laid out and
// painted in a shown editor. The transcript is cleared between runs, untimed.
void BM_AIShowLongAnswer(benchmark::State& state) {
  setUpPreferences();
  EditWin editor(1);
  editor.AIBB_Action();
  editor.show();
  editor.mAIRequestKind = 2;  // a "response" member holds the answer
  const bool answer = state.range(1) == 1;
  const QByteArray line(state.range(0), 'x');
  const QByteArray body = answer ? R"({"response":")" + line + R"("})" : line;
  QCoreApplication::processEvents();
  for (auto _ : state) {
    state.PauseTiming();
    editor.aiClearBtn_Action();
    QCoreApplication::processEvents();
    state.ResumeTiming();
    editor.aiConn_ContentReceived(answer ? 200 : 500, body);
    editor.aiChatEF()->repaint();
    QCoreApplication::processEvents();
  }
}
BENCHMARK(BM_AIShowLongAnswer)
    ->Args({200 * 1024, 1})       // target 16 ms
    ->Args({1024 * 1024, 1})      // target 50 ms
    ->Args({7 * 1024 * 1024, 1})  // target 500 ms
    ->Args({300 * 1024, 0})       // target 16 ms
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
