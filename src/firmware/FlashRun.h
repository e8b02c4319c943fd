// One flashing run of a writer window: the command field read into runs, each checked to be the
// chosen tool, then run one after the other through ToolRunner with no time limit. The tool's
// output comes as text as it arrives (UTF-8, also when a character is split between two reads);
// the end says whether every run succeeded and, if not, the line the window adds to its log.
#pragma once

#include "firmware/CommandLine.h"

#include <QObject>
#include <QString>
#include <QStringDecoder>

namespace kw {
class ToolRunner;
struct ToolResult;
}  // namespace kw

namespace firmware {

struct FlashPlan {
  QList<CommandRun> runs;
  QString refusal;  // "Not run: <reason>" when the field may not run; empty otherwise
  bool ok() const { return refusal.isEmpty(); }
};

// Reads field into runs and checks them: it must hold at least one run (at most one unless
// severalRuns), and every run's program must be tool (the same file; tool empty: none chosen).
FlashPlan planFlash(const QString& field, const QString& tool, bool severalRuns, const QString& toolName);

class FlashRun : public QObject {
  Q_OBJECT
public:
  explicit FlashRun(QObject* parent = nullptr);
  ~FlashRun() override;

  // Starts the runs of plan (which must be ok) in order. False while a run is going on.
  bool start(const FlashPlan& plan);
  bool isRunning() const { return mRunning; }
  // Ends the running tool; finished() reports it as stopped.
  void cancel();

signals:
  // Output of the tool, decoded.
  void output(const QString& text);
  // Once per start: ok when every run ended with status 0; otherwise failure is the log line
  // ("Failed: exit code 3", "Failed: cannot start <program>", ...).
  void finished(bool ok, const QString& failure);

private:
  void startNext();
  void onFinished(const kw::ToolResult& result);

  kw::ToolRunner* mRunner = nullptr;
  QList<CommandRun> mRuns;
  int mNext = 0;
  bool mRunning = false;
  bool mCancelled = false;
  QStringDecoder mDecoder{QStringDecoder::Utf8};
};

}  // namespace firmware
