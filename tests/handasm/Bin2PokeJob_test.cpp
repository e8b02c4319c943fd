// The C conversion with fake tools (argument recorders with a chosen status, output and sleep)
// and with Debian's cross toolchain and the stand-in loader script.
#include "handasm/Bin2PokeJob.h"
#include "handasm/Samples.h"

#include "support/StandInWatcher.h"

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

// The converter's own C sample.
const QString kCSample = handasm::sampleText(0);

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
    writeScript(tools + "/arm-none-eabi-ld", record + "while [ \"$1\" != -o ]; do shift; done; : > \"$2\"\n");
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
  ASSERT_EQ(lines.size(), 4);
  EXPECT_EQ(lines[0], ">" + T + "/arm-none-eabi-gcc -c -mthumb -mlittle-endian -mno-unaligned-access -Os -o " + P + "/" +
                          base + ".o -c " + P + "/" + base + ".c");
  EXPECT_EQ(lines[1], ">" + T + "/arm-none-eabi-ld -T " + P + "/" + base + ".ld -e 0x700 -o " + P + "/" + base +
                          ".elf " + P + "/" + base + ".o");
  EXPECT_EQ(lines[2], ">" + T + "/arm-none-eabi-objcopy -O binary " + P + "/" + base + ".elf " + P + "/" + base + ".bin");
  EXPECT_EQ(lines[3], ">" + T + "/python " + P + "/bin2poke.py -a 0x700 -s 10 -d 10 -o hex -c 16 " + P + "/" + base +
                          ".bin " + P + "/" + base + ".bas");
  const QString W = t.work + "/";
  EXPECT_EQ(t.argv(), (QStringList{"-c", "-mthumb", "-mlittle-endian", "-mno-unaligned-access", "-Os", "-o",
                                   W + base + ".o", "-c", W + base + ".c", "--", "-T", W + base + ".ld", "-e", "0x700",
                                   "-o", W + base + ".elf", W + base + ".o", "--", "-O", "binary", W + base + ".elf",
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

// A script's loader that the board cannot take whole gets the same warnings as an assembled one:
// too long for program memory, or LET words past the array's [101], where the board stops.
TEST(Bin2PokeJob, LoadersTheBoardCannotTakeAreReported) {
  struct Case {
    const char* name;
    const char* script;  // the loader lines the script writes
    const char* address;
    const char* warning;  // the report's end
  } const cases[] = {
      {"too big", "i=10; while [ $i -le 800 ]; do printf '%s POKE#700,`00000001\\n' $i; i=$((i+10)); done", "0x700",
       "Warning: The BASIC loader takes 1760 bytes of program memory; the board holds 1024 and answers \"Out of "
       "memory\"...\n"},
      {"LET past the array",
       "i=0; while [ $i -lt 120 ]; do printf '%s LET[%s],1,2,3,4,5,6,7,8,9,10\\n' $((i+10)) $i; i=$((i+10)); done",
       "0",
       "Warning: The BASIC loader puts words at [102]-[119], past the end of the array ([101]): the board stops with "
       "\"Index out of range\"...\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeTools t;
    writeScript(t.tools + "/python", "for l; do :; done; " + QString::fromLatin1(c.script) + " > \"$l\"\n");
    Bin2PokeJob job;
    QSignalSpy done(&job, &Bin2PokeJob::finished);
    LoaderOptions o;
    o.address = c.address;
    job.start(kCSample, o, 0, t.settings());
    ASSERT_TRUE(waitFinished(done));
    EXPECT_TRUE(done[0][0].toBool());
    EXPECT_TRUE(job.report().endsWith(c.warning)) << job.report().toStdString();
  }
}

// Compiled code keeps its constants in words beside the functions: a start address off a word
// boundary would move the code away from it, so such a conversion is refused before any tool runs.
TEST(Bin2PokeJob, StartAddressOffAWordBoundaryIsRefused) {
  for (const char* address : {"0x701", "0x702", "#703", "1794"}) {
    SCOPED_TRACE(address);
    FakeTools t;
    Bin2PokeJob job;
    QSignalSpy done(&job, &Bin2PokeJob::finished);
    LoaderOptions o;
    o.address = address;
    EXPECT_EQ(job.start(kCSample, o, 0, t.settings()), Bin2PokeJob::Start::Started);
    ASSERT_TRUE(waitFinished(done));
    EXPECT_FALSE(done[0][0].toBool());
    EXPECT_EQ(job.report().toStdString(), std::string(handasm::kUnalignedStart));
    EXPECT_TRUE(t.argv().isEmpty());
    EXPECT_TRUE(t.files().isEmpty());
  }
  FakeTools t;
  Bin2PokeJob job;
  QSignalSpy done(&job, &Bin2PokeJob::finished);
  LoaderOptions o;
  o.address = "0x704";
  job.start(kCSample, o, 0, t.settings());
  ASSERT_TRUE(waitFinished(done));
  EXPECT_TRUE(done[0][0].toBool()) << job.report().toStdString();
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

// A watcher of tool runs that cannot start, or ends without starting the compiler, stops the job
// at its first step, named with its reason: no step passes, no tool's status is told, and the
// job's files go.
TEST(Bin2PokeJob, AWatcherThatDidNotStartTheToolStopsTheJobNamed) {
  for (const kwtest::WatcherFault& fault : kwtest::watcherFaults()) {
    SCOPED_TRACE(fault.name);
    const kwtest::StandInWatcher watcher(fault);
    FakeTools t;
    Bin2PokeJob job;
    QSignalSpy done(&job, &Bin2PokeJob::finished);
    ASSERT_EQ(job.start(kCSample, LoaderOptions{}, 0, t.settings()), Bin2PokeJob::Start::Started);
    ASSERT_TRUE(waitFinished(done));
    EXPECT_FALSE(done[0][0].toBool());
    const QStringList lines = job.report().split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << job.report().toStdString();
    EXPECT_TRUE(lines[0].startsWith(">" + handasm::shellForm(t.tools) + "/arm-none-eabi-gcc "));
    EXPECT_TRUE(lines[1].startsWith("Error...")) << lines[1].toStdString();
    EXPECT_TRUE(watcher.named(lines[1])) << lines[1].toStdString();
    EXPECT_TRUE(t.argv().isEmpty()) << "no tool ran";
    EXPECT_TRUE(t.files().isEmpty()) << t.files().join(",").toStdString();
  }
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

// The judge of a C conversion: the source compiled with the converter's own compile line, linked
// here by the compiler driver at the load address with its default layout (code, read-only data
// and data one after another), and copied out with the zero data included. Empty, with the
// driver's messages in why, when it cannot be linked.
QByteArray judgeImage(const QString& folder, const QString& source, long long address, QString& why) {
  QFile c(folder + "/judge.c");
  if (!c.open(QIODevice::WriteOnly)) return {};
  c.write(source.toUtf8());
  c.close();
  auto run = [&](const QString& program, const QStringList& args) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    p.waitForFinished(60000);
    why += QString::fromUtf8(p.readAll());
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
  };
  const QString at = "0x" + QString::number(address, 16);
  if (!run("arm-none-eabi-gcc", {"-c", "-mthumb", "-mlittle-endian", "-mno-unaligned-access", "-Os", "-o",
                                 folder + "/judge.o", "-c", folder + "/judge.c"}) ||
      !run("arm-none-eabi-gcc", {"-mthumb", "-nostdlib", "-nostartfiles", "-Wl,-N", "-Wl,-Ttext=" + at, "-Wl,-e," + at,
                                 "-o", folder + "/judge.elf", folder + "/judge.o"}) ||
      !run("arm-none-eabi-objcopy", {"-O", "binary", "--set-section-flags", ".bss=alloc,load,contents",
                                     folder + "/judge.elf", folder + "/judge.bin"}))
    return {};
  QFile bin(folder + "/judge.bin");
  return bin.open(QIODevice::ReadOnly) ? bin.readAll() : QByteArray();
}

// The bytes that hexadecimal POKE lines store from their first address on, or LET lines from
// the array's first element on; first is that address.
QByteArray loaderBytes(const QString& loader, long long& first) {
  QByteArray out;
  first = -1;
  for (const QString& line : loader.split('\n', Qt::SkipEmptyParts)) {
    const QStringList values = line.section(' ', 1).split(',');
    const bool let = values[0].startsWith("LET[");
    const long long at = let ? 0x800 + 2 * values[0].mid(4, values[0].size() - 5).toLongLong()
                             : values[0].mid(5).toLongLong(nullptr, 16);
    if (first < 0) first = at;
    if (at != first + out.size()) return "<gap>";
    for (int k = 1; k < values.size(); ++k) {
      const unsigned v = values[k].mid(1).toUInt(nullptr, 16);
      out.append(static_cast<char>(v & 0xFF));
      if (let) out.append(static_cast<char>(v >> 8));
    }
  }
  return out;
}

// Converts source with start address and judges the loader: the bytes the toolchain gives when
// it links the code at the load address, or, for a source the toolchain cannot link alone, no
// loader and a report that says why. warning must stand in the report either way.
void convertAndJudge(const QString& work, const QString& judgeFolder, const QString& source, const char* address,
                     bool links, const std::string& warning = {}) {
  LoaderOptions o;
  o.address = address;
  o.count = "8";
  Bin2PokeJob job;
  QSignalSpy done(&job, &Bin2PokeJob::finished);
  job.start(source, o, 0, {work, {}, {}, 60000});
  ASSERT_TRUE(waitFinished(done, 60000));
  const std::string report = job.report().toStdString();
  EXPECT_NE(report.find(warning), std::string::npos) << report;
  const long long load = handasm::ConvOVStr(address) > 0 ? handasm::ConvOVStr(address) : 0x800;
  QString why;
  const QByteArray judged = judgeImage(judgeFolder, source, load, why);
  EXPECT_EQ(!judged.isEmpty(), links) << why.toStdString();
  if (!links) {
    EXPECT_FALSE(done[0][0].toBool());
    EXPECT_EQ(done[0][1].toString(), "");
    EXPECT_EQ(done[0][2].toString(), "");
    EXPECT_NE(report.find("undefined reference to"), std::string::npos) << report;
    EXPECT_NE(report.find(handasm::kNotLinked), std::string::npos) << report;
    EXPECT_EQ(report.find(">arm-none-eabi-objcopy"), std::string::npos) << report;
    return;
  }
  ASSERT_TRUE(done[0][0].toBool()) << report;
  EXPECT_EQ(job.report().count('>'), 4) << report;
  long long first = 0;
  QByteArray ours = loaderBytes(done[0][1].toString(), first);
  EXPECT_EQ(first, load);
  // Either may end with a few zero bytes of alignment the other leaves out.
  QByteArray theirs = judged;
  EXPECT_LT(std::abs(ours.size() - theirs.size()), 4) << ours.toHex().toStdString();
  const auto size = std::max(ours.size(), theirs.size());
  ours.append(QByteArray(size - ours.size(), '\0'));
  theirs.append(QByteArray(size - theirs.size(), '\0'));
  EXPECT_EQ(ours.toHex().toStdString(), theirs.toHex().toStdString());
}

// C sources with string constants, tables, static data and calls between functions: the loader
// holds the bytes the toolchain gives when it links the code at the load address; a source that
// still needs code from elsewhere is refused with a message that says so. The compiler's
// warnings show also when the conversion succeeds.
TEST(Bin2PokeJob, LinkedAtTheLoadAddressLikeTheToolchain) {
  QTemporaryDir dir;
  const QString work = dir.filePath("work dir");
  QDir().mkpath(work);
  ASSERT_TRUE(QFile::copy(QStringLiteral(KW_SOURCE_DIR "/tests/handasm/bin2poke.py"), work + "/bin2poke.py"));
  struct Case {
    const char* name;
    QString source;
    const char* warning;  // in the report, also on success
    bool links;
  };
  const std::vector<Case> cases = {
      {"sample", kCSample, "", true},
      {"string", "#include <stdint.h>\nstatic const char msg[]=\"HI\";\nchar f(int i){return msg[i];}\n", "", true},
      {"table, data and calls",
       "#include <stdint.h>\nstatic const int16_t table[5]={1,-2,300,-400,5};\nstatic int counter;\n"
       "int base=7;\nstatic const char *names[]={\"one\",\"two\"};\nint helper(int x);\n"
       "int f(int i){counter++;return table[i&3]+table[4]+helper(i)+names[i&1][0]+base+counter;}\n"
       "int helper(int x){return x*3+table[x&3];}\n",
       "", true},
      {"call before its definition", "#include <stdint.h>\nint f(int x){return twice(x)+1;}\nint twice(int x){return x*2;}\n",
       "implicit declaration of function 'twice'", true},
      {"undefined function", "#include <stdint.h>\nint f(int x){return g(x)+1;}\n",
       "implicit declaration of function 'g'", false},
      {"library division", "#include <stdint.h>\nint f(int a,int b){return a/b;}\n", "", false},
      {"undefined data", "#include <stdint.h>\nextern int outside;\nint f(void){return outside;}\n", "", false},
  };
  for (const Case& c : cases)
    for (const char* address : {"0x700", "0x900", "0"}) {
      SCOPED_TRACE(std::string(c.name) + " at " + address);
      convertAndJudge(work, dir.path(), c.source, address, c.links, c.warning);
    }
  EXPECT_EQ(QDir(work).entryList(QDir::Files), QStringList{"bin2poke.py"});
}

// Generated sources: functions that call one another forward and back, read string constants,
// tables of several widths and pointer tables, and keep state in data and zeroed data.
TEST(Bin2PokeJob, GeneratedSourcesLinkLikeTheToolchain) {
  QTemporaryDir dir;
  const QString work = dir.filePath("work");
  QDir().mkpath(work);
  ASSERT_TRUE(QFile::copy(QStringLiteral(KW_SOURCE_DIR "/tests/handasm/bin2poke.py"), work + "/bin2poke.py"));
  std::mt19937 rng(1105);
  auto below = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  const char* types[] = {"int8_t", "uint8_t", "int16_t", "uint16_t", "int32_t"};
  for (int round = 0; round < 8; ++round) {
    std::string src = "#include <stdint.h>\n";
    const int functions = 1 + below(4), tables = 1 + below(3), strings = below(3);
    for (int t = 0; t < tables; ++t) {
      src += std::string(below(2) ? "static const " : "") + types[below(5)] + " t" + std::to_string(t) + "[4]={";
      for (int k = 0; k < 4; ++k) src += (k ? "," : "") + std::to_string(below(200) - 100);
      src += "};\n";
    }
    for (int k = 0; k < strings; ++k) src += "static const char s" + std::to_string(k) + "[]=\"S" + std::to_string(below(1000)) + "\";\n";
    if (strings) src += "static const char *const names[]={s0};\n";
    src += "static int counter;\nint32_t total=" + std::to_string(below(50)) + ";\n";
    for (int f = 0; f < functions; ++f) src += "int f" + std::to_string(f) + "(int x);\n";
    for (int f = 0; f < functions; ++f) {
      src += "int f" + std::to_string(f) + "(int x){int r=x+t" + std::to_string(below(tables)) + "[x&3];";
      if (strings) src += "r+=s" + std::to_string(below(strings)) + "[x&1]+names[0][1];";
      if (f + 1 < functions && below(2)) src += "if(x>0)r+=f" + std::to_string(f + 1) + "(x-1);";
      if (f > 0 && below(2)) src += "r^=f" + std::to_string(below(f)) + "(x>>1);";
      src += "counter+=r;total-=counter;return r+total;}\n";
    }
    SCOPED_TRACE(src);
    convertAndJudge(work, dir.path(), QString::fromStdString(src), below(2) ? "0x700" : "0", true);
  }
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
    EXPECT_EQ(job.report().count('>'), 4) << job.report().toStdString();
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
