// Fake board on a pseudo-terminal pair.
#include "support/FakeBoard.h"

#include "support/TestEnv.h"

#include <QSocketNotifier>
#include <QTimer>

#include <cmath>

#include <cerrno>
#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace kwtest {

// Plays the far end of a serial line by opening a pseudo-terminal pair and working its master side
// from the Qt event loop. Incoming bytes pass through readMaster(), which logs them, echoes them
// if asked, tries the scripted rules, then tells the callback and the signal; echo, replies and
// streamed data go out through send(). The waits and the rules search the same mReceived buffer,
// while mStamped keeps the arrival times. If the pair can't be opened, mMaster stays -1 and
// isOpen() is false.
FakeBoard::FakeBoard() {
  mClock.start();
  int master = -1;
  int slave = -1;
  char name[256] = {};
  if (openpty(&master, &slave, name, nullptr, nullptr) != 0) return;
  // Raw on both sides: the line discipline must not echo, translate CR/LF or eat control bytes.
  termios tio{};
  if (tcgetattr(slave, &tio) == 0) {
    cfmakeraw(&tio);
    cfsetispeed(&tio, B115200);
    cfsetospeed(&tio, B115200);
    tcsetattr(slave, TCSANOW, &tio);
  }
  // readMaster() reads until nothing is left and send() retries on a full buffer; with a blocking
  // descriptor either one could freeze the event loop.
  fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
  mMaster = master;
  mSlaveKeep = slave;
  mSlaveName = QString::fromLocal8Bit(name);
  mNotifier = new QSocketNotifier(mMaster, QSocketNotifier::Read, this);
  connect(mNotifier, &QSocketNotifier::activated, this, [this] { readMaster(); });
}

FakeBoard::~FakeBoard() {
  if (mStreamTimer) mStreamTimer->stop();
  if (mNotifier) mNotifier->setEnabled(false);
  if (mMaster >= 0) ::close(mMaster);
  if (mSlaveKeep >= 0) ::close(mSlaveKeep);
}

void FakeBoard::send(const QByteArray& bytes) {
  if (mMaster < 0) return;
  qsizetype done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(mMaster, bytes.constData() + done, size_t(bytes.size() - done));
    if (n > 0) {
      done += n;
    } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
      return;
    } else {
      spin(1);  // the pty buffer is full until the other side reads
    }
  }
}

QByteArray FakeBoard::takeReceived() {
  QByteArray all = mReceived;
  mReceived.clear();
  // The offsets point into mReceived, so they restart with the emptied buffer; an old one would
  // skip the next bytes.
  for (Rule& r : mRules) r.from = 0;
  return all;
}

void FakeBoard::readMaster() {
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(mMaster, buffer, sizeof buffer);
    if (n <= 0) break;
    const QByteArray chunk(buffer, qsizetype(n));
    mReceived.append(chunk);
    mStamped.append(Stamped{mClock.elapsed(), chunk});
    if (mEcho) send(chunk);
    for (Rule& r : mRules) {
      // Searching the whole buffer finds a trigger split over two chunks: "OK" with its O at 9 and
      // K at 10 matches at 9, and the next search starts at 11.
      const qsizetype at = mReceived.indexOf(r.trigger, r.from);
      if (at >= 0) {
        r.from = at + r.trigger.size();
        send(r.reply);
      }
    }
    if (onReceive) onReceive(chunk);
    emit bytesReceived(chunk);
  }
}

bool FakeBoard::waitForReceived(const QByteArray& needle, int timeoutMs) {
  return waitUntil([&] { return mReceived.contains(needle); }, timeoutMs);
}

bool FakeBoard::waitForCount(int n, int timeoutMs) {
  return waitUntil([&] { return mReceived.size() >= n; }, timeoutMs);
}

void FakeBoard::answer(const QByteArray& trigger, const QByteArray& reply) {
  // Starting at the current end keeps bytes that came before the rule from setting it off.
  mRules.append(Rule{trigger, reply, mReceived.size()});
}

qint64 FakeBoard::arrivalOf(qsizetype n) const {
  qsizetype seen = 0;
  for (const Stamped& c : mStamped) {
    seen += c.bytes.size();
    // With chunks of 3 and 4 bytes, n = 2 falls in the first (3 > 2) and n = 3 in the second (7 >
    // 3). takeReceived() leaves mStamped alone, so n counts from the board's creation.
    if (seen > n) return c.ms;
  }
  return -1;
}

void FakeBoard::unplug() {
  if (mStreamTimer) mStreamTimer->stop();
  if (mNotifier) mNotifier->setEnabled(false);
  if (mMaster >= 0) ::close(mMaster);
  mMaster = -1;
  // The slave side kept for reopening goes too, so the port under test sees the line hang up.
  if (mSlaveKeep >= 0) ::close(mSlaveKeep);
  mSlaveKeep = -1;
}

void FakeBoard::stream(const QByteArray& data, double bytesPerSecond, int tickMs) {
  mStreamData = data;
  mStreamPos = 0;
  mStreamRate = bytesPerSecond;
  mStreamStart = mClock.elapsed();
  if (!mStreamTimer) {
    mStreamTimer = new QTimer(this);
    mStreamTimer->setTimerType(Qt::PreciseTimer);
    connect(mStreamTimer, &QTimer::timeout, this, [this] { streamTick(); });
  }
  mStreamTimer->start(tickMs);
  streamTick();
}

void FakeBoard::streamTick() {
  // Bytes due by now at the line rate; a late tick catches up, as a UART's buffer would.
  const double due = double(mClock.elapsed() - mStreamStart) * mStreamRate / 1000.0;
  // The added 1 sends the first byte at time zero. At 11520 bytes per second, 5 ms gives 57.6 due,
  // so 58 bytes are out by then; the minimum stops at the data's end. Empty data finishes in the
  // first tick, inside stream() itself.
  const qsizetype until = std::min(mStreamData.size(), qsizetype(std::floor(due)) + 1);
  if (until > mStreamPos) {
    send(mStreamData.mid(mStreamPos, until - mStreamPos));
    mStreamPos = until;
  }
  if (mStreamPos >= mStreamData.size()) {
    mStreamTimer->stop();
    emit streamFinished();
  }
}

FakeBoard::Line FakeBoard::line() const {
  return mMaster >= 0 ? fakeBoardLineOf(mMaster) : Line{};
}

}  // namespace kwtest
