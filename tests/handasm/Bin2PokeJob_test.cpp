// The C conversion with fake tools (argument recorders with a chosen status, output and sleep)
// and with Debian's cross toolchain and the stand-in loader script.
#include "handasm/Bin2PokeJob.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <random>

namespace {

using handasm::Bin2PokeJob;
using handasm::Bin2PokeSettings;
using handasm::LoaderOptions;

const QString kCSample =
    "#include <stdint.h>\n\nint16_t usr_sample(int16_t val, void *mem)\n{\n  return -2 * val;\n}\n";

void writeScript(const QString& path, const QString& body) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(("#!/bin/sh\n" + body).toUtf8());
  f.close();
  f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
}

// Fake gcc, objcopy and python in tools/: each appends its arguments, one a line, to log and
// writes its output file (the argument after -o for gcc, the last for the others).
struct FakeTools {
  QTemporaryDir dir;
  QString work, tools, log;
  FakeTools(const QString& gccBody = {}) {
    work = dir.filePath("w s;x");
    tools = dir.filePath("tools");
    log = dir.filePath("argv.log");
    QDir().mkpath(work);
    QDir().mkpath(tools);
    const QString record = "for a in \"$@\"; do printf '%s\\n' \"$a\" >> '" + log + "'; done; echo -- >> '" + log + "'\n";
    writeScript(tools + "/arm-none-eabi-gcc",
                record + (gccBody.isEmpty() ? QString("while [ \"$1\" != -o ]; do shift; done; : > \"$2\"\n") : gccBody));
    writeScript(tools + "/arm-none-eabi-objcopy", record + "for l; do :; done; : > \"$l\"\n");
    writeScript(tools + "/python", record + "for l; do :; done; printf '10 POKE#700,#1,#20,#70,#47' > \"$l\"\n");
  }
  Bin2PokeSettings settings() const { return {work, tools, tools, 60000}; }
  QStringList argv() const {
    QFile f(log);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
  }
  QStringList files() const { return QDir(work).entryList(QDir::Files); }
};

bool waitFinished(QSignalSpy& spy, int ms = 20000) { return spy.count() > 0 || spy.wait(ms); }

TEST(Bin2PokeJob, CommandsReportAndArgumentLists) {
  FakeTools t;
  Bin2PokeJob job;
  QSignalSpy done(&job, &Bin2PokeJob::finished);
  ASSERT_EQ(job.start(kCSample, LoaderOptions{}, 0, t.settings()), Bin2PokeJob::Start::Started);
  const QString base = QFileInfo(job.workFiles()[0]).completeBaseName();
  ASSERT_TRUE(waitFinished(done));
  EXPECT_TRUE(done[0][0].toBool());
  EXPECT_EQ(done[0][1].toString(), "10 POKE#700,#1,#20,#70,#47");
  EXPECT_EQ(done[0][2].toString().left(14), "1 A=\"@AB@G@DG\n");
  const QString P = handasm::shellForm(t.work);
  const QString T = handasm::shellForm(t.tools);
  EXPECT_TRUE(P.endsWith("w\\ s\\;x"));
  const QStringList lines = job.report().split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 3);
  EXPECT_EQ(lines[0], ">" + T + "/arm-none-eabi-gcc -c -mthumb -mlittle-endian -mno-unaligned-access -Os -o " + P + "/" +
                          base + ".o -c " + P + "/" + base + ".c");
  EXPECT_EQ(lines[1], ">" + T + "/arm-none-eabi-objcopy -O binary " + P + "/" + base + ".o " + P + "/" + base + ".bin");
  EXPECT_EQ(lines[2], ">" + T + "/python " + P + "/bin2poke.py -a 0x700 -s 10 -d 10 -o hex -c 16 " + P + "/" + base +
                          ".bin " + P + "/" + base + ".bas");
  const QString W = t.work + "/";
  EXPECT_EQ(t.argv(), (QStringList{"-c", "-mthumb", "-mlittle-endian", "-mno-unaligned-access", "-Os", "-o",
                                   W + base + ".o", "-c", W + base + ".c", "--", "-O", "binary", W + base + ".o",
                                   W + base + ".bin", "--", W + "bin2poke.py", "-a", "0x700", "-s", "10", "-d", "10",
                                   "-o", "hex", "-c", "16", W + base + ".bin", W + base + ".bas", "--"}));
  EXPECT_TRUE(t.files().isEmpty()) << t.files().join(",").toStdString();
}

TEST(Bin2PokeJob, ScriptMachineOptionsAndHostileOptionText) {
  FakeTools t;
  Bin2PokeJob job;
  QSignalSpy done(&job, &Bin2PokeJob::finished);
  LoaderOptions o;
  o.count = "2";
  job.start(kCSample, o, 1, t.settings());
  ASSERT_TRUE(waitFinished(done));
  EXPECT_NE(job.report().indexOf("bin2poke.py -a 0x700 -s 1 -d 1 -o dec -c 16 "), -1) << job.report().toStdString();
  EXPECT_EQ(o.count, "2");
  EXPECT_TRUE(done[0][1].toString().startsWith("function asm(){"));
  EXPECT_EQ(done[0][2].toString(), "");

  FakeTools h;
  Bin2PokeJob hostile;
  QSignalSpy done2(&hostile, &Bin2PokeJob::finished);
  LoaderOptions bad;
  bad.address = "0x700; touch pwned";
  hostile.start(kCSample, bad, 0, h.settings());
  ASSERT_TRUE(waitFinished(done2));
  EXPECT_TRUE(h.argv().contains("0x700; touch pwned"));
  EXPECT_FALSE(QFileInfo::exists(h.work + "/pwned"));
  EXPECT_FALSE(QFileInfo::exists(QDir::current().filePath("pwned")));
}

TEST(Bin2PokeJob, FailuresStopAndRemoveTheFiles) {
  FakeTools t("echo boom; exit 1\n");
  Bin2PokeJob job;
  QSignalSpy done(&job, &Bin2PokeJob::finished);
  job.start(kCSample, LoaderOptions{}, 0, t.settings());
  ASSERT_TRUE(waitFinished(done));
  EXPECT_FALSE(done[0][0].toBool());
  const QStringList lines = job.report().split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 2);
  EXPECT_TRUE(lines[0].startsWith(">"));
  EXPECT_EQ(lines[1], "Error...1:boom");
  EXPECT_TRUE(t.files().isEmpty());

  // A tool that cannot start reports 127.
  FakeTools missing;
  Bin2PokeSettings s = missing.settings();
  s.armNoneFolder = missing.dir.filePath("nowhere");
  Bin2PokeJob job2;
  QSignalSpy done2(&job2, &Bin2PokeJob::finished);
  job2.start(kCSample, LoaderOptions{}, 0, s);
  ASSERT_TRUE(waitFinished(done2));
  EXPECT_NE(job2.report().indexOf("\nError...127:"), -1) << job2.report().toStdString();

  // No folder, or an empty source: nothing starts.
  Bin2PokeJob idle;
  Bin2PokeSettings none;
  EXPECT_EQ(idle.start(kCSample, LoaderOptions{}, 0, none), Bin2PokeJob::Start::NoWorkFolder);
  none.workFolder = missing.dir.filePath("gone");
  EXPECT_EQ(idle.start(kCSample, LoaderOptions{}, 0, none), Bin2PokeJob::Start::NoWorkFolder);
  EXPECT_EQ(idle.start("", LoaderOptions{}, 0, missing.settings()), Bin2PokeJob::Start::EmptySource);
}

TEST(Bin2PokeJob, TimeLimitKillsASleepingToolWhileTheLoopRuns) {
  FakeTools t("sleep 30\n");
  Bin2PokeSettings s = t.settings();
  s.timeLimitMs = 500;
  Bin2PokeJob job;
  QSignalSpy done(&job, &Bin2PokeJob::finished);
  int ticks = 0;
  QTimer tick;
  QObject::connect(&tick, &QTimer::timeout, [&] { ++ticks; });
  tick.start(50);
  QElapsedTimer clock;
  clock.start();
  job.start(kCSample, LoaderOptions{}, 0, s);
  ASSERT_TRUE(waitFinished(done, 10000));
  EXPECT_LT(clock.elapsed(), 5000);
  EXPECT_GE(ticks, 5);
  EXPECT_NE(job.report().indexOf("\nError...-1:"), -1);
  EXPECT_TRUE(t.files().isEmpty());
}

TEST(Bin2PokeJob, CloseMidRunLeavesNoChildNorFile) {
  QString pidFile;
  {
    FakeTools tools("echo $$ > \"$0.pid\"; exec sleep 30\n");
    pidFile = tools.tools + "/arm-none-eabi-gcc.pid";
    auto* job = new Bin2PokeJob;
    job->start(kCSample, LoaderOptions{}, 0, tools.settings());
    QElapsedTimer clock;
    clock.start();
    while (!QFileInfo::exists(pidFile) && clock.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(QFileInfo::exists(pidFile));
    QFile pf(pidFile);
    ASSERT_TRUE(pf.open(QIODevice::ReadOnly));
    const qint64 pid = pf.readAll().trimmed().toLongLong();
    delete job;
    QCoreApplication::processEvents();
    QElapsedTimer gone;
    gone.start();
    while (QFileInfo::exists(QString("/proc/%1/cmdline").arg(pid)) && gone.elapsed() < 3000) {
      QFile st(QString("/proc/%1/stat").arg(pid));
      if (st.open(QIODevice::ReadOnly) && st.readAll().contains(") Z")) break;  // a zombie is gone
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    QFile st(QString("/proc/%1/stat").arg(pid));
    const bool alive = st.open(QIODevice::ReadOnly) && !st.readAll().contains(") Z");
    EXPECT_FALSE(alive);
    EXPECT_TRUE(tools.files().isEmpty()) << tools.files().join(",").toStdString();
  }
}

TEST(Bin2PokeJob, RealToolchainAndTheStandInScript) {
  QTemporaryDir dir;
  const QString work = dir.filePath("work dir");
  QDir().mkpath(work);
  ASSERT_TRUE(QFile::copy(QStringLiteral(KW_SOURCE_DIR "/tests/handasm/bin2poke.py"), work + "/bin2poke.py"));
  Bin2PokeJob job;
  QSignalSpy done(&job, &Bin2PokeJob::finished);
  job.start(kCSample, LoaderOptions{}, 0, {work, {}, {}, 60000});
  ASSERT_TRUE(waitFinished(done, 60000));
  ASSERT_TRUE(done[0][0].toBool()) << job.report().toStdString();
  EXPECT_EQ(job.report().count('\n'), 3);
  EXPECT_EQ(job.report().count('>'), 3);
  // The same source compiled here gives the bytes the POKE lines hold.
  QFile c(dir.filePath("t.c"));
  ASSERT_TRUE(c.open(QIODevice::WriteOnly));
  c.write(kCSample.toUtf8());
  c.close();
  ASSERT_EQ(QProcess::execute("arm-none-eabi-gcc", {"-c", "-mthumb", "-mlittle-endian", "-mno-unaligned-access", "-Os",
                                                    "-o", dir.filePath("t.o"), "-c", dir.filePath("t.c")}), 0);
  ASSERT_EQ(QProcess::execute("arm-none-eabi-objcopy", {"-O", "binary", dir.filePath("t.o"), dir.filePath("t.bin")}), 0);
  QFile bin(dir.filePath("t.bin"));
  ASSERT_TRUE(bin.open(QIODevice::ReadOnly));
  const QByteArray bytes = bin.readAll();
  EXPECT_EQ(bytes.size(), 10);
  std::vector<handasm::LoaderWord> words;
  for (int i = 0; i + 1 < bytes.size(); i += 2) {
    const unsigned v = static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8;
    std::string bits;
    for (int b = 15; b >= 0; --b) bits += (v >> b) & 1 ? '1' : '0';
    words.push_back({bits, ""});
  }
  EXPECT_EQ(done[0][1].toString().toStdString(), handasm::loaderLines(words, LoaderOptions{}));
  EXPECT_TRUE(done[0][1].toString().endsWith("#70,#47"));
}

// A C source that compiles to no code: the report says so and no loader is written.
TEST(Bin2PokeJob, SourceWithoutCodeWritesNoLoader) {
  QTemporaryDir dir;
  const QString work = dir.filePath("work");
  QDir().mkpath(work);
  ASSERT_TRUE(QFile::copy(QStringLiteral(KW_SOURCE_DIR "/tests/handasm/bin2poke.py"), work + "/bin2poke.py"));
  for (int index : {0, 1}) {
    Bin2PokeJob job;
    QSignalSpy done(&job, &Bin2PokeJob::finished);
    job.start("#include <stdint.h>\n", LoaderOptions{}, index, {work, {}, {}, 60000});
    ASSERT_TRUE(waitFinished(done, 60000));
    EXPECT_FALSE(done[0][0].toBool());
    EXPECT_EQ(done[0][1].toString(), "");
    EXPECT_EQ(done[0][2].toString(), "");
    EXPECT_EQ(job.report().count('>'), 3) << job.report().toStdString();
    EXPECT_TRUE(job.report().endsWith(QString::fromLatin1(handasm::kNoCode))) << job.report().toStdString();
  }
  EXPECT_EQ(QDir(work).entryList(QDir::Files), QStringList{"bin2poke.py"});
}

TEST(Bin2PokeJob, StandInScriptEqualsOurWriterForRandomBytes) {
  QTemporaryDir dir;
  std::mt19937 rng(7);
  for (int round = 0; round < 4; ++round) {
    QByteArray bytes;
    const int n = 2 * (1 + static_cast<int>(rng() % 60));
    for (int i = 0; i < n; ++i) bytes.append(static_cast<char>(rng() & 0xFF));
    QFile f(dir.filePath("r.bin"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    const char* notations[] = {"bin", "dec", "hex"};
    const int notation = round % 3;
    const QString address = round == 3 ? "0" : "0x700";
    ASSERT_EQ(QProcess::execute("python3", {QStringLiteral(KW_SOURCE_DIR "/tests/handasm/bin2poke.py"), "-a", address,
                                            "-s", "10", "-d", "10", "-o", notations[notation], "-c", "7",
                                            dir.filePath("r.bin"), dir.filePath("r.bas")}), 0);
    QFile bas(dir.filePath("r.bas"));
    ASSERT_TRUE(bas.open(QIODevice::ReadOnly));
    std::vector<handasm::LoaderWord> words;
    for (int i = 0; i < n; i += 2) {
      const unsigned v = static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8;
      std::string bits;
      for (int b = 15; b >= 0; --b) bits += (v >> b) & 1 ? '1' : '0';
      words.push_back({bits, ""});
    }
    LoaderOptions o;
    o.notation = notation;
    o.address = address.toStdString();
    o.count = "7";
    EXPECT_EQ(bas.readAll().toStdString(), handasm::loaderLines(words, o)) << round;
  }
}

}  // namespace
