// The board on a pseudo-terminal played by the real Orvane_App.
#include "terminal/OrvaneBoard.h"

#include "support/TestEnv.h"

#include <QProcessEnvironment>

#include <utility>

namespace termtest {

// Relays bytes both ways between the line and a child process. Chunks received on the line go to
// the child's input; its merged output is appended to mPrinted, then sent on or, during a hold,
// collected in mHeld. The waiting methods search mPrinted, so a hold does not hide output from
// them.
OrvaneBoard::OrvaneBoard(kwtest::FakeBoard& line) : mLine(line) {
  // Its slot files in a home of its own.
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("HOME"), mHome.path());
  env.insert(QStringLiteral("XDG_DATA_HOME"), mHome.path());
  mApp.setProcessEnvironment(env);
  mApp.setProcessChannelMode(QProcess::MergedChannels);
  connect(&mApp, &QProcess::readyRead, this, [this] {
    const QByteArray out = mApp.readAll();
    mPrinted += out;
    if (mHold)
      mHeld += out;
    else
      mLine.send(out);
  });
  mLine.onReceive = [this](const QByteArray& chunk) { mApp.write(chunk); };
  mApp.start(kwtest::binDir() + QStringLiteral("/Orvane_App"), {});
}

OrvaneBoard::~OrvaneBoard() {
  // The callback captures this and the line outlives the board, so it is cleared before mApp is
  // destroyed.
  mLine.onReceive = nullptr;
  mApp.closeWriteChannel();
  if (!mApp.waitForFinished(2000)) mApp.kill();
  mApp.waitForFinished(2000);
}

bool OrvaneBoard::ready() {
  return waitForPrinted("OK\n");
}

void OrvaneBoard::typeDirect(const QByteArray& text) {
  mApp.write(text);
}

void OrvaneBoard::holdOutput(bool on) {
  mHold = on;
  // The exchange empties mHeld as it is sent, so releasing twice sends nothing again.
  if (!on && !mHeld.isEmpty()) mLine.send(std::exchange(mHeld, QByteArray()));
}

bool OrvaneBoard::waitForPrinted(const QByteArray& needle, qsizetype from, int timeoutMs) {
  return kwtest::waitUntil([&] { return mPrinted.indexOf(needle, from) >= 0; }, timeoutMs);
}

QByteArray OrvaneBoard::list() {
  // A mark printed first: an answer to something typed earlier cannot pass for the listing.
  static const QByteArray kMark("LISTING FOLLOWS\nOK\n");
  const qsizetype from = mPrinted.size();
  typeDirect("?\"LISTING FOLLOWS\"\nLIST\n");
  if (!waitForPrinted(kMark, from)) return {};
  // The search begins at the size noted before typing, and start lies just past the mark, so the
  // next "OK\n" ends the listing.
  const qsizetype start = mPrinted.indexOf(kMark, from) + kMark.size();
  if (!waitForPrinted("OK\n", start)) return {};
  return mPrinted.mid(start, mPrinted.indexOf("OK\n", start) - start);
}

}  // namespace termtest
