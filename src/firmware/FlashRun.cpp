// Checked, ordered runs of a flashing tool.
#include "firmware/FlashRun.h"

#include "platform/ToolRunner.h"

#include <QFileInfo>

namespace firmware {

namespace {

bool sameFile(const QString& a, const QString& b) {
  const QFileInfo fa(a), fb(b);
  if (fa.absoluteFilePath() == fb.absoluteFilePath()) return true;
  const QString ca = fa.canonicalFilePath(), cb = fb.canonicalFilePath();
  return !ca.isEmpty() && ca == cb;
}

}  // namespace

FlashPlan planFlash(const QString& field, const QString& tool, bool severalRuns, const QString& toolName) {
  FlashPlan plan;
  const SplitResult split = splitCommandLine(field);
  auto refuse = [&plan](const QString& reason) {
    plan.runs.clear();
    plan.refusal = QStringLiteral("Not run: ") + reason;
    return plan;
  };
  if (!split.ok()) return refuse(QStringLiteral("the field holds ") + split.error);
  if (split.runs.isEmpty()) return refuse(QStringLiteral("the command is empty"));
  if (!severalRuns && split.runs.size() > 1)
    return refuse(QStringLiteral("the command holds more than one command (; or a line end)"));
  if (tool.isEmpty()) return refuse(QStringLiteral("no %1 program is chosen").arg(toolName));
  for (const CommandRun& run : split.runs) {
    if (!sameFile(run.program, tool))
      return refuse(QStringLiteral("%1 is not the chosen %2 program %3").arg(run.program, toolName, tool));
  }
  plan.runs = split.runs;
  return plan;
}

QStringList FlashPlan::portsToClaim(const QString& chosen) const {
  QStringList devices;
  for (const CommandRun& run : runs) {
    for (const QString& argument : run.arguments) {
      const QString value = argument.startsWith(u'-') && argument.contains(u'=') ? argument.section(u'=', 1) : argument;
      if (value.startsWith(QStringLiteral("/dev/")) && !devices.contains(value)) devices << value;
    }
  }
  return devices.isEmpty() ? QStringList{chosen} : devices;
}

FlashRun::FlashRun(QObject* parent) : QObject(parent), mRunner(new kw::ToolRunner(this)) {
  connect(mRunner, &kw::ToolRunner::dataReceived, this, [this](const QByteArray& chunk) {
    const QString text = mDecoder.decode(chunk);
    if (!text.isEmpty()) emit output(text);
  });
  connect(mRunner, &kw::ToolRunner::finished, this, &FlashRun::onFinished);
}

FlashRun::~FlashRun() = default;

bool FlashRun::start(const FlashPlan& plan) {
  if (mRunning || !plan.ok() || plan.runs.isEmpty()) return false;
  mRuns = plan.runs;
  mNext = 0;
  mRunning = true;
  mCancelled = false;
  startNext();
  return true;
}

void FlashRun::cancel() {
  if (!mRunning) return;
  mCancelled = true;
  mRunner->cancel();
}

void FlashRun::startNext() {
  if (mCancelled) {
    mRunning = false;
    emit finished(false, QStringLiteral("Failed: stopped"));
    return;
  }
  const CommandRun& run = mRuns[mNext++];
  mDecoder.flush();  // a new tool: nothing of the last one's output waits
  kw::ToolRun toolRun;
  toolRun.program = run.program;
  toolRun.arguments = run.arguments;
  toolRun.quietLimitMs = mQuietLimitMs;
  // The output is passed on as it comes; a flasher left to print (its own terminal options) may
  // print for hours.
  toolRun.keepOutput = false;
  mRunner->start(toolRun);
}

void FlashRun::onFinished(const kw::ToolResult& result) {
  // What the decoder held back (a cut character at the very end) is shown as it is.
  const QString rest = mDecoder.flush();
  if (!rest.isEmpty()) emit output(rest);
  const QString program = mRuns.value(mNext - 1).program;
  QString failure;
  switch (result.end) {
    case kw::ToolResult::End::Finished:
      if (result.exitStatus != 0) failure = QStringLiteral("Failed: exit code %1").arg(result.exitStatus);
      break;
    case kw::ToolResult::End::FailedToStart:
      // Where no tool can start (the run's watcher could not), the tool is not the one to name.
      failure = result.watcherFailed ? QStringLiteral("Failed: ") + kw::startFailure(result).value_or(QString())
                                     : QStringLiteral("Failed: cannot start %1").arg(program);
      break;
    case kw::ToolResult::End::Crashed:
      failure = QStringLiteral("Failed: %1 ended abnormally").arg(program);
      break;
    case kw::ToolResult::End::TimedOut:
      failure = QStringLiteral("Failed: the tool wrote nothing for %1 s and was stopped").arg((mQuietLimitMs + 999) / 1000);
      break;
    case kw::ToolResult::End::Cancelled:
      failure = QStringLiteral("Failed: stopped");
      break;
  }
  // A failed run ends the flash: the next command (the write after an erase) needs it.
  if (failure.isEmpty() && mNext < mRuns.size()) {
    // Started from the event loop, once the runner has finished with the last child.
    QMetaObject::invokeMethod(this, [this] { startNext(); }, Qt::QueuedConnection);
    return;
  }
  mRunning = false;
  emit finished(failure.isEmpty(), failure);
}

}  // namespace firmware
