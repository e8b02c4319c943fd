// The exported JavaScript checked for real: every whole case and four programs of ours pass node's
// syntax check and one TypeScript check against the block editor's API declarations (its core and
// radio packages); known-bad outputs fail it; and the FOR program runs under node with a mock of
// the API that records the calls. The tools and declarations are fetched into the build tree by
// the CTest set-up test microbit_js_fetch.
#include "MicroBitCases.h"
#include "MicroBitTestUtil.h"

#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString kTools = QStringLiteral(KW_BINARY_DIR "/microbit-js");

struct Ran {
  int status = -1;
  QString output;
};

Ran run(const QString& program, const QStringList& args, const QString& folder) {
  QProcess p;
  p.setWorkingDirectory(folder);
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(program, args);
  Ran r;
  if (!p.waitForFinished(120000)) {
    p.kill();
    p.waitForFinished();
    r.output = QStringLiteral("timed out");
    return r;
  }
  r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  r.output = QString::fromUtf8(p.readAll());
  return r;
}

bool write(const QString& path, const QString& text) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text.toUtf8()) >= 0;
}

QString programText(const char* text) {
  return QString::fromUtf8(text).replace(QStringLiteral(" / "), QStringLiteral("\n")) + u'\n';
}

// Programs of ours, the way a user writes for the micro:bit.
const char* const kOurPrograms[][2] = {
    {"counter",
     "10 N=0 / 20 @ButtonA / 30 N=N+1:showNumber N / 40 RETURN / 50 @ButtonB / 60 N=0:clearScreen / 70 RETURN"},
    {"blink",
     "10 @forever / 20 FOR I=0 TO 4 / 30 LOCATE I,2:LED 1:WAIT 6 / 40 LOCATE I,2:LED 0 / 50 NEXT I / "
     "60 IF ANA(0)>512 THEN OUT 1,1 ELSE OUT 1,0 / 70 GOTO @forever"},
    {"music",
     "10 SetTempo 120 / 20 PlayTone \"C\",4 / 30 Rest 2 / 40 BeginMelody 1,2 / 50 @radioRcvdNum / "
     "60 showIcon 0:radioSendNumber 5 / 70 RETURN"},
    {"sensors",
     "10 @Shake / 20 T=temperature:L=lightLevel / 30 IF T>30 AND L<100 showString \"HOT\" / "
     "40 showLeds \"10001\" / 50 A=accel_X MOD 10 / 60 PWM 2,A*9 / 70 RETURN"},
};

// A mock of the API under node: every call on the namespaces is recorded.
const char* const kMock = R"js(
const calls = [];
const ns = (name) => new Proxy({}, { get: (_, member) => {
  const path = name + '.' + String(member);
  return new Proxy(function () {}, {
    apply: (f, self, args) => { calls.push(path + '(' + args.join(',') + ')'); return 0; },
    get: (f, key) => path + '.' + String(key) });
}});
const [basic, led, input, pins, music, radio, serial, game, control] =
  ['basic', 'led', 'input', 'pins', 'music', 'radio', 'serial', 'game', 'control'].map(ns);
const [DigitalPin, AnalogPin, Button, Gesture, TouchPin, PulseValue, Dimension, Rotation, IconNames,
       ArrowNames, BeatFraction, Melodies, MelodyOptions, MusicEvent, Delimiters, PinPullMode] =
  Array.from({ length: 16 }, (_, i) => new Proxy({}, { get: (_, m) => 'enum' + i + '.' + String(m) }));
process.on('exit', () => console.log(JSON.stringify(calls)));
)js";

class JsCheck : public testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(QFile::exists(kTools + QStringLiteral("/target.json"))) << "the set-up test did not fetch the declarations";
    ASSERT_TRUE(QFile::exists(kTools + QStringLiteral("/node_modules/typescript/bin/tsc")));
    node = QStandardPaths::findExecutable(QStringLiteral("node"));
    ASSERT_FALSE(node.isEmpty()) << "node is not installed (scripts/setup installs it)";
    ASSERT_TRUE(work.isValid());
  }

  // The core and radio declarations as files; their paths.
  QStringList declarations() {
    QFile f(kTools + QStringLiteral("/target.json"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    const QJsonObject packages = QJsonDocument::fromJson(f.readAll()).object().value(QStringLiteral("bundledpkgs")).toObject();
    QStringList files;
    for (const QString& pkg : {QStringLiteral("core"), QStringLiteral("radio")}) {
      const QJsonObject sources = packages.value(pkg).toObject();
      EXPECT_FALSE(sources.isEmpty()) << pkg.toStdString();
      QDir().mkpath(work.filePath(pkg));
      for (auto it = sources.begin(); it != sources.end(); ++it)
        if (it.key().endsWith(QStringLiteral(".ts")) && !it.key().contains(u'/')) {
          const QString path = work.filePath(pkg + u'/' + it.key());
          EXPECT_TRUE(write(path, it.value().toString()));
          files << path;
        }
    }
    return files;
  }

  Ran tsc(const QStringList& files) {
    return run(node, QStringList{kTools + QStringLiteral("/node_modules/typescript/bin/tsc"), QStringLiteral("--noEmit"),
                                 QStringLiteral("--noLib"), QStringLiteral("--target"), QStringLiteral("es5"),
                                 QStringLiteral("--module"), QStringLiteral("es2015")} +
                       files,
               work.path());
  }

  QString node;
  QTemporaryDir work;
};

}  // namespace

TEST_F(JsCheck, OutputsPassNodeAndTheApiDeclarations) {
  QList<QPair<QString, QString>> outputs;  // name, JavaScript
  int n = 0;
  auto addCases = [&](const auto& cases) {
    for (const kwtest::ConvertCase& c : cases)
      if (c.whole) outputs.append({QStringLiteral("case%1").arg(++n), kwtest::js(programText(c.program))});
  };
  addCases(kwtest::kProgramCases);
  addCases(kwtest::kStatementCases);
  addCases(kwtest::kWordCases);
  addCases(kwtest::kMendCases);
  for (const auto& p : kOurPrograms) {
    const QString js = kwtest::js(programText(p[1]));
    EXPECT_FALSE(js.isEmpty()) << p[0];
    outputs.append({QString::fromLatin1(p[0]), js});
  }
  // Known-bad texts: each must fail both checks.
  const QStringList bad = {QStringLiteral("music.ringTone(523)10\n"),
                           QStringLiteral("let A=0\nlet B=0\nif(A<>B\n) {\nled.plot(0,0)}\n"),
                           QStringLiteral("input.onButtonPressed(Button.A, () => {\nled.plot(0,0)\n")};

  QStringList tsFiles = declarations();
  const qsizetype declared = tsFiles.size();
  for (const auto& [name, js] : outputs) {
    SCOPED_TRACE(name.toStdString() + "\n" + js.toStdString());
    ASSERT_TRUE(write(work.filePath(name + QStringLiteral(".js")), js));
    const Ran checked = run(node, {QStringLiteral("--check"), name + QStringLiteral(".js")}, work.path());
    EXPECT_EQ(checked.status, 0) << checked.output.toStdString();
    ASSERT_TRUE(write(work.filePath(name + QStringLiteral(".ts")), js + QStringLiteral("export {}\n")));
    tsFiles << work.filePath(name + QStringLiteral(".ts"));
  }
  for (int i = 0; i < bad.size(); ++i) {
    const QString name = QStringLiteral("bad%1").arg(i);
    ASSERT_TRUE(write(work.filePath(name + QStringLiteral(".js")), bad[i]));
    EXPECT_NE(run(node, {QStringLiteral("--check"), name + QStringLiteral(".js")}, work.path()).status, 0) << bad[i].toStdString();
    ASSERT_TRUE(write(work.filePath(name + QStringLiteral(".ts")), bad[i] + QStringLiteral("export {}\n")));
    tsFiles << work.filePath(name + QStringLiteral(".ts"));
  }
  ASSERT_GT(declared, 10);

  const Ran checked = tsc(tsFiles);
  EXPECT_NE(checked.status, 0) << "the bad texts must fail";
  // Errors name their file first: only the bad files may have any.
  QStringList failing;
  for (const QString& line : checked.output.split(u'\n'))
    if (line.contains(QStringLiteral("error TS"))) failing << line.section(u'(', 0, 0).section(u'/', -1);
  failing.removeDuplicates();
  failing.sort();
  EXPECT_EQ(failing, (QStringList{QStringLiteral("bad0.ts"), QStringLiteral("bad1.ts"), QStringLiteral("bad2.ts")}))
      << checked.output.toStdString();
}

TEST_F(JsCheck, ForProgramRunsUnderAMockOfTheApi) {
  const QString js = kwtest::js(QStringLiteral("10 FOR I=1 TO 5\n20 LED 1:WAIT 30\n30 NEXT\n"));
  ASSERT_TRUE(write(work.filePath(QStringLiteral("for.js")), QString::fromUtf8(kMock) + js));
  const Ran ran = run(node, {QStringLiteral("for.js")}, work.path());
  ASSERT_EQ(ran.status, 0) << ran.output.toStdString();
  const QString calls = ran.output.trimmed();
  EXPECT_EQ(calls.count(QStringLiteral("led.plot(0,0)")), 5) << calls.toStdString();
  EXPECT_EQ(calls.count(QStringLiteral("basic.pause(500)")), 5) << calls.toStdString();
  // The programs of ours run too: their handlers are registered without an error.
  for (const auto& p : kOurPrograms) {
    ASSERT_TRUE(write(work.filePath(QStringLiteral("ours.js")), QString::fromUtf8(kMock) + kwtest::js(programText(p[1]))));
    const Ran ours = run(node, {QStringLiteral("ours.js")}, work.path());
    EXPECT_EQ(ours.status, 0) << p[0] << "\n" << ours.output.toStdString();
  }
}
