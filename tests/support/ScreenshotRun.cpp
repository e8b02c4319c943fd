#include "support/ScreenshotRun.h"

#include "support/TestEnv.h"
#include "support/VirtualDisplay.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

#include <iostream>

namespace kwtest {
namespace {
const char* const kChildVar = "KW_SCREENSHOT_DIR";
}

QString screenshotChildFolder() { return qEnvironmentVariable(kChildVar); }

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

QString runScreenshotChild(const QString& childFilter, const QStringList& names) {
  if (!VirtualDisplay::available()) return QStringLiteral("Xvfb is not installed (scripts/setup installs it)");
  VirtualDisplay display;
  EXPECT_TRUE(display.start());
  const QString out = QStringLiteral(KW_BINARY_DIR) + QStringLiteral("/screenshots");
  EXPECT_TRUE(QDir().mkpath(out));
  // The child saves into a folder of this run's own; the checked pictures then go to out, so two
  // runs at once never see each other's half-written files.
  QTemporaryDir own;

  QProcessEnvironment env = display.environment();
  env.insert(QString::fromLatin1(kChildVar), own.path());
  QProcess child;
  child.setProcessEnvironment(env);
  child.setProcessChannelMode(QProcess::ForwardedChannels);
  child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + childFilter});
  EXPECT_TRUE(child.waitForFinished(60000)) << "the screenshot run did not end";
  EXPECT_EQ(child.exitCode(), 0);
  for (const QString& name : names) {
    const QImage shot(own.filePath(name));
    EXPECT_TRUE(showsSomething(shot)) << name.toStdString();
    const QString path = out + u'/' + name;
    EXPECT_TRUE(shot.save(path)) << path.toStdString();
    std::cout << "Screenshot: " << path.toStdString() << std::endl;
  }
  return {};
}

}  // namespace kwtest
