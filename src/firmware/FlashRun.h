// One flashing run of a writer window: the command field read into runs, each checked to be the
// chosen tool, then run one after the other through ToolRunner. A flash takes as long as the
// board needs, so there is no limit on the whole run, only on silence: a tool that writes
// nothing for the quiet limit is taken to hang and is stopped, as Stop does. The tool's output
// comes as text as it arrives (UTF-8, also when a character is split between two reads); the end
// says whether every run succeeded and, if not, the line the window adds to its log.
#pragma once

#include "firmware/CommandLine.h"
#include "firmware/Utf8Stream.h"

#include <QObject>
#include <QString>

namespace kw {
class ToolRunner;
struct ToolResult;
}  // namespace kw

namespace firmware {

struct FlashPlan {
  QList<CommandRun> runs;
  QString refusal;  // "Not run: <reason>" when the field may not run; empty otherwise
  bool ok() const { return refusal.isEmpty(); }
  // The ports the runs give the tool, which are its for the run: every device they name (an
  // argument under /dev/, or the value after an option's "="), once each; chosen (the window's
  // port) when they name none.
  QStringList portsToClaim(const QString& chosen) const;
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
  // Ends the running tool and whatever it started; finished() reports it as stopped.
  void cancel();
  // How long a tool may write nothing before it is stopped; applies from the next run on.
  void setQuietLimit(int ms) { mQuietLimitMs = ms; }
  // Three minutes: longer than a whole-chip erase keeps a flasher silent.
  static constexpr int kQuietLimitMs = 180000;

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
  int mQuietLimitMs = kQuietLimitMs;
  bool mRunning = false;
  bool mCancelled = false;
  Utf8Stream mDecoder;
};

}  // namespace firmware
