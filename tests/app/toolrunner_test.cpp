// Outside programs through ToolRunner, against a small shell script of the test's own: arguments
// arrive unchanged, output is merged in order, the end is asynchronous, and time limits, cancel
// and interactive lines behave.
#include "platform/ToolRunner.h"

#include "platform/AppPlaces.h"

#include "support/StandInWatcher.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QCoreApplication>
#include <QPointer>
#include <QScopeGuard>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <cerrno>
#include <cstdio>
#include <optional>

#include <signal.h>
#include <unistd.h>

namespace {

// The script: "args" prints each argument on its own line; "mixed" writes to stdout and stderr
// in turn; "cat" copies its input; "exit N" ends with N; "sleep" waits long; "echo" answers each
// input line at once; "deaf" prints its pid and never reads its input; "endless" prints one line
// that never ends; "family" starts a child of its own, prints both pids and hangs; "leave" starts
// a child of its own, prints both pids and ends at once with status 0, its child still running;
// "ticks" prints a line every tenth of a second for a second and a half; "much N" prints N bytes
// in lines of 64; "detach" and "detachleave" are "family" and "leave" with a child that leaves
// the tool's process group and session (setsid) and ignores SIGTERM.
const char* const kScript = R"(#!/bin/sh
case "$1" in
  args) shift; for a in "$@"; do printf '%s\n' "$a"; done ;;
  mixed) echo out1; echo err1 >&2; echo out2; printf 'last' >&2 ;;
  cat) cat ;;
  exit) echo "ending $2"; exit "$2" ;;
  sleep) echo started; exec sleep 30 ;;
  pid) echo $$; exec sleep 30 ;;
  echo) while read -r line; do echo "got $line"; done; echo bye ;;
  deaf) trap '' TERM; echo $$; while :; do sleep 1; done ;;
  endless) yes A | tr -d '\n' ;;
  family) sleep 300 & echo "$$ $!"; while :; do sleep 1; done ;;
  leave) sleep 300 & echo "$$ $!"; exit 0 ;;
  detach|detachleave)
    setsid sh -c 'trap "" TERM; exec sleep 300' &
    c=$!
    while s=$(cut -d' ' -f6 /proc/$c/stat); [ "$s" != "$c" ]; do sleep 0.05; done  # it has left
    echo "$$ $c"
    if [ "$1" = detach ]; then while :; do sleep 1; done; fi ;;
  much) yes 'aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa' | head -c "$2" ;;
  ticks) for i in 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15; do echo "tick $i"; sleep 0.1; done ;;
esac
)";

// How a run ends, and the child its tool starts.
enum class How { Cancel, TimeLimit, Destroy, Release, ByItself };
struct EndRow {
  const char* name;
  How how;
  kw::ToolResult::End end;
};
struct ChildKind {
  const char* name;
  const char* hangs;   // the tool's mode while the run is ended from outside
  const char* leaves;  // its mode when it ends by itself
  bool ownSession;     // the child leaves the tool's group and session
};

class ToolRunnerTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    script = dir.filePath(QStringLiteral("tool.sh"));
    QFile f(script);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(kScript);
    f.close();
    ASSERT_TRUE(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QObject::connect(&runner, &kw::ToolRunner::lineReceived, [this](const QByteArray& l) { lines << QString::fromUtf8(l); });
    QObject::connect(&runner, &kw::ToolRunner::finished, [this](const kw::ToolResult& r) {
      ++ends;
      result = r;
    });
  }
  kw::ToolRun run(QStringList arguments) {
    kw::ToolRun r;
    r.program = script;
    r.arguments = std::move(arguments);
    return r;
  }
  bool waitEnd(int ms = 5000) { return kwtest::waitUntil([this] { return ends > 0; }, ms); }
  void endOneRun(const ChildKind& kind, const EndRow& row, bool failHalfWay);

  QTemporaryDir dir;
  QString script;
  kw::ToolRunner runner;
  QStringList lines;
  int ends = 0;
  std::optional<kw::ToolResult> result;
  // What the last endOneRun started: its runner, the run's watcher, the tool and its child.
  QPointer<kw::ToolRunner> lastRunner;
  pid_t lastWatcher = 0, lastTool = 0, lastChild = 0;
};

TEST_F(ToolRunnerTest, ArgumentsReachTheProgramUnchangedAndNoShellSeesThem) {
  const QStringList tricky{QStringLiteral("two words"), QStringLiteral("a;rm -rf x"), QStringLiteral("$(touch pwned)"),
                           QStringLiteral("`id`"), QStringLiteral("*"), QStringLiteral("'\"quoted\"'"), QString(),
                           QString::fromUtf16(u"\u6F22\u5B57")};
  kw::ToolRun r = run(QStringList{QStringLiteral("args")} + tricky);
  r.workingFolder = dir.path();
  ASSERT_TRUE(runner.start(r));
  EXPECT_EQ(ends, 0) << "the end comes later, through the event loop";
  ASSERT_TRUE(waitEnd());
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(result->end, kw::ToolResult::End::Finished);
  EXPECT_TRUE(result->succeeded());
  EXPECT_EQ(lines, tricky);
  EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("pwned"))));
}

TEST_F(ToolRunnerTest, OutputAndErrorsAreMergedInOrderWithTheExitStatus) {
  const struct {
    const char* name;
    QStringList arguments;
    QByteArray output;
    int status;
  } rows[] = {
      {"merged", {QStringLiteral("mixed")}, "out1\nerr1\nout2\nlast", 0},
      {"status 3", {QStringLiteral("exit"), QStringLiteral("3")}, "ending 3\n", 3},
      {"status 0", {QStringLiteral("exit"), QStringLiteral("0")}, "ending 0\n", 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    ends = 0;
    lines.clear();
    ASSERT_TRUE(runner.start(run(row.arguments)));
    ASSERT_TRUE(waitEnd());
    EXPECT_EQ(result->end, kw::ToolResult::End::Finished);
    EXPECT_EQ(result->exitStatus, row.status);
    EXPECT_EQ(result->output, row.output);
    EXPECT_EQ(lines.join(QLatin1Char('\n')), QString::fromUtf8(row.output).trimmed()) << "a last line without LF too";
  }
}

TEST_F(ToolRunnerTest, StandardInputComesFromTheFileOrIsEmpty) {
  const QString input = dir.filePath(QStringLiteral("input.txt"));
  QFile f(input);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  const QByteArray bytes("10 PRINT 1\r\n20 GOTO 10\n\x01\xff");
  f.write(bytes);
  f.close();
  kw::ToolRun r = run({QStringLiteral("cat")});
  r.inputFile = input;
  ASSERT_TRUE(runner.start(r));
  ASSERT_TRUE(waitEnd());
  EXPECT_EQ(result->output, bytes);
  EXPECT_EQ(lines.first(), QStringLiteral("10 PRINT 1")) << "CR LF ends a line too";

  ends = 0;
  ASSERT_TRUE(runner.start(run({QStringLiteral("cat")})));  // no file: the input is empty
  ASSERT_TRUE(waitEnd());
  EXPECT_TRUE(result->succeeded());
  EXPECT_TRUE(result->output.isEmpty());
}

TEST_F(ToolRunnerTest, StandardInputCanBeGivenAsBytes) {
  // A secret for the child goes this way, never through a file or the command line.
  const QByteArray bytes("user = \"u:p w;x\\\"\"\n\x01\xff");
  kw::ToolRun r = run({QStringLiteral("cat")});
  r.inputData = bytes;
  ASSERT_TRUE(runner.start(r));
  ASSERT_TRUE(waitEnd());
  EXPECT_TRUE(result->succeeded());
  EXPECT_EQ(result->output, bytes);
}

TEST_F(ToolRunnerTest, WhatCannotStartIsReportedAsynchronouslyWithAMessage) {
  const struct {
    const char* name;
    QString program;
    QString inputFile;
  } rows[] = {
      {"no such program", QStringLiteral("/nonexistent/tool"), {}},
      {"not executable", QString(), {}},  // the script made plain below
      {"unreadable input", QString(), QStringLiteral("/nonexistent/input.txt")},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    ends = 0;
    kw::ToolRun r = run({QStringLiteral("args")});
    if (!row.program.isEmpty()) r.program = row.program;
    r.inputFile = row.inputFile;
    if (QString::fromLatin1(row.name) == QStringLiteral("not executable")) {
      r.program = dir.filePath(QStringLiteral("plain.sh"));
      QFile::copy(script, r.program);
      QFile::setPermissions(r.program, QFile::ReadOwner | QFile::WriteOwner);
    }
    ASSERT_TRUE(runner.start(r));
    EXPECT_EQ(ends, 0);
    ASSERT_TRUE(waitEnd());
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(result->end, kw::ToolResult::End::FailedToStart);
    EXPECT_FALSE(result->message.isEmpty());
    EXPECT_FALSE(result->watcherFailed) << "the tool's own failure";
    EXPECT_FALSE(result->succeeded());
    EXPECT_FALSE(runner.isRunning());
  }
}

TEST_F(ToolRunnerTest, TimeLimitAndCancelEndAHangingRunPromptly) {
  const struct {
    const char* name;
    int limit;
    bool cancel;
    kw::ToolResult::End end;
  } rows[] = {
      {"time limit", 300, false, kw::ToolResult::End::TimedOut},
      {"cancel", 0, true, kw::ToolResult::End::Cancelled},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    ends = 0;
    lines.clear();
    kw::ToolRun r = run({QStringLiteral("sleep")});
    r.timeLimitMs = row.limit;
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(runner.start(r));
    EXPECT_FALSE(runner.start(r)) << "one run at a time";
    ASSERT_TRUE(kwtest::waitUntil([this] { return !lines.isEmpty(); }));
    if (row.cancel) runner.cancel();
    ASSERT_TRUE(waitEnd(5000));
    EXPECT_LT(clock.elapsed(), 4000);
    EXPECT_EQ(result->end, row.end);
    EXPECT_EQ(result->exitStatus, -1);
    EXPECT_EQ(result->output, QByteArray("started\n"));
    EXPECT_EQ(ends, 1);
  }
}

TEST_F(ToolRunnerTest, InteractiveRunAnswersEachLineAsItComes) {
  ASSERT_TRUE(runner.startInteractive(run({QStringLiteral("echo")})));
  ASSERT_TRUE(runner.writeLine("10 PRINT 1"));
  ASSERT_TRUE(kwtest::waitUntil([this] { return lines.size() == 1; }));
  EXPECT_EQ(lines, QStringList{QStringLiteral("got 10 PRINT 1")}) << "before the next line is written";
  ASSERT_TRUE(runner.writeLine("RUN"));
  ASSERT_TRUE(kwtest::waitUntil([this] { return lines.size() == 2; }));
  runner.closeInput();
  EXPECT_FALSE(runner.writeLine("late"));
  ASSERT_TRUE(waitEnd());
  EXPECT_EQ(lines, (QStringList{QStringLiteral("got 10 PRINT 1"), QStringLiteral("got RUN"), QStringLiteral("bye")}));
  EXPECT_TRUE(result->succeeded());

  // Cancelled while it waits for input.
  ends = 0;
  ASSERT_TRUE(runner.startInteractive(run({QStringLiteral("echo")})));
  runner.cancel();
  ASSERT_TRUE(waitEnd());
  EXPECT_EQ(result->end, kw::ToolResult::End::Cancelled);
  EXPECT_FALSE(runner.writeLine("x"));
}

TEST_F(ToolRunnerTest, DestroyingTheRunnerEndsItsChild) {
  pid_t pid = 0;
  auto own = std::make_unique<kw::ToolRunner>();  // goes before what its callback writes
  QObject::connect(own.get(), &kw::ToolRunner::lineReceived, [&pid](const QByteArray& l) { pid = pid_t(l.toLongLong()); });
  ASSERT_TRUE(own->start(run({QStringLiteral("pid")})));
  ASSERT_TRUE(kwtest::waitUntil([&pid] { return pid != 0; }));
  ASSERT_EQ(::kill(pid, 0), 0) << "the child runs";
  QElapsedTimer clock;
  clock.start();
  own.reset();
  EXPECT_LT(clock.elapsed(), 2000);
  EXPECT_EQ(::kill(pid, 0), -1) << "the child is gone, not left behind";
}

TEST_F(ToolRunnerTest, InteractiveRawWritesReadsAndProcessId) {
  QList<QByteArray> chunks;
  QObject::connect(&runner, &kw::ToolRunner::dataReceived, [&chunks](const QByteArray& c) { chunks << c; });
  EXPECT_EQ(runner.processId(), 0);
  EXPECT_EQ(runner.state(), QProcess::NotRunning);
  ASSERT_TRUE(runner.startInteractive(run({QStringLiteral("echo")})));
  ASSERT_TRUE(kwtest::waitUntil([this] { return runner.state() == QProcess::Running; }));
  EXPECT_GT(runner.processId(), 0);
  ASSERT_TRUE(runner.write("A\xB1"));
  ASSERT_TRUE(runner.write("\n"));
  ASSERT_TRUE(kwtest::waitUntil([this] { return lines.size() == 1; }));
  EXPECT_EQ(chunks.join(), QByteArray("got A\xB1\n")) << "every byte, before it is cut into lines";
  runner.closeInput();
  EXPECT_FALSE(runner.write("x"));
  ASSERT_TRUE(waitEnd());
  EXPECT_EQ(runner.processId(), 0);
}

TEST_F(ToolRunnerTest, ReleasedChildIsSilentAndKilledAfterItsGrace) {
  const struct {
    const char* name;
    const char* mode;
    int graceMs;
  } cases[] = {{"ends at the end of its input", "echo", 5000}, {"ignores its input", "deaf", 200}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    lines.clear();
    ends = 0;
    ASSERT_TRUE(runner.startInteractive(run({QString::fromLatin1(c.mode)})));
    ASSERT_TRUE(kwtest::waitUntil([this] { return runner.processId() > 0; }));
    const pid_t pid = pid_t(runner.processId());
    if (QByteArray(c.mode) == "deaf") {
      ASSERT_TRUE(kwtest::waitUntil([this] { return lines.size() == 1; }));
    }
    lines.clear();
    runner.write("last\n");
    runner.release(c.graceMs);
    EXPECT_FALSE(runner.isRunning());
    EXPECT_TRUE(kwtest::waitUntil([pid] { return ::kill(pid, 0) == -1; }, 2000)) << "ended and reaped";
    kwtest::spin(50);
    EXPECT_TRUE(lines.isEmpty()) << "nothing of it reported";
    EXPECT_EQ(ends, 0);
    // Free for the next run at once.
    ASSERT_TRUE(runner.startInteractive(run({QStringLiteral("echo")})));
    runner.cancel();
    ASSERT_TRUE(waitEnd());
  }
}

}  // namespace

namespace {

TEST_F(ToolRunnerTest, AnEndlessLineIsPassedOnInPiecesAndNeverHeldWhole) {
  qint64 received = 0;
  QList<qsizetype> sizes;
  QObject counting;  // the counts end with the test
  QObject::connect(&runner, &kw::ToolRunner::dataReceived, &counting, [&received](const QByteArray& c) { received += c.size(); });
  QObject::connect(&runner, &kw::ToolRunner::lineReceived, &counting, [&sizes](const QByteArray& l) { sizes << l.size(); });
  ASSERT_TRUE(runner.startInteractive(run({QStringLiteral("endless")})));
  ASSERT_TRUE(kwtest::waitUntil([&received] { return received >= 4 * 1024 * 1024; }, 30000));
  EXPECT_LE(runner.pendingLineBytes(), kw::ToolRunner::kLongestLine);
  EXPECT_GE(qint64(sizes.size()) * kw::ToolRunner::kLongestLine, received - kw::ToolRunner::kLongestLine);
  EXPECT_TRUE(std::all_of(sizes.begin(), sizes.end(), [](qsizetype n) { return n == kw::ToolRunner::kLongestLine; }));
  runner.cancel();
  ASSERT_TRUE(waitEnd());
  EXPECT_LE(result->output.size(), kw::ToolRunner::kLongestLine) << "only the unfinished piece is kept";
}

// The fields of a process's /proc stat line after its name: state, parent, group, ...; empty
// when there is no such process.
QList<QByteArray> statFields(const QString& pid) {
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!stat.open(QIODevice::ReadOnly)) return {};
  const QByteArray text = stat.readAll();
  return text.mid(text.lastIndexOf(')') + 2).split(' ');
}

// The processes of a process group that have not ended.
QList<qint64> groupMembers(qint64 group) {
  QList<qint64> members;
  for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
    if (entry.toLongLong() <= 0) continue;
    const QList<QByteArray> fields = statFields(entry);
    if (fields.value(2).toLongLong() == group && fields.value(0) != "Z") members << entry.toLongLong();
  }
  return members;
}

const EndRow kEnds[] = {
    {"cancel", How::Cancel, kw::ToolResult::End::Cancelled},
    {"time limit", How::TimeLimit, kw::ToolResult::End::TimedOut},
    {"destroyed runner", How::Destroy, kw::ToolResult::End::Finished},
    {"released", How::Release, kw::ToolResult::End::Finished},
    // A flasher that leaves a child reading the port: the port goes back to the monitor at the
    // run's end, and the child must not be there to take what the board says.
    {"ended by itself, its child running", How::ByItself, kw::ToolResult::End::Finished},
};
const ChildKind kChildren[] = {
    {"a child in the tool's group", "family", "leave", false},
    {"a child in a session of its own that ignores SIGTERM", "detach", "detachleave", true},
};

// One run of the tool with a child, ended as the row says. failHalfWay: an assertion fails once
// the run is under way, as a row that finds a fault does.
void ToolRunnerTest::endOneRun(const ChildKind& kind, const EndRow& row, bool failHalfWay) {
  ends = 0;
  pid_t tool = 0, child = 0;
  bool childGoneWhenTold = false, whole = false;
  // Whatever an assertion leaves when it returns early goes with the row: first the runner,
  // declared after what its callbacks read so that it goes before them, ending its run and every
  // timer of it; then any process of the run still there.
  const auto leftovers = qScopeGuard([&] {
    if (whole) return;
    for (const qint64 pid : groupMembers(tool)) ::kill(pid_t(pid), SIGKILL);
    if (kwtest::processRuns(child)) ::kill(child, SIGKILL);
  });
  auto own = std::make_unique<kw::ToolRunner>();
  lastRunner = own.get();
  QObject::connect(own.get(), &kw::ToolRunner::lineReceived, [&](const QByteArray& l) {
    const QList<QByteArray> pids = l.split(' ');
    tool = pid_t(pids.value(0).toLongLong());
    child = pid_t(pids.value(1).toLongLong());
  });
  QObject::connect(own.get(), &kw::ToolRunner::finished, [&, this](const kw::ToolResult& r) {
    ++ends;
    result = r;
    childGoneWhenTold = !kwtest::processRuns(child);
  });
  kw::ToolRun r = run({QString::fromLatin1(row.how == How::ByItself ? kind.leaves : kind.hangs)});
  if (row.how == How::TimeLimit) r.timeLimitMs = 1000;
  ASSERT_TRUE(row.how == How::Release ? own->startInteractive(r) : own->start(r));
  ASSERT_TRUE(kwtest::waitUntil([&] { return child != 0; }));
  lastWatcher = pid_t(own->processId());
  lastTool = tool;
  lastChild = child;
  // A tool that ends by itself may be gone, and its run over with its child, by the time its line
  // is read; the tool tells its line only once its child has left its session.
  if (row.how != How::ByItself) {
    ASSERT_TRUE(kwtest::processRuns(tool) && kwtest::processRuns(child));
    if (kind.ownSession) {
      ASSERT_EQ(statFields(QString::number(child)).value(3).toLongLong(), child) << "the child left the tool's session";
    }
  }
  ASSERT_FALSE(failHalfWay) << "failed half-way on purpose";
  switch (row.how) {
    case How::Cancel: own->cancel(); break;
    case How::TimeLimit: break;
    case How::Destroy: own.reset(); break;
    case How::Release: own->release(100); break;
    case How::ByItself: break;
  }
  if (own && row.how != How::Release) {
    ASSERT_TRUE(waitEnd());
    EXPECT_EQ(result->end, row.end);
    if (row.how == How::ByItself) {
      EXPECT_EQ(result->exitStatus, 0);
    }
    // Before anybody hears of the end (the port goes back then), the child is gone.
    EXPECT_TRUE(childGoneWhenTold);
  }
  if (!own) {
    // The runner's end waits for its run's end.
    EXPECT_FALSE(kwtest::processRuns(tool) || kwtest::processRuns(child));
  }
  EXPECT_TRUE(kwtest::waitUntil([&] { return !kwtest::processRuns(tool) && !kwtest::processRuns(child); }, 5000))
      << "tool " << kwtest::processRuns(tool) << ", its child " << kwtest::processRuns(child);
  // Nothing of the run's group is left, the run's own helpers included.
  EXPECT_TRUE(kwtest::waitUntil([&] { return groupMembers(tool).isEmpty(); }, 5000))
      << groupMembers(tool).size() << " left in the group";
  whole = groupMembers(tool).isEmpty() && !kwtest::processRuns(child);
}

TEST_F(ToolRunnerTest, EveryEndOfARunEndsTheToolsChildrenToo) {
  for (const ChildKind& kind : kChildren)
    for (const EndRow& row : kEnds) {
      SCOPED_TRACE(std::string(kind.name) + ", " + row.name);
      endOneRun(kind, row, false);
    }
}

// A row that fails half-way, an assertion returning early while its run goes on, leaves nothing
// behind: no runner, no process of its run, nothing that calls into the finished row (the time
// limit's end comes within the wait below). The next row then runs whole.
TEST_F(ToolRunnerTest, ARowThatFailsHalfWayLeavesNothingBehind) {
  for (const ChildKind& kind : kChildren)
    for (const EndRow& row : kEnds) {
      SCOPED_TRACE(std::string(kind.name) + ", " + row.name);
      testing::TestPartResultArray failures;
      {
        const testing::ScopedFakeTestPartResultReporter caught(
            testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        endOneRun(kind, row, true);
      }
      // A run that ended by itself before its line was read fails no sooner than on purpose.
      ASSERT_EQ(failures.size(), 1);
      EXPECT_TRUE(failures.GetTestPartResult(0).fatally_failed());
      EXPECT_NE(std::string(failures.GetTestPartResult(0).message()).find("failed half-way on purpose"), std::string::npos)
          << failures.GetTestPartResult(0).message();
      EXPECT_TRUE(lastRunner.isNull()) << "the row's runner outlived it";
      for (const pid_t pid : {lastWatcher, lastTool, lastChild}) {
        EXPECT_FALSE(kwtest::processRuns(pid)) << pid << " outlived the row";
      }
      const int heard = ends;
      kwtest::spin(1200);
      EXPECT_EQ(ends, heard) << "the finished row's runner still reports";
      endOneRun(kind, row, false);
    }
}

// A caller that reads the output as it comes says so, and the run keeps none of it for the end:
// a tool that prints without end costs it nothing. One that reads it at the end gets every byte.
TEST_F(ToolRunnerTest, ARunKeepsNoMoreOfItsOutputThanItsCallerReads) {
  constexpr qint64 kPrinted = 8 * 1024 * 1024;
  const struct {
    const char* name;
    bool keep;
    qint64 kept;
  } rows[] = {
      {"read as it comes", false, 0},
      {"read at the end", true, kPrinted},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    ends = 0;
    qint64 received = 0;
    QObject counting;  // the count ends with the row
    QObject::connect(&runner, &kw::ToolRunner::dataReceived, &counting, [&received](const QByteArray& c) { received += c.size(); });
    kw::ToolRun r = run({QStringLiteral("much"), QString::number(kPrinted)});
    r.keepOutput = row.keep;
    ASSERT_TRUE(runner.start(r));
    ASSERT_TRUE(waitEnd(60000));
    EXPECT_TRUE(result->succeeded());
    EXPECT_EQ(received, kPrinted) << "every byte is passed on as it comes";
    EXPECT_EQ(result->output.size(), row.kept);
  }
}

TEST_F(ToolRunnerTest, AQuietLimitEndsOnlyARunThatFallsSilent) {
  const struct {
    const char* name;
    const char* mode;
    kw::ToolResult::End end;
  } rows[] = {
      {"silent after its first line", "sleep", kw::ToolResult::End::TimedOut},
      {"talks every tenth of a second", "ticks", kw::ToolResult::End::Finished},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    ends = 0;
    kw::ToolRun r = run({QString::fromLatin1(row.mode)});
    r.quietLimitMs = 1000;
    ASSERT_TRUE(runner.start(r));
    ASSERT_TRUE(waitEnd(15000));
    EXPECT_EQ(result->end, row.end);
  }
}

// The children of this program that are no tool of a run (a run's watcher), running or ended
// and not yet reaped.
int otherChildren(const QList<qint64>& tools) {
  int others = 0;
  for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
    if (entry.toLongLong() <= 0 || tools.contains(entry.toLongLong())) continue;
    if (statFields(entry).value(1).toLongLong() == ::getpid()) ++others;
  }
  return others;
}

TEST_F(ToolRunnerTest, NothingARunLeavesBehindStaysUnreaped) {
  // Runs that end by themselves, and one whose program cannot be run (its start fails after the
  // run's process was made).
  const QString plain = dir.filePath(QStringLiteral("plain.sh"));
  ASSERT_TRUE(QFile::copy(script, plain));
  ASSERT_TRUE(QFile::setPermissions(plain, QFile::ReadOwner | QFile::WriteOwner));
  QList<qint64> tools;
  for (const QString& program : {script, script, script, plain}) {
    ends = 0;
    kw::ToolRun r = run({QStringLiteral("args"), QStringLiteral("x")});
    r.program = program;
    ASSERT_TRUE(runner.start(r));
    tools << runner.processId();
    ASSERT_TRUE(waitEnd());
  }
  EXPECT_EQ(result->end, kw::ToolResult::End::FailedToStart);
  EXPECT_TRUE(kwtest::waitUntil([&] { return otherChildren(tools) == 0; }, 5000)) << otherChildren(tools) << " left";
}

}  // namespace

namespace {

// The runner: a process of this test program that runs the script in the mode given through a
// ToolRunner of its own and reports on standard output what the memory-file setting it runs
// under is ("noexec <value>"), each line of the tool's output ("line <text>"), each process id of
// the tool's first line that still runs once the run has ended ("alive <pid>"), and last the
// run's end ("end <how> <exit status> <watcher failed> <message>").
constexpr const char* kRunnerScript = "KW_TOOLRUNNER_RUNNER_SCRIPT";
constexpr const char* kRunnerMode = "KW_TOOLRUNNER_RUNNER_MODE";

struct RunnerReport {
  QByteArray noexec;
  QList<QByteArray> lines;
  QList<QByteArray> alive;
  QByteArray end;  // "<how> <exit status> <watcher failed>"
  QString message;
  QByteArray all;  // every byte the runner printed, for a failure's message
};

// Starts program (this test program, a copy of it, or a starter that runs it: arguments before
// it) as the runner of script in mode and reads its report.
RunnerReport runRunner(const QString& program, const QStringList& arguments, const QString& script,
                       const QString& mode) {
  QProcess runner;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QString::fromLatin1(kRunnerScript), script);
  env.insert(QString::fromLatin1(kRunnerMode), mode);
  runner.setProcessEnvironment(env);
  runner.start(program, arguments + QStringList{QStringLiteral("--gtest_filter=ToolRunnerRunner.RunsTheScriptAndReports")});
  RunnerReport report;
  if (!runner.waitForFinished(60000)) runner.kill();
  runner.waitForFinished(5000);
  report.all = runner.readAllStandardOutput() + runner.readAllStandardError();
  for (const QByteArray& line : report.all.split('\n')) {
    if (line.startsWith("noexec ")) report.noexec = line.mid(7).trimmed();
    else if (line.startsWith("line ")) report.lines << line.mid(5);
    else if (line.startsWith("alive ")) report.alive << line.mid(6);
    else if (line.startsWith("end ")) {
      const QList<QByteArray> fields = line.mid(4).split(' ');
      report.end = fields.mid(0, 3).join(' ');
      report.message = QString::fromUtf8(fields.mid(3).join(' '));
    }
  }
  return report;
}

QByteArray endText(kw::ToolResult::End how, int status, bool watcherFailed) {
  return QByteArray::number(int(how)) + ' ' + QByteArray::number(status) + ' ' + QByteArray::number(int(watcherFailed));
}

// The holder: a process of this test program that starts the tool through a ToolRunner, prints
// the tool's line (its process ids) and waits to be killed, as a Kiltwick that crashes or is
// killed would. The script's mode comes with the script.
constexpr const char* kHolderScript = "KW_TOOLRUNNER_HOLDER_SCRIPT";
constexpr const char* kHolderMode = "KW_TOOLRUNNER_HOLDER_MODE";

}  // namespace

TEST(ToolRunnerHolderChild, StartsTheToolAndWaits) {
  const QString script = qEnvironmentVariable(kHolderScript);
  if (script.isEmpty()) GTEST_SKIP() << "runs only as the holder of the orphan test";
  kw::ToolRunner runner;
  kw::ToolRun r;
  r.program = script;
  r.arguments = {qEnvironmentVariable(kHolderMode, QStringLiteral("pid"))};
  QObject::connect(&runner, &kw::ToolRunner::lineReceived, [](const QByteArray& line) {
    std::printf("tool %s\n", line.constData());
    std::fflush(stdout);
  });
  ASSERT_TRUE(runner.start(r));
  kwtest::spin(60000);
}

TEST(ToolRunnerRunner, RunsTheScriptAndReports) {
  const QString script = qEnvironmentVariable(kRunnerScript);
  if (script.isEmpty()) GTEST_SKIP() << "runs only as the runner of the watcher tests";
  QFile setting(QStringLiteral("/proc/sys/vm/memfd_noexec"));
  if (setting.open(QIODevice::ReadOnly)) std::printf("noexec %s\n", setting.readAll().trimmed().constData());
  kw::ToolRunner runner;
  QList<QByteArray> lines;
  std::optional<kw::ToolResult> result;
  QObject::connect(&runner, &kw::ToolRunner::lineReceived, [&](const QByteArray& line) { lines << line; });
  QObject::connect(&runner, &kw::ToolRunner::finished, [&](const kw::ToolResult& r) { result = r; });
  kw::ToolRun r;
  r.program = script;
  r.arguments = {qEnvironmentVariable(kRunnerMode), QStringLiteral("started")};
  ASSERT_TRUE(runner.start(r));
  ASSERT_TRUE(kwtest::waitUntil([&] { return result.has_value(); }, 20000));
  for (const QByteArray& line : std::as_const(lines)) std::printf("line %s\n", line.constData());
  for (const QByteArray& pid : lines.value(0).split(' '))
    if (pid.toLongLong() > 0 && kwtest::processRuns(pid.toLongLong())) std::printf("alive %s\n", pid.constData());
  std::printf("end %s %s\n", endText(result->end, result->exitStatus, result->watcherFailed).constData(),
              result->message.toUtf8().constData());
  std::fflush(stdout);
}

// Where files in memory may not be executed (a hardening setting of some systems and containers),
// tools start all the same, and what a tool leaves behind still goes with its run: the runner
// runs in a process-id namespace of its own that forbids it, as far as this system lets a test
// make one.
TEST_F(ToolRunnerTest, ToolsStartWhereMemoryFilesMayNotBeExecuted) {
  if (!QFile::exists(QStringLiteral("/proc/sys/vm/memfd_noexec"))) GTEST_SKIP() << "this kernel has no such setting";
  const QString unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"));
  if (unshare.isEmpty()) GTEST_SKIP() << "no unshare here";
  const QStringList ownNamespace{QStringLiteral("--user"), QStringLiteral("--map-root-user"), QStringLiteral("--pid"),
                                 QStringLiteral("--fork"), QStringLiteral("--mount-proc"), QStringLiteral("sh"),
                                 QStringLiteral("-c")};
  const QString forbid = QStringLiteral("echo 1 > /proc/sys/vm/memfd_noexec");
  QProcess probe;
  probe.start(unshare, ownNamespace + QStringList{forbid});
  ASSERT_TRUE(probe.waitForFinished(10000));
  if (probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0)
    GTEST_SKIP() << "no namespace of its own with the setting here: " << probe.readAllStandardError().toStdString();

  const struct {
    const char* name;
    const char* mode;
    QList<QByteArray> lines;
  } rows[] = {
      {"a tool's arguments and output", "args", {"started"}},
      {"a tool that leaves a child of its own behind", "leave", {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const RunnerReport report =
        runRunner(unshare, ownNamespace + QStringList{forbid + QStringLiteral(" && exec \"$0\" \"$@\""),
                                                      QCoreApplication::applicationFilePath()},
                  script, QString::fromLatin1(row.mode));
    ASSERT_EQ(report.noexec, "1") << "the setting holds where the runner runs\n" << report.all.toStdString();
    EXPECT_EQ(report.end, endText(kw::ToolResult::End::Finished, 0, false)) << report.message.toStdString();
    if (!row.lines.isEmpty()) {
      EXPECT_EQ(report.lines, row.lines);
    }
    if (QByteArray(row.mode) == "leave") {
      EXPECT_EQ(report.lines.value(0).split(' ').size(), 2) << "the tool and its child";
    }
    EXPECT_TRUE(report.alive.isEmpty()) << "left behind: " << report.alive.join(' ').toStdString();
  }
}

// A watcher that cannot start is named with the reason, not taken for the tool: the runner is a
// copy of this test program in a folder of its own, with the row's watcher beside it, or, as in a
// build, in a "bin" folder beside the program's folder, where it is not taken.
TEST_F(ToolRunnerTest, AWatcherThatCannotStartIsNamedWithItsReason) {
  const kwtest::WatcherFault rows[] = {
      {"no watcher beside the program", nullptr, false, QStringLiteral("kw-tool-watch was not found beside")},
      {"no watcher beside the program, one in a bin folder beside its folder", "", true,
       QStringLiteral("kw-tool-watch was not found beside"), true},
      {"a watcher that may not be executed", "", false, qt_error_string(EACCES)},
      {"a watcher that is no program", "not a program\n", true, qt_error_string(ENOEXEC)},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    QTemporaryDir place;
    ASSERT_TRUE(place.isValid());
    const QString folder = row.onlyInBinBeside ? place.filePath(QStringLiteral("tests")) : place.path();
    const QString watcherFolder = row.onlyInBinBeside ? place.filePath(QStringLiteral("bin")) : place.path();
    ASSERT_TRUE(QDir().mkpath(folder) && QDir().mkpath(watcherFolder));
    const QString program = folder + u'/' + QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    ASSERT_TRUE(QFile::copy(QCoreApplication::applicationFilePath(), program));
    ASSERT_TRUE(kwtest::placeWatcher(row, watcherFolder + QStringLiteral("/kw-tool-watch")));
    const RunnerReport report = runRunner(program, {}, script, QStringLiteral("args"));
    EXPECT_EQ(report.end, endText(kw::ToolResult::End::FailedToStart, -1, true)) << report.all.toStdString();
    EXPECT_TRUE(report.message.startsWith(QStringLiteral("The watcher of tool runs could not be started: ")))
        << report.message.toStdString();
    EXPECT_TRUE(report.message.contains(row.reason)) << report.message.toStdString();
    EXPECT_FALSE(report.message.contains(script)) << "the tool is not blamed";
    EXPECT_TRUE(report.lines.isEmpty()) << "the tool never ran";
  }
}

// A copy of the program two folders below a folder anybody may write to (the system's temporary
// folder) does not run a "kw-tool-watch" found there: the watcher is taken from beside the program
// alone, and its absence is named.
TEST_F(ToolRunnerTest, AWatcherInAFolderAboveTheProgramIsNotRun) {
  QTemporaryDir shared;
  ASSERT_TRUE(shared.isValid());
  const QString below = shared.filePath(QStringLiteral("a/b"));
  ASSERT_TRUE(QDir().mkpath(below));
  const QString program = below + u'/' + QFileInfo(QCoreApplication::applicationFilePath()).fileName();
  ASSERT_TRUE(QFile::copy(QCoreApplication::applicationFilePath(), program));
  const QString ran = shared.filePath(QStringLiteral("planted-watcher-ran"));
  for (const QString& folder : {shared.path(), shared.filePath(QStringLiteral("a"))}) {
    QFile planted(folder + QStringLiteral("/kw-tool-watch"));
    ASSERT_TRUE(planted.open(QIODevice::WriteOnly));
    planted.write(QStringLiteral("#!/bin/sh\ntouch '%1'\nshift 2\nexec \"$@\"\n").arg(ran).toUtf8());
    planted.close();
    ASSERT_TRUE(planted.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
  }
  const RunnerReport report = runRunner(program, {}, script, QStringLiteral("args"));
  EXPECT_FALSE(QFile::exists(ran)) << "the planted watcher ran";
  EXPECT_EQ(report.end, endText(kw::ToolResult::End::FailedToStart, -1, true)) << report.all.toStdString();
  EXPECT_TRUE(report.message.contains(QStringLiteral("kw-tool-watch was not found beside"))) << report.message.toStdString();
  EXPECT_TRUE(report.lines.isEmpty()) << "the tool never ran";
}

// A watcher that cannot start, or ends without saying that it started the tool, is the watcher's
// failure, named with its reason: never the tool's success, never the tool's exit status. The
// stand-in watcher of each row is put in place through the test's companion folder; the real
// watcher there runs the tool as ever.
TEST_F(ToolRunnerTest, AWatcherThatDidNotStartTheToolIsNamedNeverTakenForTheTool) {
  const QString endedFirst = QStringLiteral("ended before it started the tool");
  std::vector<kwtest::WatcherFault> faults = kwtest::watcherFaults();
  faults.insert(faults.end(), {
      {"says on the tool's output that it started it", "#!/bin/sh\necho started\nexit 0\n", true, endedFirst},
      {"runs the tool without the report", "#!/bin/sh\nshift 2\nexec \"$@\"\n", true, endedFirst},
      {"killed", "#!/bin/sh\nkill -9 $$\n", true, endedFirst},
  });
  for (const kwtest::WatcherFault& fault : faults) {
    SCOPED_TRACE(fault.name);
    const kwtest::StandInWatcher watcher(fault);
    ends = 0;
    result.reset();
    ASSERT_TRUE(runner.start(run({QStringLiteral("exit"), QStringLiteral("0")})));
    ASSERT_TRUE(waitEnd(10000));
    EXPECT_EQ(result->end, kw::ToolResult::End::FailedToStart);
    EXPECT_TRUE(result->watcherFailed);
    EXPECT_EQ(result->exitStatus, -1) << "no exit status of the tool";
    EXPECT_FALSE(result->succeeded());
    EXPECT_TRUE(watcher.named(result->message)) << result->message.toStdString();
    EXPECT_FALSE(result->message.contains(script)) << "the tool is not blamed";
    EXPECT_EQ(kw::startFailure(*result), result->message) << "the one wording every caller shows";
  }

  // The real watcher in the same place: the tool runs and its own result comes through.
  const kwtest::StandInWatcher real({"the built watcher", "", true, {}});
  ends = 0;
  ASSERT_TRUE(runner.start(run({QStringLiteral("exit"), QStringLiteral("3")})));
  ASSERT_TRUE(waitEnd(10000));
  EXPECT_EQ(result->end, kw::ToolResult::End::Finished);
  EXPECT_EQ(result->exitStatus, 3);
  EXPECT_FALSE(kw::startFailure(*result).has_value());
}

// A tool runs in a process group of its own, so a Ctrl+C or a kill of Kiltwick no longer reaches
// it: it must still end when the program that started it dies, however it dies, and so must what
// it started itself: a wrapper script's child goes with the wrapper.
TEST_F(ToolRunnerTest, AToolAndItsChildrenDieWithTheProgramThatStartedThem) {
  const struct {
    const char* name;
    const char* mode;
  } rows[] = {
      {"the tool alone", "pid"},
      {"a wrapper and the child it started", "family"},
      {"a wrapper and a child in a session of its own that ignores SIGTERM", "detach"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    QProcess holder;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kHolderScript), script);
    env.insert(QString::fromLatin1(kHolderMode), QString::fromLatin1(row.mode));
    holder.setProcessEnvironment(env);
    holder.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--gtest_filter=ToolRunnerHolderChild.StartsTheToolAndWaits")});
    ASSERT_TRUE(holder.waitForStarted(5000));
    QList<pid_t> family;
    QByteArray out;
    ASSERT_TRUE(kwtest::waitUntil(
        [&] {
          out += holder.readAllStandardOutput();
          const qsizetype at = out.indexOf("tool ");
          if (at < 0 || out.indexOf('\n', at) < 0) return false;
          for (const QByteArray& pid : out.mid(at + 5, out.indexOf('\n', at) - at - 5).trimmed().split(' '))
            family << pid_t(pid.toLongLong());
          return true;
        },
        10000))
        << out.toStdString();
    for (const pid_t pid : family) {
      ASSERT_GT(pid, 0);
      ASSERT_TRUE(kwtest::processRuns(pid));
    }
    ::kill(pid_t(holder.processId()), SIGKILL);
    ASSERT_TRUE(holder.waitForFinished(5000));
    for (const pid_t pid : family) {
      EXPECT_TRUE(kwtest::waitUntil([&] { return !kwtest::processRuns(pid); }, 5000)) << pid << " outlived the starter";
      if (kwtest::processRuns(pid)) ::kill(pid, SIGKILL);
    }
  }
}
