// Kiltwick itself on a virtual X display: it starts with an empty HOME, shows the tool window
// (a screenshot of it goes into the build folder for a person to look at), writes its
// preferences, and Ctrl+Q ends it with status 0 after writing them again.
#include "support/TestEnv.h"
#include "support/VirtualDisplay.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMargins>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <iostream>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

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

// Where the display shows a window (its inside, frame left out), by xdotool's window id.
std::optional<QRect> windowRect(const QString& id, const QProcessEnvironment& env) {
  const auto geometry = runTool(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), id}, env);
  if (!geometry) return std::nullopt;
  int x = 0, y = 0, w = 0, h = 0;
  for (const QString& line : geometry->split(QLatin1Char('\n'))) {
    const int value = line.section(QLatin1Char('='), 1).toInt();
    if (line.startsWith(QStringLiteral("X="))) x = value;
    if (line.startsWith(QStringLiteral("Y="))) y = value;
    if (line.startsWith(QStringLiteral("WIDTH="))) w = value;
    if (line.startsWith(QStringLiteral("HEIGHT="))) h = value;
  }
  if (w <= 0 || h <= 0) return std::nullopt;
  return QRect(x, y, w, h);
}

// Where the display shows a window's frame: its inside as the server has it (xwininfo's absolute
// corner; xdotool's adds the frame's offset once more under a window manager) grown by the frame
// the window manager gives it (_NET_FRAME_EXTENTS: left, right, top, bottom), or the inside where
// it has none.
std::optional<QRect> frameRect(const QString& id, const QProcessEnvironment& env) {
  const auto info = runTool(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id}, env);
  if (!info) return std::nullopt;
  int x = 0, y = 0, w = 0, h = 0;
  for (const QString& line : info->split(QLatin1Char('\n'))) {
    const QString key = line.section(QLatin1Char(':'), 0, 0).trimmed();
    const int value = line.section(QLatin1Char(':'), 1).trimmed().toInt();
    if (key == QStringLiteral("Absolute upper-left X")) x = value;
    if (key == QStringLiteral("Absolute upper-left Y")) y = value;
    if (key == QStringLiteral("Width")) w = value;
    if (key == QStringLiteral("Height")) h = value;
  }
  if (w <= 0 || h <= 0) return std::nullopt;
  const QRect inside(x, y, w, h);
  const auto extents = runTool(QStringLiteral("xprop"), {QStringLiteral("-id"), id, QStringLiteral("_NET_FRAME_EXTENTS")}, env);
  if (!extents || !extents->contains(u'=')) return inside;
  const QStringList parts = extents->section(u'=', 1).split(u',');
  if (parts.size() != 4) return inside;
  return inside.marginsAdded(QMargins(parts[0].trimmed().toInt(), parts[2].trimmed().toInt(),
                                      parts[1].trimmed().toInt(), parts[3].trimmed().toInt()));
}

// A window as the window manager shows it once it has taken it in: mapped, framed (the window
// manager has told its frame's extents) and where it stands, frame included.
struct Framed {
  QRect frame;
  QMargins margins;  // the frame's extents around the inside
};

std::optional<Framed> framed(const QString& id, const QProcessEnvironment& env) {
  const auto info = runTool(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id}, env);
  if (!info || !info->contains(QStringLiteral("IsViewable"))) return std::nullopt;
  const auto extents = runTool(QStringLiteral("xprop"), {QStringLiteral("-id"), id, QStringLiteral("_NET_FRAME_EXTENTS")}, env);
  if (!extents || !extents->contains(u'=')) return std::nullopt;
  const QStringList parts = extents->section(u'=', 1).split(u',');
  if (parts.size() != 4) return std::nullopt;
  const QMargins margins(parts[0].trimmed().toInt(), parts[2].trimmed().toInt(), parts[1].trimmed().toInt(),
                         parts[3].trimmed().toInt());
  const auto frame = frameRect(id, env);
  if (!frame) return std::nullopt;
  return Framed{*frame, margins};
}

std::string shown(const QRect& r) {
  return QStringLiteral("%1,%2 to %3,%4").arg(r.left()).arg(r.top()).arg(r.right()).arg(r.bottom()).toStdString();
}

// The place the preferences file holds for the tool window, or none.
std::optional<QPoint> storedToolPlace(const QString& prefs) {
  QFile f(prefs);
  if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
  std::optional<int> x, y;
  for (const QByteArray& line : f.readAll().split('\n')) {
    if (line.startsWith("toolwinX=")) x = line.mid(9).trimmed().toInt();
    if (line.startsWith("toolwinY=")) y = line.mid(9).trimmed().toInt();
  }
  if (!x || !y) return std::nullopt;
  return QPoint(*x, *y);
}

// Why a test of windows under a window manager cannot run here: a tool not installed; empty when
// all are.
QString missingDesktop() {
  if (!kwtest::VirtualDisplay::available() || QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty() ||
      QStandardPaths::findExecutable(QStringLiteral("xprop")).isEmpty() ||
      QStandardPaths::findExecutable(QStringLiteral("xwininfo")).isEmpty())
    return QStringLiteral("Xvfb, xdotool, xprop or xwininfo is not installed (scripts/setup installs them)");
  if (!kwtest::VirtualDisplay::windowManagerAvailable()) return QStringLiteral("openbox is not installed");
  return {};
}

// Starts program with args in the environment env (a display's), its output on ours.
bool startOn(QProcess& app, const QProcessEnvironment& env, const QString& program, const QStringList& args = {}) {
  app.setProcessEnvironment(env);
  app.setProcessChannelMode(QProcess::ForwardedChannels);
  app.start(program, args);
  return app.waitForStarted(5000);
}

// The id of the first visible window whose title matches the pattern, once one shows (within
// 30 s). A search can fail on its own while a window manager is taking windows in, so it is
// asked again until the time is up.
QString findWindow(const QString& title, const QProcessEnvironment& env) {
  QElapsedTimer clock;
  clock.start();
  do {
    const auto found = runTool(QStringLiteral("xdotool"),
                               {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), title},
                               env, 10000);
    if (found && !found->isEmpty()) return found->split(QLatin1Char('\n')).first();
    kwtest::spin(200);
  } while (clock.elapsed() < 30000);
  return {};
}

// Kiltwick started on env, and the ids of its tool window and terminal once they show (an empty
// one when that window does not appear).
std::pair<QString, QString> startShowingBoth(QProcess& app, const QProcessEnvironment& env) {
  if (!startOn(app, env, kwtest::binDir() + QStringLiteral("/Kiltwick"))) return {};
  return {findWindow(QStringLiteral("^Tool$"), env), findWindow(QStringLiteral("^Terminal Center$"), env)};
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
  ASSERT_TRUE(startOn(app, env, kiltwick));

  const QString id = findWindow(QStringLiteral("^Tool$"), env);
  ASSERT_FALSE(id.isEmpty()) << "no window titled Tool appeared";
  EXPECT_TRUE(kwtest::waitUntil([&prefs] { return QFile::exists(prefs); }, 10000)) << "kwk.txt was not written";

  // The screenshot: the tool window as the display shows it.
  kwtest::spin(800);
  const QImage screen = display.screen();
  ASSERT_FALSE(screen.isNull());
  QRect area(0, 0, 400, 760);
  if (const auto geometry = windowRect(id, env)) area = *geometry;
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
  ASSERT_TRUE(startOn(app, env, kiltwick, {program}));
  const QString id = findWindow(QStringLiteral("^prog\\.bas \\(1\\)$"), env);
  ASSERT_FALSE(id.isEmpty()) << "no editor titled prog.bas (1) appeared";

  kwtest::spin(800);
  const QImage screen = display.screen();
  ASSERT_FALSE(screen.isNull());
  QDir().mkpath(QStringLiteral(KW_BINARY_DIR) + QStringLiteral("/screenshots"));
  const QString shotPath = QStringLiteral(KW_BINARY_DIR) + QStringLiteral("/screenshots/editor-xvfb.png");
  EXPECT_TRUE(screen.save(shotPath)) << shotPath.toStdString();

  ASSERT_TRUE(quitWithCtrlQ(app, id, env)) << "Kiltwick did not end after Ctrl+Q";
  EXPECT_EQ(app.exitCode(), 0);
}

// On the first start the terminal opens beside the tool window, as the display shows them: 8
// pixels right of the tool window's right edge, top edges level, also where a window manager
// places the tool window after the program asked for its place.
TEST(EndToEnd, OnTheFirstStartTheTerminalOpensBesideTheToolWindow) {
  if (!kwtest::VirtualDisplay::available() || QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
    GTEST_SKIP() << "Xvfb or xdotool is not installed (scripts/setup installs them)";
  for (const bool windowManager : {false, true}) {
    SCOPED_TRACE(windowManager ? "under a window manager" : "without a window manager");
    if (windowManager && !kwtest::VirtualDisplay::windowManagerAvailable()) continue;
    kwtest::TempHome home;  // no preferences: the tool window has no stored place
    kwtest::VirtualDisplay display;
    ASSERT_TRUE(display.start());
    if (windowManager) {
      ASSERT_TRUE(display.startWindowManager());
    }
    const QProcessEnvironment env = display.environment();
    QProcess app;
    const auto [tool, terminal] = startShowingBoth(app, env);
    ASSERT_FALSE(tool.isEmpty()) << "no window titled Tool appeared";
    ASSERT_FALSE(terminal.isEmpty()) << "no terminal window appeared";
    std::optional<QRect> toolPlace, terminalPlace;
    const bool beside = kwtest::waitUntil(
        [&] {
          toolPlace = windowRect(tool, env);
          terminalPlace = windowRect(terminal, env);
          return toolPlace && terminalPlace && std::abs(terminalPlace->x() - (toolPlace->right() + 1 + 8)) <= 2 &&
                 std::abs(terminalPlace->y() - toolPlace->y()) <= 2;
        },
        10000);
    ASSERT_TRUE(toolPlace && terminalPlace);
    EXPECT_TRUE(beside) << "tool window at " << toolPlace->x() << "," << toolPlace->y() << ", " << toolPlace->width()
                        << " wide; terminal at " << terminalPlace->x() << "," << terminalPlace->y();
    const QString folder = QStringLiteral(KW_BINARY_DIR) + (windowManager ? QStringLiteral("/screenshots/x11-wm")
                                                                          : QStringLiteral("/screenshots/x11"));
    QDir().mkpath(folder);
    EXPECT_TRUE(display.screen().save(folder + QStringLiteral("/first-start.png")));
    app.terminate();
    if (!app.waitForFinished(10000)) app.kill();
    app.waitForFinished(3000);
  }
}

// Every window the program places lies within the screen: under a window manager the terminal
// opens beside the tool window where it fits, else as near beside as fits, with the tool window
// stored near the right edge of a wide screen (short screens have a test of their own below).
TEST(EndToEnd, TheTerminalOpensWithinTheScreen) {
  if (const QString missing = missingDesktop(); !missing.isEmpty()) GTEST_SKIP() << missing.toStdString();
  const struct {
    const char* name;
    const char* picture;
    QSize screen;
    const char* scale;  // empty: none
    const char* preferences;  // empty: a first start
  } rows[] = {
      {"the tool window stored near the right edge of 1600x1000", "stored-near-the-right-edge.png", {1600, 1000},
       "", "toolwinX=1450\ntoolwinY=100\n"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    kwtest::TempHome home;
    if (*row.preferences) {
      const QString folder = home.configHome() + QStringLiteral("/Pellion Utilities/Kiltwick");
      ASSERT_TRUE(QDir().mkpath(folder));
      QFile prefs(folder + QStringLiteral("/kwk.txt"));
      ASSERT_TRUE(prefs.open(QIODevice::WriteOnly));
      prefs.write(row.preferences);
    }
    kwtest::VirtualDisplay display;
    ASSERT_TRUE(display.start(row.screen));
    ASSERT_TRUE(display.startWindowManager());
    QProcessEnvironment env = display.environment();
    if (*row.scale) env.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::fromLatin1(row.scale));
    QProcess app;
    const auto [tool, terminal] = startShowingBoth(app, env);
    ASSERT_FALSE(tool.isEmpty()) << "no window titled Tool appeared";
    ASSERT_FALSE(terminal.isEmpty()) << "no terminal window appeared";
    const QRect screen(QPoint(0, 0), row.screen);
    std::optional<QRect> toolFrame, terminalFrame;
    const auto look = [&] {
      toolFrame = frameRect(tool, env);
      terminalFrame = frameRect(terminal, env);
      return toolFrame && terminalFrame && screen.contains(*toolFrame) && screen.contains(*terminalFrame);
    };
    // Where the windows stand once the window manager has framed and placed them.
    kwtest::waitUntil(look, 10000);
    kwtest::spin(1000);
    look();
    ASSERT_TRUE(toolFrame && terminalFrame);
    const auto shown = [](const QRect& r) {
      return QStringLiteral("%1,%2 to %3,%4").arg(r.left()).arg(r.top()).arg(r.right()).arg(r.bottom()).toStdString();
    };
    EXPECT_TRUE(screen.contains(*terminalFrame)) << "the terminal's frame lies at " << shown(*terminalFrame);
    EXPECT_TRUE(screen.contains(*toolFrame)) << "the tool window's frame lies at " << shown(*toolFrame);
    const QString folder = QStringLiteral(KW_BINARY_DIR) + QStringLiteral("/screenshots/x11-wm");
    QDir().mkpath(folder);
    EXPECT_TRUE(display.screen().save(folder + u'/' + QString::fromLatin1(row.picture)));
    app.terminate();
    if (!app.waitForFinished(10000)) app.kill();
    app.waitForFinished(3000);
  }
}

// On screens lower than the tool window, under a window manager, every window stands whole on the
// screen, title bar included, at every start: the first, and each after the tool window was left
// at an edge of the screen (the place stored is the frame's). Where the width holds both, the
// terminal opens beside the tool window and the character palette beside the terminal, neither
// covering the other. Sizes are the display's pixels, as the window manager reports the frames.
TEST(EndToEnd, OnShortScreensEveryWindowComesBackWholeAndBesideItsOpener) {
  if (const QString missing = missingDesktop(); !missing.isEmpty()) GTEST_SKIP() << missing.toStdString();
  const struct {
    const char* name;
    QSize screen;
    double scale;
  } rows[] = {
      {"1000x700 at 100 %", {1000, 700}, 1.0},
      {"1000x700 at 125 %", {1000, 700}, 1.25},
      {"1366x768 at 125 %", {1366, 768}, 1.25},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    kwtest::TempHome home;
    const QString prefs = home.configHome() + QStringLiteral("/Pellion Utilities/Kiltwick/kwk.txt");
    kwtest::VirtualDisplay display;
    ASSERT_TRUE(display.start(row.screen));
    ASSERT_TRUE(display.startWindowManager());
    QProcessEnvironment env = display.environment();
    if (row.scale != 1.0) env.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(row.scale));
    const QRect screen(QPoint(0, 0), row.screen);
    const auto px = [&row](int logical) { return int(logical * row.scale + 0.5); };
    // Two windows side by side with a gap, when the screen's width holds them.
    const auto roomFor = [&screen](const QRect& a, int gap, const QRect& b) {
      return a.width() + gap + b.width() <= screen.width();
    };

    // The first start: no place stored.
    QProcess app;
    auto [tool, terminal] = startShowingBoth(app, env);
    ASSERT_FALSE(tool.isEmpty()) << "no window titled Tool appeared";
    ASSERT_FALSE(terminal.isEmpty()) << "no terminal window appeared";
    std::optional<Framed> toolAt, terminalAt, paletteAt;
    const auto bothWhole = [&] {
      toolAt = framed(tool, env);
      terminalAt = framed(terminal, env);
      return toolAt && terminalAt && screen.contains(toolAt->frame) && screen.contains(terminalAt->frame);
    };
    const bool firstStart = kwtest::waitUntil(
        [&] {
          return bothWhole() &&
                 (!roomFor(toolAt->frame, px(8), terminalAt->frame) || !toolAt->frame.intersects(terminalAt->frame));
        },
        20000);
    ASSERT_TRUE(toolAt && terminalAt) << "the windows were not framed";
    EXPECT_TRUE(roomFor(toolAt->frame, px(8), terminalAt->frame)) << "the width holds both at every size here";
    EXPECT_TRUE(firstStart) << "tool window " << shown(toolAt->frame) << ", terminal " << shown(terminalAt->frame);

    // The palette from the terminal's character button.
    // Its button lies at 261,151 (46 x 22) in the terminal's 470 x 500 page, under the menu bar.
    const int insideHeight = terminalAt->frame.height() - terminalAt->margins.top() - terminalAt->margins.bottom();
    const int menuBar = int(insideHeight / row.scale + 0.5) - 500;
    const QPoint charButton(px(261 + 23), px(menuBar + 151 + 11));
    ASSERT_TRUE(runTool(QStringLiteral("xdotool"),
                        {QStringLiteral("mousemove"), QStringLiteral("--window"), terminal, QString::number(charButton.x()),
                         QString::number(charButton.y()), QStringLiteral("click"), QStringLiteral("1")},
                        env));
    const QString palette = findWindow(QStringLiteral("^Char\\.$"), env);
    ASSERT_FALSE(palette.isEmpty()) << "no palette appeared";
    const bool besideTerminal = kwtest::waitUntil(
        [&] {
          paletteAt = framed(palette, env);
          return bothWhole() && paletteAt && screen.contains(paletteAt->frame) &&
                 (!roomFor(terminalAt->frame, px(10), paletteAt->frame) || !paletteAt->frame.intersects(terminalAt->frame));
        },
        20000);
    ASSERT_TRUE(paletteAt) << "the palette was not framed";
    EXPECT_TRUE(besideTerminal) << "palette " << shown(paletteAt->frame) << ", terminal " << shown(terminalAt->frame)
                                << ", tool window " << shown(toolAt->frame);
    const QString folder = QStringLiteral(KW_BINARY_DIR) + QStringLiteral("/screenshots/x11-wm");
    QDir().mkpath(folder);
    EXPECT_TRUE(display.screen().save(
        folder + QStringLiteral("/short-screen-%1x%2-%3-palette.png").arg(row.screen.width()).arg(row.screen.height()).arg(int(row.scale * 100))));

    // The tool window left at each edge of the screen, then the next start.
    enum Edge { Right, Bottom, Left, Top };
    for (const Edge edge : {Right, Bottom, Left, Top}) {
      const char* edgeNames[] = {"right edge", "bottom edge", "left edge", "top edge"};
      SCOPED_TRACE(edgeNames[edge]);
      const std::optional<Framed> at = framed(tool, env);
      ASSERT_TRUE(at);
      QPoint target = at->frame.topLeft();
      if (edge == Right) target.setX(screen.right() + 1 - at->frame.width());
      if (edge == Bottom) target.setY(screen.bottom() + 1 - at->frame.height());
      if (edge == Left) target.setX(0);
      if (edge == Top) target.setY(0);
      // The window manager takes the place of the inside (the program's windows keep it put, as
      // their gravity asks), so the frame lands at the target.
      const QPoint inside = target + QPoint(at->margins.left(), at->margins.top());
      ASSERT_TRUE(runTool(QStringLiteral("xdotool"),
                          {QStringLiteral("windowmove"), tool, QString::number(inside.x()), QString::number(inside.y())},
                          env));
      ASSERT_TRUE(kwtest::waitUntil(
          [&] {
            const auto moved = framed(tool, env);
            return moved && moved->frame.topLeft() == target;
          },
          10000))
          << "the window manager did not move the tool window to " << target.x() << "," << target.y();
      ASSERT_TRUE(quitWithCtrlQ(app, tool, env)) << "Kiltwick did not end after Ctrl+Q";
      EXPECT_EQ(app.exitCode(), 0);
      // The place stored is the frame's (in the program's own pixels, which the scale enlarges).
      const std::optional<QPoint> stored = storedToolPlace(prefs);
      ASSERT_TRUE(stored) << "no place stored";
      EXPECT_LE(std::abs(px(stored->x()) - target.x()), 2) << "stored x " << stored->x();
      EXPECT_LE(std::abs(px(stored->y()) - target.y()), 2) << "stored y " << stored->y();

      std::tie(tool, terminal) = startShowingBoth(app, env);
      ASSERT_FALSE(tool.isEmpty()) << "no window titled Tool appeared";
      ASSERT_FALSE(terminal.isEmpty()) << "no terminal window appeared";
      const bool whole = kwtest::waitUntil(bothWhole, 20000);
      ASSERT_TRUE(toolAt && terminalAt) << "the windows were not framed";
      EXPECT_TRUE(whole) << "tool window " << shown(toolAt->frame) << ", terminal " << shown(terminalAt->frame);
    }
    EXPECT_TRUE(display.screen().save(
        folder + QStringLiteral("/short-screen-%1x%2-%3-again.png").arg(row.screen.width()).arg(row.screen.height()).arg(int(row.scale * 100))));
    ASSERT_TRUE(quitWithCtrlQ(app, tool, env)) << "Kiltwick did not end after Ctrl+Q";
  }
}

}  // namespace
