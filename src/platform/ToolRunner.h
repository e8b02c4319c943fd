// Outside programs, run the one safe way: a program path and an argument list handed to the
// system as they are (never a shell line built from strings), standard output and standard
// error merged in the order they were written, optional time limits, and a cancel that ends
// the child. Nothing blocks: the end arrives as a signal.
//
// Nothing a run starts outlives it: however a run ends (by itself, cancel, a time limit, release's
// grace, the runner's end, this program dying however it dies), the tool and every process it
// started end with it, whichever process group or session they moved to. A tool that hangs in a
// child of its own, or leaves one behind reading the port it was given, does not keep it. Each
// run goes through a watcher process that is the tool's parent and adopts whatever the tool
// leaves (ToolRunner.cpp); the runner hears of the end once the watcher has ended all of it. The
// watcher is a program built beside this one ("kw-tool-watch"): where it is missing or cannot
// start, no tool starts, and the run's message names the watcher and the reason. The watcher
// reports on a pipe of its own that it started the tool; a run without that report never ran the
// tool, whatever the watcher's exit status, and ends as the watcher's failure.
//
// Two forms. A one-shot run takes its standard input from a file (or none) and reports its whole
// output and exit status when it ends. An interactive run keeps the child's standard input open:
// the caller writes lines to it and reads each output line as soon as it is complete.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <optional>

class QTimer;

namespace kw {

struct ToolRun {
  QString program;        // a path or a name found on PATH; never a command line
  QStringList arguments;  // each passed to the program as one argument, unchanged
  QString workingFolder;  // empty: the current folder
  QString inputFile;      // one-shot only: the child's standard input; empty: none (end of input)
  QByteArray inputData;   // one-shot only, when inputFile is empty: written to the child's standard
                          // input, which is then closed (a private channel for secrets)
  int timeLimitMs = 0;    // 0: no limit; past it the child is ended and the run reports TimedOut
  int quietLimitMs = 0;   // 0: no limit; when the child writes nothing for this long it is ended
                          // and the run reports TimedOut
  bool keepOutput = true; // one-shot only: whether ToolResult::output gets the whole output. A
                          // caller that takes the output as it arrives (dataReceived,
                          // lineReceived) turns it off, so a tool that prints for hours costs it
                          // nothing
};

struct ToolResult {
  enum class End {
    Finished,       // the program ended by itself; exitStatus holds its status
    Crashed,        // it was ended by a signal it did not ask for
    FailedToStart,  // no program, not executable, the input file cannot be read, or the run's
                    // watcher could not be started (watcherFailed); see message
    TimedOut,       // the time limit passed
    Cancelled,      // cancel() ended it
  };
  End end = End::Finished;
  int exitStatus = -1;  // the program's exit status when Finished, else -1
  QByteArray output;    // standard output and standard error merged, every byte (an interactive
                        // run keeps only its last, unfinished line, at most kLongestLine bytes;
                        // a run without keepOutput, nothing)
  QString message;      // why it failed to start; empty otherwise
  bool watcherFailed = false;  // FailedToStart: the run's watcher, not the tool, could not be
                               // started, could not start the tool's process, or ended without
                               // reporting that it started the tool (message says why)
  bool succeeded() const { return end == End::Finished && exitStatus == 0; }
};

// The words for a run that did not start, the same for every caller to show: the watcher named
// with its reason when the watcher failed, else the tool with the system's reason. None when the
// run started (whatever the tool then did).
std::optional<QString> startFailure(const ToolResult& result);

class ToolRunner : public QObject {
  Q_OBJECT
public:
  explicit ToolRunner(QObject* parent = nullptr);
  // Ends a child that is still running (no signal is emitted then).
  ~ToolRunner() override;

  // Starts a one-shot run. False (and nothing started) while another run is going on; otherwise
  // finished() follows once, also when the program cannot be started.
  bool start(const ToolRun& run);
  // Starts an interactive run; inputFile is ignored. Same answer as start().
  bool startInteractive(const ToolRun& run);
  // Interactive runs: writes line and a line feed to the child's standard input. False when no
  // interactive run is going on or its input was closed.
  bool writeLine(const QByteArray& line);
  // Interactive runs: closes the child's standard input (it sees the end of input).
  void closeInput();
  // Interactive runs: writes bytes as they are. False as writeLine.
  bool write(const QByteArray& bytes);
  // Ends the running child; finished() reports Cancelled. Nothing when no run is going on.
  void cancel();
  // Lets the running child go: its input is closed and from now on nothing of it is reported
  // (no lineReceived, dataReceived or finished); it is killed if still alive after graceMs and
  // reaped when it ends. The runner is free for the next run at once.
  void release(int graceMs);

  bool isRunning() const;
  // Bytes of output held for a line that has not ended yet.
  qsizetype pendingLineBytes() const;
  // A line that grows this long without a line end is passed on as it stands and the rest of it
  // counts as a new line, so an endless line never piles up.
  static constexpr qsizetype kLongestLine = 4096;
  // The state of the run's process (NotRunning when none).
  QProcess::ProcessState state() const;
  // The process id of the running run's watcher (the tool's parent), 0 when none.
  qint64 processId() const;

signals:
  // Each complete line of output as soon as it has arrived, without its line end (LF, or CR LF);
  // a last line without a line end comes when the run ends. A line longer than kLongestLine comes
  // in pieces of that length.
  void lineReceived(const QByteArray& line);
  // Every read of output as it arrived, before it is cut into lines.
  void dataReceived(const QByteArray& chunk);
  // Once per run, after its last lineReceived.
  void finished(const kw::ToolResult& result);

private:
  bool begin(const ToolRun& run, bool interactive);
  void takeOutput();
  // Reports mLine (its CR dropped when the line ended); false when a receiver ended or let go of
  // the run meanwhile.
  bool passLine(bool ended);
  void end(ToolResult::End how, int exitStatus, const QString& message = {}, bool watcherFailed = false);

  QProcess* mProcess = nullptr;
  QTimer* mLimit = nullptr;
  QTimer* mQuiet = nullptr;
  QByteArray mOutput;  // one-shot runs that keep their output: every byte so far
  QByteArray mLine;    // the line being received, at most kLongestLine bytes
  bool mRunning = false;
  bool mInteractive = false;
  bool mInputOpen = false;
  bool mKeepOutput = false;
  ToolResult::End mEndCause = ToolResult::End::Finished;  // set by cancel and the time limit
};

}  // namespace kw

Q_DECLARE_METATYPE(kw::ToolResult)
