// A pseudo-terminal board played by the real Orvane_App.
#include "support/AppBoard.h"

#include "support/TestEnv.h"

namespace kwtest {

AppBoard::AppBoard() {
  mApp.setProgram(binDir() + QStringLiteral("/Orvane_App"));
  mApp.setProcessChannelMode(QProcess::SeparateChannels);
  connect(&mApp, &QProcess::readyReadStandardOutput, this, [this] {
    const QByteArray out = mApp.readAllStandardOutput();
    mPrinted += out;
    mLine.send(out);
  });
  mLine.onReceive = [this](const QByteArray& chunk) {
    if (mApp.state() == QProcess::Running) mApp.write(chunk);
  };
  mApp.start();
  mStarted = mApp.waitForStarted(5000) && waitForPrinted("OK\n");
}

AppBoard::~AppBoard() {
  mLine.onReceive = nullptr;
  disconnect(&mApp, nullptr, this, nullptr);
  if (mApp.state() != QProcess::NotRunning) {
    mApp.closeWriteChannel();
    if (!mApp.waitForFinished(2000)) {
      mApp.kill();
      mApp.waitForFinished(2000);
    }
  }
}

bool AppBoard::waitForPrinted(const QByteArray& needle, qsizetype from, int timeoutMs) {
  return waitUntil([&] { return mPrinted.indexOf(needle, from) >= 0; }, timeoutMs);
}

QByteArray AppBoard::command(const QByteArray& line, int timeoutMs) {
  const qsizetype from = mPrinted.size();
  mApp.write(line + '\n');
  if (!waitForPrinted("OK\n", from, timeoutMs)) return {};
  return mPrinted.mid(from, mPrinted.indexOf("OK\n", from) - from);
}

QByteArray AppBoard::list() { return command("LIST"); }

}  // namespace kwtest
