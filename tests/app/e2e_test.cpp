// Kiltwick itself on a virtual X display: it starts with an empty HOME, shows the tool window
// (a screenshot of it goes into the build folder for a person to look at), writes its
// preferences, and Ctrl+Q ends it with status 0 after writing them again.
#include "support/TestEnv.h"
#include "support/VirtualDisplay.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <iostream>

#include <gtest/gtest.h>

#include <optional>

namespace {

// A program run to its end with the environment env; its standard output, or none after a
// time-out or a failure.
std::optional<QString> runTool(const QString& program, const QStringList& args, const QProcessEnvironment& env,
                               int timeoutMs = 10000) {
  QProcess p;
  p.setProcessEnvironment(env);
  p.start(program, args);
  if (!p.waitForFinished(timeoutMs)) {
    p.kill();
    p.waitForFinished(1000);
    return std::nullopt;
  }
  if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return std::nullopt;
  return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

// Ctrl+Q typed into the window. On a loaded machine the window may not have the keyboard yet
// when the key arrives, so the focus and the key are given again, a few times at most.
bool quitWithCtrlQ(QProcess& app, const QString& window, const QProcessEnvironment& env) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    if (!runTool(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), window}, env))
      return app.waitForFinished(15000);  // the window is gone already
    kwtest::spin(300);
    if (!runTool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+q")}, env)) return false;
    if (app.waitForFinished(10000)) return true;
  }
  return false;
}

TEST(EndToEnd, KiltwickStartsShowsTheToolWindowAndQuitsWithCtrlQ) {
  if (!kwtest::VirtualDisplay::available() || QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
    GTEST_SKIP() << "Xvfb or xdotool is not installed (scripts/setup installs them)";
  const QString kiltwick = kwtest::binDir() + QStringLiteral("/Kiltwick");
  ASSERT_TRUE(QFileInfo(kiltwick).isExecutable()) << kiltwick.toStdString();

  kwtest::TempHome home;  // empty: no preferences yet
  const QString prefs = home.configHome() + QStringLiteral("/Pellion Utilities/Kiltwick/kwk.txt");
  kwtest::VirtualDisplay display;
  ASSERT_TRUE(display.start());
  const QProcessEnvironment env = display.environment();

  QProcess app;
  app.setProcessEnvironment(env);
  app.setProcessChannelMode(QProcess::ForwardedChannels);
  app.start(kiltwick, {});
  ASSERT_TRUE(app.waitForStarted(5000));

  const auto window = runTool(QStringLiteral("xdotool"),
                              {QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                               QStringLiteral("--name"), QStringLiteral("^Tool$")},
                              env, 30000);
  ASSERT_TRUE(window.has_value() && !window->isEmpty()) << "no window titled Tool appeared";
  const QString id = window->split(QLatin1Char('\n')).first();
  EXPECT_TRUE(kwtest::waitUntil([&prefs] { return QFile::exists(prefs); }, 10000)) << "kwk.txt was not written";

  // The screenshot: the tool window as the display shows it.
  kwtest::spin(800);
  const QImage screen = display.screen();
  ASSERT_FALSE(screen.isNull());
  QRect area(0, 0, 400, 760);
  if (const auto geometry = runTool(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), id}, env)) {
    int x = 0, y = 0, w = 0, h = 0;
    for (const QString& line : geometry->split(QLatin1Char('\n'))) {
      const QString value = line.section(QLatin1Char('='), 1);
      if (line.startsWith(QStringLiteral("X="))) x = value.toInt();
      if (line.startsWith(QStringLiteral("Y="))) y = value.toInt();
      if (line.startsWith(QStringLiteral("WIDTH="))) w = value.toInt();
      if (line.startsWith(QStringLiteral("HEIGHT="))) h = value.toInt();
    }
    if (w > 0 && h > 0) area = QRect(x, y, w, h);
  }
  const QImage shot = screen.copy(area.intersected(screen.rect()));
  QDir().mkpath(QStringLiteral(KW_BINARY_DIR) + QStringLiteral("/screenshots"));
  const QString shotPath = QStringLiteral(KW_BINARY_DIR) + QStringLiteral("/screenshots/tool-window.png");
  EXPECT_TRUE(shot.save(shotPath)) << shotPath.toStdString();
  std::cout << "Screenshot of the tool window: " << shotPath.toStdString() << std::endl;
  int colours = 0;
  QRgb first = shot.pixel(0, 0);
  for (int y = 0; y < shot.height() && colours < 2; y += 3)
    for (int x = 0; x < shot.width() && colours < 2; x += 3)
      if (shot.pixel(x, y) != first) colours = 2;
  EXPECT_EQ(colours, 2) << "the window shows something";

  // Ctrl+Q quits without asking and writes the preferences again.
  ASSERT_TRUE(QFile::remove(prefs));
  ASSERT_TRUE(quitWithCtrlQ(app, id, env)) << "Kiltwick did not end after Ctrl+Q";
  EXPECT_EQ(app.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(app.exitCode(), 0);
  EXPECT_TRUE(QFile::exists(prefs)) << "kwk.txt is back";
}

// A program named on the command line opens in an editor titled with its name and number, as
// the display shows it (a screenshot goes into the build folder), and Ctrl+Q still ends the run.
TEST(EndToEnd, AProgramNamedOnTheCommandLineOpensInAnEditor) {
  if (!kwtest::VirtualDisplay::available() || QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
    GTEST_SKIP() << "Xvfb or xdotool is not installed (scripts/setup installs them)";
  const QString kiltwick = kwtest::binDir() + QStringLiteral("/Kiltwick");
  ASSERT_TRUE(QFileInfo(kiltwick).isExecutable()) << kiltwick.toStdString();

  kwtest::TempHome home;
  QTemporaryDir files;
  const QString program = files.filePath(QStringLiteral("prog.bas"));
  {
    QFile f(program);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(1024, '\0'));  // an empty memory image
  }
  kwtest::VirtualDisplay display;
  ASSERT_TRUE(display.start());
  const QProcessEnvironment env = display.environment();

  QProcess app;
  app.setProcessEnvironment(env);
  app.setProcessChannelMode(QProcess::ForwardedChannels);
  app.start(kiltwick, {program});
  ASSERT_TRUE(app.waitForStarted(5000));
  const auto window = runTool(QStringLiteral("xdotool"),
                              {QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                               QStringLiteral("--name"), QStringLiteral("^prog\\.bas \\(1\\)$")},
                              env, 30000);
  ASSERT_TRUE(window.has_value() && !window->isEmpty()) << "no editor titled prog.bas (1) appeared";
  const QString id = window->split(QLatin1Char('\n')).first();

  kwtest::spin(800);
  const QImage screen = display.screen();
  ASSERT_FALSE(screen.isNull());
  QDir().mkpath(QStringLiteral(KW_BINARY_DIR) + QStringLiteral("/screenshots"));
  const QString shotPath = QStringLiteral(KW_BINARY_DIR) + QStringLiteral("/screenshots/editor-xvfb.png");
  EXPECT_TRUE(screen.save(shotPath)) << shotPath.toStdString();

  ASSERT_TRUE(quitWithCtrlQ(app, id, env)) << "Kiltwick did not end after Ctrl+Q";
  EXPECT_EQ(app.exitCode(), 0);
}

}  // namespace
