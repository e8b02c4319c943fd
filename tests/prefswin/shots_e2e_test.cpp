// The pictures of the preferences window's pages taken on a virtual X display (Xvfb), as a user
// would see them with the desktop's own platform plugin: the shots test runs there whole.
#include "support/TestEnv.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

TEST(PrefWinShotsOnX, ThePagesArePicturedOnAVirtualDisplay) {
  if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
    GTEST_SKIP() << "Xvfb is not installed (scripts/setup installs it)";
  // Xvfb picks a free display itself and names it on its standard output: other builds on the
  // same machine start servers too.
  QProcess server;
  server.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                        QStringLiteral("0"), QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                                        QStringLiteral("tcp")});
  ASSERT_TRUE(server.waitForStarted(5000));
  QByteArray named;
  ASSERT_TRUE(kwtest::waitUntil([&] {
    named += server.readAllStandardOutput();
    return named.contains('\n');
  }, 10000));
  const int display = named.trimmed().toInt();

  QProcess shots;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("DISPLAY"), QStringLiteral(":%1").arg(display));
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  env.insert(QStringLiteral("KW_SHOTS_DIR"), QStringLiteral(KW_BINARY_DIR) + QStringLiteral("/screenshots/x11"));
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
