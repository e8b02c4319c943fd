// Outside programs through QProcess with an argument list.
#include "platform/ToolRunner.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSet>
#include <QTimer>

#include <algorithm>
#include <utility>

#include <cerrno>

#include <fcntl.h>
#include <sched.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kw {

namespace {

// ---- The watcher -----------------------------------------------------------------------------
//
// The tool's own death signal reaches the tool alone; what it starts (the flasher behind a
// wrapper script) would outlive this program. So each run also gets a watcher: a process in the
// run's group, a child of this program and not of the tool, that holds the read end of a pipe
// whose only writer is this program. When this program dies, however it dies, the kernel closes
// the pipe, and the watcher ends the run's whole group, itself with it.
//
// The watcher also keeps the group's id the run's: a process id is not given out again while a
// process, running or ended and not yet reaped, is in the group it names. The watcher is reaped
// by this program alone, and only once the runner has ended its group (endGroup), so that the
// runner's group kill, also after the tool itself has been reaped at a normal end, reaches
// nothing but the run. Should the runner never get to it, the watcher ends the group itself once
// the tool has been reaped.
//
// The watcher is made between the fork of the tool's process and its exec, where that process
// may still share this program's memory while other threads run on: it is made with the bare
// system call (no fork handlers, no locks) and does nothing but system calls.

struct Pipe {
  int read = -1;
  int write = -1;
};

Pipe makePipe(int readFlags) {
  Pipe p;
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) == 0) {
    p.read = ends[0];
    p.write = ends[1];
    if (readFlags) ::fcntl(p.read, F_SETFL, ::fcntl(p.read, F_GETFL) | readFlags);
  }
  return p;
}

// The life line: this program holds its write end as long as it lives; watchers read.
const Pipe& lifeLine() {
  static const Pipe line = makePipe(0);
  return line;
}

// A watcher and the group it watches, written by the tool's process as it makes the watcher
// (one write, smaller than a pipe's atomic size), read here.
struct WatcherNote {
  pid_t watcher = 0;
  pid_t group = 0;
};

const Pipe& watcherNotes() {
  static const Pipe notes = makePipe(O_NONBLOCK);
  return notes;
}

[[noreturn]] void watch(pid_t group, int lifeRead) {
  ::prctl(PR_SET_NAME, "kw tool watch");
  // What the tool sends its own group (a wrapper's trap, a Ctrl+C passed on) is not for the
  // watcher, which stays until the group ends.
  struct sigaction ignore{};
  ignore.sa_handler = SIG_IGN;
  for (int sig : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2, SIGPIPE, SIGALRM, SIGTSTP, SIGTTIN, SIGTTOU})
    ::sigaction(sig, &ignore, nullptr);
  // Nothing of the run is held: the tool's output pipe and start pipe close with the tool alone.
  const bool closed = (lifeRead == 0 || ::syscall(SYS_close_range, 0u, unsigned(lifeRead - 1), 0u) == 0) &&
                      ::syscall(SYS_close_range, unsigned(lifeRead + 1), ~0u, 0u) == 0;
  if (!closed) {
    // A kernel without close_range: each descriptor a program of this kind may have.
    for (int fd = 0; fd < 65536; ++fd)
      if (fd != lifeRead) ::close(fd);
  }
  struct pollfd life{lifeRead, POLLIN, 0};
  for (;;) {
    // Either this program has died (its end of the pipe closed) or the tool has been reaped and
    // its group not ended: the group goes, and the watcher with it.
    if (::poll(&life, 1, 250) > 0 || (::kill(group, 0) != 0 && errno == ESRCH)) {
      ::kill(-group, SIGKILL);
      ::_exit(0);
    }
  }
}

// In the tool's process, before its exec and after it has made its group: starts the run's
// watcher in that group as a child of this program (a sibling of the tool, so the tool never sees
// a child it did not start). A watcher that cannot be made leaves the tool to its own death
// signal.
void startWatcher() {
  const int lifeRead = lifeLine().read;
  const int notesWrite = watcherNotes().write;
  if (lifeRead < 0 || notesWrite < 0) return;
  const pid_t group = ::getpid();
  const pid_t watcher = pid_t(::syscall(SYS_clone, CLONE_PARENT | SIGCHLD, 0, 0, 0, 0));
  if (watcher == 0) watch(group, lifeRead);
  if (watcher > 0) {
    const WatcherNote note{watcher, group};
    (void)!::write(notesWrite, &note, sizeof note);
  }
}

// The groups of runs not ended yet: their watchers are not reaped.
QSet<pid_t>& liveGroups() {
  static QSet<pid_t> groups;
  return groups;
}

// Reaps the watchers that have ended and whose group the runner has ended; while some are left,
// looks again a second later.
void reapWatchers() {
  static QList<WatcherNote> running;
  static bool pending = false;
  WatcherNote note;
  while (::read(watcherNotes().read, &note, sizeof note) == sizeof note) running << note;
  running.removeIf([](const WatcherNote& w) {
    if (liveGroups().contains(w.group)) return false;
    int status = 0;
    return ::waitpid(w.watcher, &status, WNOHANG) != 0;
  });
  if (!running.isEmpty() && !pending && QCoreApplication::instance()) {
    pending = true;
    QTimer::singleShot(1000, QCoreApplication::instance(), [] {
      pending = false;
      reapWatchers();
    });
  }
}

// A run's process, with the group it leads.
class RunProcess final : public QProcess {
public:
  using QProcess::QProcess;
  // The group's id while it has not been ended; 0 after (or when the fork failed).
  pid_t group = 0;
};

// Ends what is left of a run's group, once: the tool's children, and its watcher. Its watcher
// unreaped, the group's id is still the run's (see above), also after the tool has been reaped.
void endGroup(QProcess* process) {
  auto* run = dynamic_cast<RunProcess*>(process);
  if (!run || run->group <= 0) return;
  ::kill(-run->group, SIGKILL);
  liveGroups().remove(run->group);
  run->group = 0;
  reapWatchers();
}

// Ends a running child and everything it started. The child's own kill covers the moment after
// the fork, before the child has made its group.
void endFamily(QProcess* process) {
  if (process->state() == QProcess::NotRunning) return;
  endGroup(process);
  process->kill();
}

}  // namespace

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
  // The current child and any let go by release(): all end with the runner.
  for (QProcess* process : findChildren<QProcess*>(Qt::FindDirectChildrenOnly)) {
    process->disconnect(this);
    if (process->state() != QProcess::NotRunning) {
      endFamily(process);
      process->waitForFinished(1000);  // reaps the child; it was killed, so this is short
    }
    endGroup(process);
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

  if (mProcess) {
    endGroup(mProcess);
    mProcess->deleteLater();
  }
  auto* process = new RunProcess(this);
  mProcess = process;
  mProcess->setProcessChannelMode(QProcess::MergedChannels);
  // A group of its own, so that ending the run can end whatever the child starts; the session
  // stays the same, so a tool that opens a serial device never makes it its controlling terminal.
  // Outside the terminal's group a Ctrl+C no longer reaches the tool, so it is told to end when
  // this program dies however it dies (also when that happened before the tool got this far).
  // What the tool starts in turn is ended by the run's watcher when this program dies.
  const pid_t starter = ::getpid();
  lifeLine();
  watcherNotes();
  mProcess->setChildProcessModifier([starter] {
    ::setpgid(0, 0);
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (::getppid() != starter) ::_exit(127);
    startWatcher();
  });
  if (!run.workingFolder.isEmpty()) mProcess->setWorkingDirectory(run.workingFolder);
  const bool feedsInput = !interactive && run.inputFile.isEmpty() && !run.inputData.isEmpty();
  if (!interactive && !feedsInput)
    mProcess->setStandardInputFile(run.inputFile.isEmpty() ? QProcess::nullDevice() : run.inputFile);
  connect(process, &QProcess::readyReadStandardOutput, this, [this] { takeOutput(); });
  connect(process, &QProcess::finished, this, [this, process](int code, QProcess::ExitStatus status) {
    // The tool has ended: what it left running ends now, before anybody hears of the end (the
    // port it was given goes back then).
    endGroup(process);
    if (process != mProcess || !mRunning) return;
    takeOutput();
    if (mEndCause != ToolResult::End::Finished)
      end(mEndCause, -1);
    else if (status == QProcess::CrashExit)
      end(ToolResult::End::Crashed, -1);
    else
      end(ToolResult::End::Finished, code);
  });
  connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError error) {
    if (error != QProcess::FailedToStart) return;
    endGroup(process);  // the watcher made before the exec that failed
    if (process != mProcess || !mRunning) return;
    const QString message = process->errorString();
    QTimer::singleShot(0, this, [this, message] { end(ToolResult::End::FailedToStart, -1, message); });
  });
  // The program and its arguments go to the system as they are: no shell sees them.
  process->start(run.program, run.arguments, QIODevice::ReadWrite);
  if (process->state() != QProcess::NotRunning && process->processId() > 0) {
    process->group = pid_t(process->processId());
    liveGroups().insert(process->group);
  }
  reapWatchers();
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
    endGroup(process);
    process->deleteLater();
    return;
  }
  if (mInteractive) process->closeWriteChannel();
  // Still a child of the runner: a runner that goes ends it in its destructor.
  connect(process, &QProcess::finished, process, [process] {
    endGroup(process);
    process->deleteLater();
  });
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

void ToolRunner::end(ToolResult::End how, int exitStatus, const QString& message) {
  if (!mRunning) return;
  reapWatchers();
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
  emit finished(result);
}

}  // namespace kw
