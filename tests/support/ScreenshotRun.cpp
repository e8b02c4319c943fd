#include "support/ScreenshotRun.h"

#include "platform/WinModule.h"
#include "support/TestEnv.h"
#include "support/VirtualDisplay.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSaveFile>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <iostream>

namespace kwtest {
namespace {
const char* const kChildVar = "KW_SCREENSHOT_DIR";

// The display a child runs on: its screen, and the scale the desktop asks of programs.
struct Screen {
  QSize size = QSize(1280, 1024);
  QByteArray scale;  // empty: none
};

// One run of the child on a fresh display; its pictures are checked and kept in out.
void runChildOnce(const QString& program, const QString& childFilter, const QStringList& names, bool windowManager,
                  const QString& out, const Screen& screen = {}) {
  SCOPED_TRACE(windowManager ? "under a window manager" : "without a window manager");
  SCOPED_TRACE(QStringLiteral("on a %1x%2 screen%3")
                   .arg(screen.size.width()).arg(screen.size.height())
                   .arg(screen.scale.isEmpty() ? QString() : QStringLiteral(" at scale ") + QString::fromLatin1(screen.scale))
                   .toStdString());
  VirtualDisplay display;
  ASSERT_TRUE(display.start(screen.size));
  if (windowManager) {
    ASSERT_TRUE(display.startWindowManager());
  }
  ASSERT_TRUE(QDir().mkpath(out));
  // The child saves into a folder of this run's own; the checked pictures then go to out, so two
  // runs at once never see each other's half-written files.
  QTemporaryDir own;

  QProcessEnvironment env = display.environment();
  env.insert(QString::fromLatin1(kChildVar), own.path());
  if (!screen.scale.isEmpty()) env.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::fromLatin1(screen.scale));
  QProcess child;
  child.setProcessEnvironment(env);
  child.setProcessChannelMode(QProcess::ForwardedChannels);
  child.start(program, {QStringLiteral("--gtest_filter=") + childFilter});
  EXPECT_TRUE(child.waitForFinished(120000)) << "the screenshot run did not end";
  EXPECT_EQ(child.exitCode(), 0);
  const QStringList saved = names.isEmpty() ? QDir(own.path()).entryList({QStringLiteral("*.png")}, QDir::Files) : names;
  EXPECT_FALSE(saved.isEmpty()) << "the child saved no picture";
  for (const QString& name : saved) {
    const QImage shot(own.filePath(name));
    EXPECT_TRUE(showsSomething(shot)) << name.toStdString();
    const QString path = out + u'/' + name;
    EXPECT_TRUE(shot.save(path)) << path.toStdString();
    std::cout << "Screenshot: " << path.toStdString() << std::endl;
  }
}

}  // namespace

QString screenshotChildFolder() { return qEnvironmentVariable(kChildVar); }

QString shotFolder() {
  QString folder = screenshotChildFolder();
  if (folder.isEmpty()) folder = QStringLiteral(KW_BINARY_DIR) + QStringLiteral("/screenshots");
  QDir().mkpath(folder);
  return folder;
}

QString testProgram(const QString& target) {
  return QStringLiteral(KW_BINARY_DIR) + QStringLiteral("/tests/test_") + target;
}

bool showsSomething(const QImage& shot) {
  if (shot.isNull()) return false;
  const QRgb first = shot.pixel(0, 0);
  for (int y = 0; y < shot.height(); y += 3)
    for (int x = 0; x < shot.width(); x += 3)
      if (shot.pixel(x, y) != first) return true;
  return false;
}

QImage shootWindow(QWidget* w) {
  QApplication::setActiveWindow(w);
  spin(400);
  QImage shot = w->screen()->grabWindow(w->winId()).toImage();
  if (!showsSomething(shot)) shot = w->grab().toImage();
  return shot;
}

QImage picture(QWidget* window) {
  if (!screenshotChildFolder().isEmpty()) return shootWindow(window);
  spin(50);
  return window->grab().toImage();
}

void lookAt(QWidget* window, const QString& name, const LayoutAllowance& allow) {
  EXPECT_TRUE(QTest::qWaitForWindowExposed(window)) << name.toStdString();
  EXPECT_TRUE(WinModule::KeepsOnScreen(window->window()))
      << name.toStdString() << ": the window does not ask to be kept on its screen";
  const QImage shot = picture(window);
  expectWholeLayout(window, name, allow);
  const QString path = shotFolder() + u'/' + name;
  // Whole or not at all: a test and its program's whole run picture the same window side by side,
  // and one reads back its picture while the other writes the same name.
  QSaveFile file(path);
  EXPECT_TRUE(file.open(QIODevice::WriteOnly) && shot.save(&file, "PNG") && file.commit()) << path.toStdString();
}

QString runScreenshotChild(const QString& childFilter, const QStringList& names, const QString& program) {
  if (!screenshotChildFolder().isEmpty()) return QStringLiteral("the child run takes the pictures");
  if (!VirtualDisplay::available()) return QStringLiteral("Xvfb is not installed (scripts/setup installs it)");
  const QString run = program.isEmpty() ? QCoreApplication::applicationFilePath() : program;
  const QString out = QStringLiteral(KW_BINARY_DIR) + QStringLiteral("/screenshots/x11");
  const bool manager = VirtualDisplay::windowManagerAvailable();
  runChildOnce(run, childFilter, names, false, out);
  if (manager) runChildOnce(run, childFilter, names, true, out + QStringLiteral("-wm"));
  // A small screen scaled by 125 %, as a laptop's desktop has it: every window still fits, frame
  // included, and shows everything whole (scrolling where it must).
  runChildOnce(run, childFilter, names, manager, out + QStringLiteral("-1000x700-125"), {QSize(1000, 700), "1.25"});
  return {};
}

QString runChildUnderWindowManager(const QString& childFilter, const QString& program) {
  if (!screenshotChildFolder().isEmpty()) return QStringLiteral("the child run does the work");
  if (!VirtualDisplay::available()) return QStringLiteral("Xvfb is not installed (scripts/setup installs it)");
  if (!VirtualDisplay::windowManagerAvailable())
    return QStringLiteral("openbox is not installed (scripts/setup installs it)");
  const QString run = program.isEmpty() ? QCoreApplication::applicationFilePath() : program;
  runChildOnce(run, childFilter, {}, true, QStringLiteral(KW_BINARY_DIR) + QStringLiteral("/screenshots/x11-wm"));
  return {};
}

}  // namespace kwtest
