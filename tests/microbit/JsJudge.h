// The independent judges of the exported JavaScript: node (its syntax check, and a run with
// stand-ins for the device's API that print what the device would show and record every call)
// and the board's interpreter, the real Orvane_App, running the BASIC program.
#pragma once

#include "support/OvProcess.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

namespace kwtest {

struct Ran {
  int status = -1;
  QString output;
};

inline Ran run(const QString& program, const QStringList& args, const QString& folder) {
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

inline bool write(const QString& path, const QString& text) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text.toUtf8()) >= 0;
}

// What the board printed running a program: every line, empty ones too, without screen controls,
// up to an error report, and the line number that report names (empty when it ended without one).
struct BoardRun {
  QStringList printed;
  QString errorLine;
};

// Whether the board's run must end in time: a program that loops for ever is given up on.
enum class BoardEnd { Expected, Never };

inline BoardRun boardRun(const QString& program, BoardEnd end = BoardEnd::Expected) {
  QTemporaryDir home;
  const std::string h = home.path().toStdString();
  const ProgramRun run = runProgramOnBoard(program.toStdString(), 3000, {"HOME=" + h, "XDG_DATA_HOME=" + h});
  BoardRun r;
  for (const std::string& line : run.printed) {
    QString l = QString::fromStdString(line);
    // Screen controls (CLS sends 19 and 12) are no printed text.
    l.removeIf([](QChar c) { return c.unicode() < 32; });
    r.printed << l;
  }
  r.errorLine = QString::fromStdString(run.errorLine);
  EXPECT_EQ(run.ended, end == BoardEnd::Expected) << r.printed.join(u'\n').toStdString();
  return r;
}

// Compiles every file as node does for --check (and stops there when the first argument is
// --compile-only) and runs each with stand-ins for the device's
// API: basic.showNumber and basic.showString print one line each, every call on the API's
// namespaces is recorded, readings give 0 and tests give false (a board with nothing attached),
// randint gives a whole number in its range. A run is stopped after two seconds.
inline const char* const kRunner = R"js(
const fs = require('fs'), vm = require('vm');
const results = {};
const compileOnly = process.argv[2] === '--compile-only';
for (const file of process.argv.slice(compileOnly ? 3 : 2)) {
  const code = fs.readFileSync(file, 'utf8');
  try { new vm.Script(code, { filename: file }); } catch (e) { results[file] = { syntax: String(e) }; continue; }
  if (compileOnly) { results[file] = {}; continue; }
  const printed = [], calls = [];
  const truth = new Set(['led.point', 'input.buttonIsPressed']);
  const member = (path) => new Proxy(function () {}, {
    get: (f, key) => member(path + '.' + String(key)),
    apply: (f, self, args) => {
      calls.push(path + '(' + args.map(String).join(',') + ')');
      if (path === 'basic.showNumber' || path === 'basic.showString') printed.push(String(args[0]));
      return truth.has(path) ? false : 0;
    } });
  const sandbox = { String, randint: (a, b) => a + Math.floor(Math.random() * (b - a + 1)),
    Math: Object.assign(Object.create(Math), { idiv: (x, y) => Math.trunc(x / y) | 0 }) };
  for (const ns of ['basic', 'led', 'input', 'pins', 'music', 'radio', 'serial', 'game', 'control', 'DigitalPin',
                    'AnalogPin', 'Button', 'Gesture', 'TouchPin', 'PulseValue', 'Dimension', 'Rotation', 'IconNames',
                    'ArrowNames', 'BeatFraction', 'Melodies', 'MelodyOptions', 'MusicEvent', 'Delimiters', 'PinPullMode'])
    sandbox[ns] = member(ns);
  try { vm.runInNewContext(code, sandbox, { timeout: 2000 }); results[file] = { printed, calls }; }
  catch (e) { results[file] = { error: String(e), printed, calls }; }
}
console.log(JSON.stringify(results));
)js";

struct NodeRun {
  QString syntax;  // the compile error, or empty
  QString error;   // the run's error (a time-out too), or empty
  QStringList printed;
  QStringList calls;  // "basic.showNumber(1)", "led.plot(0,0)", ... in order
};

inline QStringList strings(const QJsonValue& v) {
  QStringList out;
  for (const QJsonValue& s : v.toArray()) out << s.toString();
  return out;
}

// Runs the files (paths) in one node process under kRunner, or only compiles them; a result per
// path.
inline std::map<QString, NodeRun> runUnderNode(const QString& node, const QStringList& files, const QString& folder,
                                               bool compileOnly = false) {
  const QString runner = folder + QStringLiteral("/runner.js");
  EXPECT_TRUE(write(runner, QString::fromUtf8(kRunner)));
  const QStringList args = QStringList{runner} + (compileOnly ? QStringList{QStringLiteral("--compile-only")} : QStringList{});
  const Ran ran = run(node, args + files, folder);
  EXPECT_EQ(ran.status, 0) << ran.output.toStdString();
  const QJsonObject results = QJsonDocument::fromJson(ran.output.trimmed().toUtf8()).object();
  std::map<QString, NodeRun> out;
  for (const QString& file : files) {
    const QJsonObject r = results.value(file).toObject();
    out[file] = {r.value(QStringLiteral("syntax")).toString(), r.value(QStringLiteral("error")).toString(),
                 strings(r.value(QStringLiteral("printed"))), strings(r.value(QStringLiteral("calls")))};
  }
  return out;
}

}  // namespace kwtest
