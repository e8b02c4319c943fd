// Outside programs through QProcess with an argument list.
#include "platform/ToolRunner.h"

#include "platform/AppPlaces.h"

#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>
#include <optional>
#include <utility>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace kw {

namespace {

// ---- The watcher -----------------------------------------------------------------------------
//
// A tool may leave children behind that outlive it: in its process group, in a session of their
// own (setsid), or orphaned by a double fork. None of them may outlive the run (a flasher's child
// left reading the port takes what the board says next). A process group or a session reaches
// only those that stay in it, so each run goes through a watcher (ToolWatch.cpp, a program built
// beside this one): the runner starts the watcher, the watcher starts the tool as its child and is
// the subreaper of everything the tool starts, so whatever leaves the tool's group or is orphaned
// still has the watcher as its parent, and the watcher ends it all before it ends itself. The
// runner asks for a run's end with SIGTERM to the watcher; when this program dies, however it
// dies, the watcher sees the life line close and ends the run too.

struct Pipe {
  int read = -1;
  int write = -1;
};

Pipe makePipe() {
  Pipe p;
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) == 0) {
    p.read = ends[0];
    p.write = ends[1];
  }
  return p;
}

void closePipe(Pipe& p) {
  for (int* fd : {&p.read, &p.write}) {
    if (*fd >= 0) ::close(*fd);
    *fd = -1;
  }
}

// The life line: this program holds its write end as long as it lives; watchers read.
const Pipe& lifeLine() {
  static const Pipe line = makePipe();
  return line;
}

// The watcher is a program of its own that comes with this one (built beside it), taken from
// beside this program alone (AppPlaces): it runs every tool, so one that anybody else put in a
// folder nearby is never run. It is started from its file like any program, so it starts
// wherever this program may start one.
const QString kWatcherName = QStringLiteral("kw-tool-watch");

// Why no tool can start: the watcher could not be started.
QString watcherFailure(const QString& why) {
  return QStringLiteral("The watcher of tool runs could not be started: ") + why;
}

// Why a run's tool did not start: the message, and whether the watcher (not the tool) failed.
struct StartFailure {
  QString message;  // empty: it started (or nothing is known yet)
  bool watcher = false;
};

// A run's process: the watcher, and the pipe on which it reports a tool that did not start.
class RunProcess final : public QProcess {
public:
  using QProcess::QProcess;
  ~RunProcess() override { closePipe(report); }
  Pipe report;
  QString program;  // the tool's path, for a message
  // Why the tool did not start, from the watcher's report once the watcher has ended: nothing
  // when it reported "started"; the tool's failure when its exec failed ("exec <errno>"); the
  // watcher's own when it could not make the tool's process ("fork <errno>") or ended without
  // any report (a watcher that is not ours, or one that died first): its exit status is no
  // tool's. Read once.
  StartFailure takeStartFailure(const QString& watcher) {
    char note[64] = {};
    const ssize_t n = report.read < 0 ? -1 : ::read(report.read, note, sizeof note - 1);
    closePipe(report);
    int error = 0;
    if (n > 0 && std::strncmp(note, "started\n", 8) == 0) return {};
    if (n > 0 && std::sscanf(note, "exec %d", &error) == 1) return {program + QStringLiteral(": ") + qt_error_string(error)};
    if (n > 0 && std::sscanf(note, "fork %d", &error) == 1)
      return {QStringLiteral("The watcher of tool runs (%1) could not start a process for the tool: %2")
                  .arg(watcher, qt_error_string(error)),
              true};
    return {QStringLiteral("The watcher of tool runs (%1) ended before it started the tool.").arg(watcher), true};
  }
};

// Asks the run's watcher to end the tool and everything it started; the watcher then ends itself.
void endFamily(QProcess* process) {
  if (process->state() == QProcess::NotRunning) return;
  if (const qint64 pid = process->processId(); pid > 0) ::kill(pid_t(pid), SIGTERM);
}

}  // namespace

std::optional<QString> startFailure(const ToolResult& result) {
  if (result.end != ToolResult::End::FailedToStart) return std::nullopt;
  return result.message;
}

ToolRunner::ToolRunner(QObject* parent) : QObject(parent) {
  mLimit = new QTimer(this);
  mLimit->setSingleShot(true);
  mQuiet = new QTimer(this);
  mQuiet->setSingleShot(true);
  for (QTimer* limit : {mLimit, mQuiet}) {
    connect(limit, &QTimer::timeout, this, [this] {
      if (!mRunning) return;
      mEndCause = ToolResult::End::TimedOut;
      if (mProcess) endFamily(mProcess);
    });
  }
}

ToolRunner::~ToolRunner() {
  // The current run and any let go by release(): all end with the runner.
  for (QProcess* process : findChildren<QProcess*>(Qt::FindDirectChildrenOnly)) {
    process->disconnect(this);
    if (process->state() == QProcess::NotRunning) continue;
    endFamily(process);
    // The watcher ends the run and itself at once; should it not, it is killed (its tool then
    // goes with it, as its parent's death tells it to).
    if (!process->waitForFinished(2000)) {
      process->kill();
      process->waitForFinished(1000);
    }
  }
}

bool ToolRunner::start(const ToolRun& run) { return begin(run, false); }

bool ToolRunner::startInteractive(const ToolRun& run) { return begin(run, true); }

bool ToolRunner::isRunning() const { return mRunning; }

qsizetype ToolRunner::pendingLineBytes() const { return mLine.size(); }

QProcess::ProcessState ToolRunner::state() const {
  return mRunning && mProcess ? mProcess->state() : QProcess::NotRunning;
}

qint64 ToolRunner::processId() const {
  return mRunning && mProcess && mProcess->state() != QProcess::NotRunning ? mProcess->processId() : 0;
}

bool ToolRunner::begin(const ToolRun& run, bool interactive) {
  if (mRunning) return false;
  mRunning = true;
  mInteractive = interactive;
  mInputOpen = interactive;
  mKeepOutput = !interactive && run.keepOutput;
  mOutput.clear();
  mLine.clear();
  mEndCause = ToolResult::End::Finished;

  if (!interactive && !run.inputFile.isEmpty() && !QFileInfo(run.inputFile).isReadable()) {
    const QString message = QStringLiteral("The input file cannot be read: ") + run.inputFile;
    // The end is always asynchronous, so callers connect after start() as they like.
    QTimer::singleShot(0, this, [this, message] { end(ToolResult::End::FailedToStart, -1, message); });
    return true;
  }

  QString program = run.program;
  if (!program.isEmpty() && !program.contains(u'/')) program = QStandardPaths::findExecutable(program);
  const std::optional<QString> watcher = places::GetCompanionProgram(kWatcherName);
  Pipe report;
  QString refusal;
  bool watcherFailed = false;
  if (run.program.isEmpty()) {
    refusal = QStringLiteral("No program was given.");
  } else if (program.isEmpty()) {
    refusal = run.program + QStringLiteral(": ") + qt_error_string(ENOENT);
  } else if (!watcher) {
    const QString folder = places::current().appDir;
    refusal = watcherFailure(kWatcherName + QStringLiteral(" was not found beside this program") +
                             (folder.isEmpty() ? QString() : QStringLiteral(" (") + folder + u')'));
    watcherFailed = true;
  } else if (lifeLine().read < 0 || (report = makePipe()).read < 0) {
    refusal = watcherFailure(qt_error_string(errno));
    watcherFailed = true;
  }
  if (!refusal.isEmpty()) {
    QTimer::singleShot(0, this, [this, refusal, watcherFailed] {
      end(ToolResult::End::FailedToStart, -1, refusal, watcherFailed);
    });
    return true;
  }
  // Read once the watcher has ended, when every writer is gone; never waited on.
  ::fcntl(report.read, F_SETFL, O_NONBLOCK);

  if (mProcess) mProcess->deleteLater();
  auto* process = new RunProcess(this);
  mProcess = process;
  process->program = program;
  process->report = report;
  mProcess->setProcessChannelMode(QProcess::MergedChannels);
  // The watcher keeps the read end of the life line and the write end of its report pipe; no
  // other child of this program gets either.
  const int lifeRead = lifeLine().read, reportWrite = process->report.write;
  mProcess->setChildProcessModifier([lifeRead, reportWrite] {
    ::fcntl(lifeRead, F_SETFD, 0);
    ::fcntl(reportWrite, F_SETFD, 0);
  });
  if (!run.workingFolder.isEmpty()) mProcess->setWorkingDirectory(run.workingFolder);
  const bool feedsInput = !interactive && run.inputFile.isEmpty() && !run.inputData.isEmpty();
  if (!interactive && !feedsInput)
    mProcess->setStandardInputFile(run.inputFile.isEmpty() ? QProcess::nullDevice() : run.inputFile);
  connect(process, &QProcess::readyReadStandardOutput, this, [this] { takeOutput(); });
  connect(process, &QProcess::finished, this, [this, process](int code, QProcess::ExitStatus status) {
    // The watcher ends only once nothing of the run is left: the port a tool was given is free
    // before anybody hears of the end.
    const StartFailure notStarted = process->takeStartFailure(process->QProcess::program());
    if (process != mProcess || !mRunning) return;
    takeOutput();
    if (mEndCause != ToolResult::End::Finished)
      end(mEndCause, -1);
    // Only the watcher's report tells that the tool ran: without it, the end is the watcher's.
    else if (!notStarted.message.isEmpty())
      end(ToolResult::End::FailedToStart, -1, notStarted.message, notStarted.watcher);
    else if (status == QProcess::CrashExit)
      end(ToolResult::End::Crashed, -1);
    else
      end(ToolResult::End::Finished, code);
  });
  connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError error) {
    if (error != QProcess::FailedToStart) return;
    if (process != mProcess || !mRunning) return;
    // What QProcess starts is the watcher: the tool never got that far.
    const QString message = watcherFailure(process->QProcess::program() + QStringLiteral(": ") + process->errorString());
    QTimer::singleShot(0, this, [this, message] { end(ToolResult::End::FailedToStart, -1, message, true); });
  });
  // The tool and its arguments go to the system as they are, through the watcher: no shell
  // sees them.
  process->start(*watcher,
                 QStringList{QString::number(lifeRead), QString::number(reportWrite), program} + run.arguments,
                 QIODevice::ReadWrite);
  ::close(std::exchange(process->report.write, -1));
  if (feedsInput) {
    // Buffered until the child runs; closing after the data lets the child see its end.
    process->write(run.inputData);
    process->closeWriteChannel();
  }
  if (run.timeLimitMs > 0) mLimit->start(run.timeLimitMs);
  if (run.quietLimitMs > 0) mQuiet->start(run.quietLimitMs);
  return true;
}

bool ToolRunner::writeLine(const QByteArray& line) {
  if (!mRunning || !mInteractive || !mInputOpen || !mProcess) return false;
  return mProcess->write(line + '\n') == line.size() + 1;
}

bool ToolRunner::write(const QByteArray& bytes) {
  if (!mRunning || !mInteractive || !mInputOpen || !mProcess) return false;
  return mProcess->write(bytes) == bytes.size();
}

void ToolRunner::release(int graceMs) {
  if (!mRunning) return;
  mRunning = false;
  mInputOpen = false;
  mLimit->stop();
  mQuiet->stop();
  QProcess* process = mProcess;
  mProcess = nullptr;
  if (!process) return;
  process->disconnect(this);
  if (process->state() == QProcess::NotRunning) {
    process->deleteLater();
    return;
  }
  if (mInteractive) process->closeWriteChannel();
  // Still a child of the runner: a runner that goes ends it in its destructor.
  connect(process, &QProcess::finished, process, [process] { process->deleteLater(); });
  QTimer::singleShot(std::max(0, graceMs), process, [process] { endFamily(process); });
}

void ToolRunner::closeInput() {
  if (!mRunning || !mInteractive || !mInputOpen || !mProcess) return;
  mInputOpen = false;
  mProcess->closeWriteChannel();
}

void ToolRunner::cancel() {
  if (!mRunning) return;
  mEndCause = ToolResult::End::Cancelled;
  if (mProcess) endFamily(mProcess);
}

void ToolRunner::takeOutput() {
  if (!mProcess) return;
  const QByteArray chunk = mProcess->readAllStandardOutput();
  if (chunk.isEmpty()) return;
  if (mQuiet->isActive()) mQuiet->start();  // it spoke: the silence starts again
  QProcess* process = mProcess;
  emit dataReceived(chunk);
  if (mProcess != process || !mRunning) return;  // a receiver ended or let go of the run
  if (mKeepOutput) mOutput += chunk;
  // Only the new bytes are searched: what came before holds no line end. A line that grows past
  // the longest length is passed on piece by piece, so a child that talks for hours without a
  // line end (a running BASIC loop that prints without one) costs no more than a piece.
  qsizetype from = 0;
  for (;;) {
    const qsizetype lf = chunk.indexOf('\n', from);
    const qsizetype stop = lf < 0 ? chunk.size() : lf;
    while (mLine.size() + (stop - from) > kLongestLine) {
      const qsizetype take = kLongestLine - mLine.size();
      mLine.append(chunk.constData() + from, take);
      from += take;
      if (!passLine(false)) return;
    }
    mLine.append(chunk.constData() + from, stop - from);
    if (lf < 0) return;
    from = lf + 1;
    if (!passLine(true)) return;
  }
}

bool ToolRunner::passLine(bool ended) {
  QByteArray line = std::exchange(mLine, QByteArray());
  if (ended && line.endsWith('\r')) line.chop(1);
  QProcess* process = mProcess;
  emit lineReceived(line);
  return mProcess == process;
}

void ToolRunner::end(ToolResult::End how, int exitStatus, const QString& message, bool watcherFailed) {
  if (!mRunning) return;
  mRunning = false;
  mInputOpen = false;
  mLimit->stop();
  mQuiet->stop();
  const QByteArray unfinished = std::exchange(mLine, QByteArray());
  if (!unfinished.isEmpty()) {
    QByteArray last = unfinished;
    if (last.endsWith('\r')) last.chop(1);
    emit lineReceived(last);
  }
  ToolResult result;
  result.end = how;
  result.exitStatus = how == ToolResult::End::Finished ? exitStatus : -1;
  result.output = mInteractive ? unfinished : std::exchange(mOutput, QByteArray());
  result.message = message;
  result.watcherFailed = watcherFailed;
  emit finished(result);
}

}  // namespace kw
