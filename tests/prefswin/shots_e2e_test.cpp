// The pictures of the preferences window's pages taken on a virtual X display (Xvfb), as a user
// would see them with the desktop's own platform plugin: the shots test runs there whole.
#include "support/TestEnv.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

int freeDisplay() {
  for (int n = 90; n < 200; ++n)
    if (!QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)) && !QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)))
      return n;
  return -1;
}

TEST(PrefWinShotsOnX, ThePagesArePicturedOnAVirtualDisplay) {
  if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
    GTEST_SKIP() << "Xvfb is not installed (scripts/setup installs it)";
  const int display = freeDisplay();
  ASSERT_GE(display, 0);
  QProcess server;
  server.start(QStringLiteral("Xvfb"), {QStringLiteral(":%1").arg(display), QStringLiteral("-screen"), QStringLiteral("0"),
                                        QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
  ASSERT_TRUE(server.waitForStarted(5000));
  ASSERT_TRUE(kwtest::waitUntil([display] { return QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(display)); }, 10000));

  QProcess shots;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("DISPLAY"), QStringLiteral(":%1").arg(display));
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  shots.setProcessEnvironment(env);
  shots.setProcessChannelMode(QProcess::ForwardedChannels);
  shots.start(QStringLiteral(KW_BINARY_DIR) + QStringLiteral("/tests/test_prefswin_shots"), {});
  ASSERT_TRUE(shots.waitForFinished(60000));
  EXPECT_EQ(shots.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(shots.exitCode(), 0);

  server.terminate();
  if (!server.waitForFinished(3000)) server.kill();
  server.waitForFinished(1000);
}

}  // namespace
