#include "support/VirtualDisplay.h"

#include "support/TestEnv.h"

#include <QFile>
#include <QStandardPaths>

namespace kwtest {
namespace {

int freeDisplay() {
  for (int n = 90; n < 200; ++n)
    if (!QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)) &&
        !QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)))
      return n;
  return -1;
}

}  // namespace

bool VirtualDisplay::start(const QString& fbdir) {
  mNumber = freeDisplay();
  if (mNumber < 0) return false;
  mServer.start(QStringLiteral("Xvfb"), {QStringLiteral(":%1").arg(mNumber), QStringLiteral("-screen"),
                                         QStringLiteral("0"), QStringLiteral("1280x1024x24"), QStringLiteral("-fbdir"),
                                         fbdir, QStringLiteral("-nolisten"), QStringLiteral("tcp")});
  if (!mServer.waitForStarted(5000)) return false;
  return waitUntil([this] { return QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(mNumber)); }, 10000);
}

VirtualDisplay::~VirtualDisplay() {
  if (mServer.state() == QProcess::NotRunning) return;
  mServer.terminate();
  if (!mServer.waitForFinished(3000)) mServer.kill();
  mServer.waitForFinished(1000);
}

QString VirtualDisplay::missingTool(const QStringList& tools) {
  for (const QString& tool : tools)
    if (QStandardPaths::findExecutable(tool).isEmpty()) return tool;
  return {};
}

}  // namespace kwtest
