// Outside programs through QProcess with an argument list.
#include "platform/ToolRunner.h"

#include <QFileInfo>
#include <QTimer>

#include <algorithm>

namespace kw {

ToolRunner::ToolRunner(QObject* parent) : QObject(parent) {
  mLimit = new QTimer(this);
  mLimit->setSingleShot(true);
  connect(mLimit, &QTimer::timeout, this, [this] {
    if (!mRunning) return;
    mEndCause = ToolResult::End::TimedOut;
    if (mProcess) mProcess->kill();
  });
}

ToolRunner::~ToolRunner() {
  // The current child and any let go by release(): all end with the runner.
  for (QProcess* process : findChildren<QProcess*>(Qt::FindDirectChildrenOnly)) {
    process->disconnect(this);
    if (process->state() != QProcess::NotRunning) {
      process->kill();
      process->waitForFinished(1000);  // reaps the child; it was killed, so this is short
    }
  }
}

bool ToolRunner::start(const ToolRun& run) { return begin(run, false); }

bool ToolRunner::startInteractive(const ToolRun& run) { return begin(run, true); }

bool ToolRunner::isRunning() const { return mRunning; }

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
  mOutput.clear();
  mLineStart = 0;
  mEndCause = ToolResult::End::Finished;

  if (!interactive && !run.inputFile.isEmpty() && !QFileInfo(run.inputFile).isReadable()) {
    const QString message = QStringLiteral("The input file cannot be read: ") + run.inputFile;
    // The end is always asynchronous, so callers connect after start() as they like.
    QTimer::singleShot(0, this, [this, message] { end(ToolResult::End::FailedToStart, -1, message); });
    return true;
  }

  if (mProcess) mProcess->deleteLater();
  mProcess = new QProcess(this);
  mProcess->setProcessChannelMode(QProcess::MergedChannels);
  if (!run.workingFolder.isEmpty()) mProcess->setWorkingDirectory(run.workingFolder);
  const bool feedsInput = !interactive && run.inputFile.isEmpty() && !run.inputData.isEmpty();
  if (!interactive && !feedsInput)
    mProcess->setStandardInputFile(run.inputFile.isEmpty() ? QProcess::nullDevice() : run.inputFile);
  QProcess* process = mProcess;
  connect(process, &QProcess::readyReadStandardOutput, this, [this] { takeOutput(); });
  connect(process, &QProcess::finished, this, [this, process](int code, QProcess::ExitStatus status) {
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
    if (process != mProcess || !mRunning || error != QProcess::FailedToStart) return;
    const QString message = process->errorString();
    QTimer::singleShot(0, this, [this, message] { end(ToolResult::End::FailedToStart, -1, message); });
  });
  // The program and its arguments go to the system as they are: no shell sees them.
  process->start(run.program, run.arguments, QIODevice::ReadWrite);
  if (feedsInput) {
    // Buffered until the child runs; closing after the data lets the child see its end.
    process->write(run.inputData);
    process->closeWriteChannel();
  }
  if (run.timeLimitMs > 0) mLimit->start(run.timeLimitMs);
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
  QProcess* process = mProcess;
  mProcess = nullptr;
  if (!process) return;
  process->disconnect(this);
  if (process->state() == QProcess::NotRunning) {
    process->deleteLater();
    return;
  }
  if (mInteractive) process->closeWriteChannel();
  // Still a child of the runner: a runner that goes ends it in QProcess's own destructor.
  connect(process, &QProcess::finished, process, &QObject::deleteLater);
  QTimer::singleShot(std::max(0, graceMs), process, [process] {
    if (process->state() != QProcess::NotRunning) process->kill();
  });
}

void ToolRunner::closeInput() {
  if (!mRunning || !mInteractive || !mInputOpen || !mProcess) return;
  mInputOpen = false;
  mProcess->closeWriteChannel();
}

void ToolRunner::cancel() {
  if (!mRunning) return;
  mEndCause = ToolResult::End::Cancelled;
  if (mProcess && mProcess->state() != QProcess::NotRunning) mProcess->kill();
}

void ToolRunner::takeOutput() {
  if (!mProcess) return;
  const QByteArray chunk = mProcess->readAllStandardOutput();
  if (chunk.isEmpty()) return;
  QProcess* process = mProcess;
  emit dataReceived(chunk);
  if (mProcess != process || !mRunning) return;  // a receiver ended or let go of the run
  mOutput += chunk;
  for (;;) {
    const qsizetype lf = mOutput.indexOf('\n', mLineStart);
    if (lf < 0) break;
    QByteArray line = mOutput.mid(mLineStart, lf - mLineStart);
    if (line.endsWith('\r')) line.chop(1);
    mLineStart = lf + 1;
    emit lineReceived(line);
    if (!mProcess) return;  // a receiver ended the runner's child and all
  }
  // An interactive child may talk for hours: only its unfinished line is kept.
  if (mInteractive && mLineStart > 0) {
    mOutput.remove(0, mLineStart);
    mLineStart = 0;
  }
}

void ToolRunner::end(ToolResult::End how, int exitStatus, const QString& message) {
  if (!mRunning) return;
  mRunning = false;
  mInputOpen = false;
  mLimit->stop();
  if (mLineStart < mOutput.size()) {
    QByteArray last = mOutput.mid(mLineStart);
    if (last.endsWith('\r')) last.chop(1);
    mLineStart = mOutput.size();
    emit lineReceived(last);
  }
  ToolResult result;
  result.end = how;
  result.exitStatus = how == ToolResult::End::Finished ? exitStatus : -1;
  result.output = mOutput;
  result.message = message;
  emit finished(result);
}

}  // namespace kw
