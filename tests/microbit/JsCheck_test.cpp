// The exported JavaScript checked for real: every whole case (typed with a final line end and
// without one) and four programs of ours pass node's syntax check and one TypeScript check against
// the block editor's API declarations (its core and radio packages); known-bad outputs fail it;
// the FOR program runs under node with stand-ins for the API that record the calls; and programs
// that both can run print under node what the board's interpreter, the real Orvane_App, prints.
// The tools and declarations are fetched into the build tree by the CTest set-up test
// microbit_js_fetch.
#include "JsJudge.h"
#include "MicroBitCases.h"
#include "MicroBitTestUtil.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>


using kwtest::Ran;
using kwtest::run;
using kwtest::write;

namespace {

const QString kTools = QStringLiteral(KW_BINARY_DIR "/microbit-js");

// A program typed with a final line end, or without one.
QString programText(const char* text, bool finalLineEnd = true) {
  return QString::fromUtf8(text).replace(QStringLiteral(" / "), QStringLiteral("\n")) +
         (finalLineEnd ? QStringLiteral("\n") : QString());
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

// Programs that the board's interpreter and the exported JavaScript can both run: what they
// print, line by line.
const char* const kPrintingPrograms[][2] = {
    {"division",
     "10 A=7:B=-7 / 20 C=A/2:PRINT C / 30 PRINT B/2 / 40 PRINT A*3/2 / 50 PRINT A/2*2 / 60 PRINT (A+1)/3 / "
     "70 PRINT A-B/2 / 80 PRINT 100/A/2 / 90 PRINT -A/2"},
    {"nested ifs",
     "10 A=2:B=5:C=9 / 20 IF A=1 THEN PRINT 1 ELSE IF A=2 THEN PRINT 2 / 30 IF B>1 THEN IF C>5 THEN PRINT 9 / "
     "40 IF A=1 THEN PRINT 5 ELSE PRINT 6 / 50 IF B>1 THEN IF C>10 THEN PRINT 7 ELSE PRINT 8"},
    {"loop", "10 FOR I=1 TO 5 / 20 PRINT I/2 / 30 NEXT"},
    {"last if", "10 A=1 / 20 IF A=1 THEN PRINT 42"},
    {"remainder", "10 A=17:B=5 / 20 PRINT A-A/B*B / 30 IF A/B=3 THEN PRINT A/B"},
};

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
      if (c.whole) {
        outputs.append({QStringLiteral("case%1").arg(++n), kwtest::js(programText(c.program))});
        outputs.append({QStringLiteral("case%1end").arg(n), kwtest::js(programText(c.program, false))});
      }
  };
  addCases(kwtest::kProgramCases);
  addCases(kwtest::kStatementCases);
  addCases(kwtest::kWordCases);
  addCases(kwtest::kMendCases);
  addCases(kwtest::kLoopCases);
  addCases(kwtest::kConditionCases);
  addCases(kwtest::kValueCases);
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
  QStringList jsFiles;
  const auto add = [&](const QString& name, const QString& js) {
    jsFiles << work.filePath(name + QStringLiteral(".js"));
    ASSERT_TRUE(write(jsFiles.last(), js));
    tsFiles << work.filePath(name + QStringLiteral(".ts"));
    ASSERT_TRUE(write(tsFiles.last(), js + QStringLiteral("export {}\n")));
  };
  for (const auto& [name, js] : outputs) add(name, js);
  for (int i = 0; i < bad.size(); ++i) add(QStringLiteral("bad%1").arg(i), bad[i]);
  // One node compiles them all as --check does; node --check itself agrees on a good and a bad one.
  const auto compiled = kwtest::runUnderNode(node, jsFiles, work.path(), true);
  for (qsizetype i = 0; i < jsFiles.size(); ++i) {
    const bool good = i < outputs.size();
    const QString& syntax = compiled.at(jsFiles[i]).syntax;
    EXPECT_EQ(syntax.isEmpty(), good) << (good ? outputs[i].second : bad[i - outputs.size()]).toStdString() << syntax.toStdString();
  }
  EXPECT_EQ(run(node, {QStringLiteral("--check"), jsFiles.first()}, work.path()).status, 0);
  EXPECT_NE(run(node, {QStringLiteral("--check"), jsFiles.last()}, work.path()).status, 0);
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
  QStringList files{work.filePath(QStringLiteral("for.js"))};
  ASSERT_TRUE(write(files[0], kwtest::js(QStringLiteral("10 FOR I=1 TO 5\n20 LED 1:WAIT 30\n30 NEXT\n"))));
  // The programs of ours run too: their handlers are registered without an error.
  for (int i = 0; i < int(std::size(kOurPrograms)); ++i) {
    files << work.filePath(QStringLiteral("ours%1.js").arg(i));
    ASSERT_TRUE(write(files.last(), kwtest::js(programText(kOurPrograms[i][1]))));
  }
  const auto ran = kwtest::runUnderNode(node, files, work.path());
  const kwtest::NodeRun& loop = ran.at(files[0]);
  ASSERT_TRUE(loop.syntax.isEmpty() && loop.error.isEmpty()) << loop.syntax.toStdString() << loop.error.toStdString();
  EXPECT_EQ(loop.calls.count(QStringLiteral("led.plot(0,0)")), 5) << loop.calls.join(u' ').toStdString();
  EXPECT_EQ(loop.calls.count(QStringLiteral("basic.pause(500)")), 5) << loop.calls.join(u' ').toStdString();
  for (int i = 0; i < int(std::size(kOurPrograms)); ++i) {
    const kwtest::NodeRun& ours = ran.at(files[i + 1]);
    EXPECT_TRUE(ours.syntax.isEmpty() && ours.error.isEmpty()) << kOurPrograms[i][0] << "\n" << ours.syntax.toStdString()
                                                              << ours.error.toStdString();
  }
}

TEST_F(JsCheck, ProgramsPrintWhatTheBoardPrints) {
  for (const auto& p : kPrintingPrograms) {
    const QStringList expected = kwtest::boardRun(programText(p[1], false)).printed;
    EXPECT_FALSE(expected.isEmpty()) << p[0];
    for (const bool finalLineEnd : {true, false}) {
      const QString js = kwtest::js(programText(p[1], finalLineEnd));
      SCOPED_TRACE(std::string(p[0]) + (finalLineEnd ? "" : ", no final line end") + "\n" + js.toStdString());
      const QString file = work.filePath(QStringLiteral("prints.js"));
      ASSERT_TRUE(write(file, js));
      const kwtest::NodeRun ran = kwtest::runUnderNode(node, {file}, work.path()).at(file);
      ASSERT_TRUE(ran.syntax.isEmpty() && ran.error.isEmpty()) << ran.syntax.toStdString() << ran.error.toStdString();
      EXPECT_EQ(ran.printed, expected) << "printed " << ran.printed.join(u' ').toStdString() << ", the board "
                                       << expected.join(u' ').toStdString();
    }
  }
}

// ---- Generated programs ------------------------------------------------------------------------
//
// Programs of assignments with parentheses and unary minus, PRINTs of numbers and strings (with
// apostrophes, REM and colons in them) joined by ";" and ",", nested one-line IFs with and
// without THEN and ELSE, FOR loops on one line or several, comments. Every program that the
// board's interpreter accepts (--check) exports to JavaScript that node compiles, or is refused
// with a message; where the loops balance, the JavaScript prints what the board prints.
namespace {

class ProgramMaker {
public:
  explicit ProgramMaker(quint32 seed) : rng(seed) {}

  QString program(bool& balanced) {
    balanced = true;
    QStringList lines;
    const int n = rng.bounded(2, 9);
    for (int i = 0; i < n; ++i) lines << statements(2).split(u'\n');
    lines << QStringLiteral("PRINT ") + expression(2);
    // Now and then a loop left open, or a NEXT too many: the export must refuse those.
    if (rng.bounded(10) == 0) {
      lines.insert(rng.bounded(int(lines.size()) + 1), QStringLiteral("FOR K=1 TO 2"));
      balanced = false;
    } else if (rng.bounded(12) == 0) {
      lines.insert(rng.bounded(int(lines.size()) + 1), QStringLiteral("NEXT"));
      balanced = false;
    }
    QString text;
    for (int i = 0; i < lines.size(); ++i) text += QString::number(10 * (i + 1)) + u' ' + lines[i] + u'\n';
    return text;
  }

private:
  QRandomGenerator rng;
  int loopDepth = 0;
  static constexpr const char* kLoopVars = "IJ";

  QString variable() { return QString(QChar(char16_t(u'A' + rng.bounded(5)))); }
  QString operand() {
    if (loopDepth > 0 && rng.bounded(4) == 0) return QString(QChar(char16_t(kLoopVars[rng.bounded(loopDepth)])));
    return rng.bounded(2) ? variable() : QString::number(rng.bounded(10));
  }
  // Small values only: the board counts in 16 bits.
  QString expression(int depth) {
    if (depth == 0) return operand();
    switch (rng.bounded(7)) {
      case 0: return u'-' + operand();
      case 1: return u'(' + expression(depth - 1) + u')';
      case 2: return expression(depth - 1) + QStringLiteral("--") + QString::number(rng.bounded(1, 10));
      case 3: return expression(depth - 1) + QStringLiteral("/") + QString::number(rng.bounded(1, 6));
      case 4: return operand() + QStringLiteral("*") + QString::number(rng.bounded(0, 4));
      case 5: return QStringLiteral("-(") + expression(depth - 1) + u')';
      default: return expression(depth - 1) + (rng.bounded(2) ? u'+' : u'-') + expression(depth - 1);
    }
  }
  QString string() {
    static const char* const kTexts[] = {"it's", "REM", "A:B", "say 'hi'", "x ' y", "REM:'", "", " ", "N="};
    return u'"' + QLatin1String(kTexts[rng.bounded(int(std::size(kTexts)))]) + u'"';
  }
  QString condition() {
    static const char* const kSigns[] = {"=", "<>", "<", ">", "<=", ">=", "!="};
    return (rng.bounded(3) == 0 ? u'(' + expression(1) + u')' : expression(1)) + QLatin1String(kSigns[rng.bounded(7)]) +
           expression(1);
  }
  QString print() {
    switch (rng.bounded(6)) {
      case 0: return QStringLiteral("PRINT");
      case 1: return QStringLiteral("PRINT ") + string();
      case 2: return QStringLiteral("PRINT ") + string() + u';' + expression(1);
      case 3: return QStringLiteral("PRINT ") + expression(1) + u',' + expression(1);
      case 4: return QStringLiteral("? ") + expression(1) + u';' + string() + u';' + expression(0);
      default: return QStringLiteral("PRINT ") + expression(2);
    }
  }
  QString simple() {
    return rng.bounded(2) ? variable() + u'=' + expression(2) : print();
  }
  QString statement(int depth) {
    switch (depth > 0 ? rng.bounded(8) : rng.bounded(3)) {
      case 3:
      case 4: {
        const bool then = rng.bounded(3) != 0;
        QString s = QStringLiteral("IF ") + condition() + (then ? QStringLiteral(" THEN ") : QStringLiteral(" ")) +
                    (then ? statement(depth - 1) : print());
        if (rng.bounded(3) == 0) s += QStringLiteral(" ELSE ") + statement(depth - 1);
        return s;
      }
      case 5: {
        if (loopDepth >= 2) return simple();
        const QString var = QString(QChar(char16_t(kLoopVars[loopDepth])));
        ++loopDepth;
        const QString body = simple();
        --loopDepth;
        return QStringLiteral("FOR %1=1 TO %2:%3:NEXT").arg(var).arg(rng.bounded(1, 4)).arg(body);
      }
      default: return simple();
    }
  }
  // One line: statements joined by ":", or a loop over several lines, and now and then a comment.
  QString statements(int depth) {
    if (loopDepth == 0 && rng.bounded(8) == 0) {
      ++loopDepth;
      const QString body = statement(depth);
      --loopDepth;
      return QStringLiteral("FOR I=1 TO %1\n%2\nNEXT").arg(rng.bounded(1, 4)).arg(body);
    }
    QStringList parts;
    for (int k = rng.bounded(1, 3); k > 0; --k) parts << statement(depth);
    QString line = parts.join(u':');
    // The board takes a comment after a statement only behind a ":".
    if (rng.bounded(6) == 0) line += rng.bounded(2) ? QStringLiteral(":' note: it's \"done\"") : QStringLiteral(":REM it's");
    if (rng.bounded(10) == 0) line = QStringLiteral("REM it's a \"note\"");
    return line;
  }
};

// Orvane_App's check: the number of lines it rejects.
int boardRejects(const QString& program) {
  QTemporaryDir home;
  const std::string h = home.path().toStdString();
  kwtest::OvProcess check({"--check"}, {"HOME=" + h, "XDG_DATA_HOME=" + h});
  check.write(program.toStdString());
  check.closeInput();
  EXPECT_TRUE(check.readUntil("CHECK_DONE:")) << check.output();
  check.readToEnd();
  const std::string out = check.output();
  const std::size_t at = out.rfind("CHECK_DONE:");
  check.wait();
  return at == std::string::npos ? -1 : std::atoi(out.c_str() + at + 11);
}

}  // namespace

TEST_F(JsCheck, GeneratedProgramsTheBoardAcceptsExportToJavaScriptThatRunsAlike) {
  ProgramMaker maker(53);
  struct Made {
    QString program, file;
    bool balanced;
  };
  std::vector<Made> made;
  int rejected = 0, refused = 0;
  for (int i = 0; i < 250; ++i) {
    bool balanced = true;
    const QString program = maker.program(balanced);
    if (boardRejects(program) != 0) {
      ++rejected;
      continue;
    }
    SCOPED_TRACE(program.toStdString());
    const QString js = kwtest::js(program);
    if (js.isEmpty()) {
      // Refused, with the reason; a program whose loops balance is never refused.
      EXPECT_FALSE(MicroBitModule::mRefusal.isEmpty());
      EXPECT_FALSE(balanced) << MicroBitModule::mRefusal.toStdString();
      ++refused;
      continue;
    }
    EXPECT_TRUE(balanced) << js.toStdString();
    const QString file = work.filePath(QStringLiteral("gen%1.js").arg(i));
    ASSERT_TRUE(write(file, js));
    made.push_back({program, file, balanced});
  }
  EXPECT_LT(rejected, 50) << "the board should accept most generated programs";
  EXPECT_GT(refused, 0);
  ASSERT_GT(made.size(), 150u);

  // A few through node --check itself, all through the runner's compile.
  for (std::size_t i = 0; i < made.size(); i += 40) {
    const Ran checked = run(node, {QStringLiteral("--check"), made[i].file}, work.path());
    EXPECT_EQ(checked.status, 0) << made[i].program.toStdString() << checked.output.toStdString();
  }
  QStringList files;
  for (const Made& m : made) files << m.file;
  const auto results = kwtest::runUnderNode(node, files, work.path());
  int compared = 0;
  for (const Made& m : made) {
    SCOPED_TRACE(m.program.toStdString() + "--\n" + kwtest::js(m.program).toStdString());
    const kwtest::NodeRun& r = results.at(m.file);
    ASSERT_TRUE(r.syntax.isEmpty()) << r.syntax.toStdString();
    ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    const kwtest::BoardRun board = kwtest::boardRun(m.program);
    if (!board.errorLine.isEmpty()) continue;  // the board stopped with an error: nothing to compare
    EXPECT_EQ(r.printed.join(u'\n').toStdString(), board.printed.join(u'\n').toStdString());
    ++compared;
  }
  EXPECT_GT(compared, 120);
}
