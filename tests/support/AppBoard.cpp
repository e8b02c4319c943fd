// A pseudo-terminal board played by the real Orvane_App.
#include "support/AppBoard.h"

#include "support/TestEnv.h"

#include <QTimer>

#include <utility>

namespace kwtest {

AppBoard::AppBoard() {
  mApp.setProgram(binDir() + QStringLiteral("/Orvane_App"));
  mApp.setProcessChannelMode(QProcess::SeparateChannels);
  connect(&mApp, &QProcess::readyReadStandardOutput, this, [this] {
    const QByteArray out = mApp.readAllStandardOutput();
    mPrinted += out;
    if (divert)
      divert(out);
    else if (mHold)
      mHeld += out;
    else
      toLine(out);
  });
  mLine.onReceive = [this](const QByteArray& chunk) {
    if (keysIn)
      keysIn(chunk);
    else
      toKeyboard(chunk);
  };
  mApp.start();
  mStarted = mApp.waitForStarted(5000) && waitForPrinted("OK\n");
}

AppBoard::~AppBoard() {
  mLine.onReceive = nullptr;
  divert = nullptr;
  keysIn = nullptr;
  disconnect(&mApp, nullptr, this, nullptr);
  if (mApp.state() != QProcess::NotRunning) {
    mApp.closeWriteChannel();
    if (!mApp.waitForFinished(2000)) {
      mApp.kill();
      mApp.waitForFinished(2000);
    }
  }
}

void AppBoard::toKeyboard(const QByteArray& keys) {
  if (mApp.state() == QProcess::Running) mApp.write(keys);
}

void AppBoard::typeDirect(const QByteArray& text) {
  mApp.write(text);
}

void AppBoard::holdOutput(bool on) {
  mHold = on;
  if (!on && !mHeld.isEmpty()) toLine(std::exchange(mHeld, QByteArray()));
}

void AppBoard::toLine(const QByteArray& out) {
  // A full line waits for the terminal to read, running the event loop, where the app's next
  // output arrives: it queues behind and goes from the event loop, so an app printing without
  // pause neither fills the stack nor keeps the test from going on.
  mToLine += out;
  if (mSending) return;
  mSending = true;
  mLine.send(std::exchange(mToLine, QByteArray()));
  mSending = false;
  if (!mToLine.isEmpty()) QTimer::singleShot(0, this, [this] { toLine({}); });
}

bool AppBoard::waitForPrinted(const QByteArray& needle, qsizetype from, int timeoutMs) {
  return waitUntil([&] { return mPrinted.indexOf(needle, from) >= 0; }, timeoutMs);
}

void AppBoard::waitQuiet() {
  for (qsizetype seen = -1; seen != mPrinted.size();) {
    seen = mPrinted.size();
    spin(200);
  }
}

QByteArray AppBoard::command(const QByteArray& line, int timeoutMs) {
  const qsizetype from = mPrinted.size();
  mApp.write(line + '\n');
  if (!waitForPrinted("OK\n", from, timeoutMs)) return {};
  // A key typed earlier may have its own prompt still on the way: all of the answer is there once
  // the app has been quiet for a while.
  waitQuiet();
  return mPrinted.mid(from);
}

QByteArray AppBoard::list() {
  // A Return first ends whatever a key left on the board's line (an error message at worst, after
  // which the board drops what else it has read).
  mApp.write("\n");
  waitQuiet();
  const QByteArray printed = command("LIST");
  QByteArray program;
  for (const QByteArray& line : printed.split('\n'))
    if (!line.isEmpty() && line.front() >= '0' && line.front() <= '9') program += line + '\n';
  return program;
}

}  // namespace kwtest
