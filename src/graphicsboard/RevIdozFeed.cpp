#include "graphicsboard/RevIdozFeed.h"

#include <QElapsedTimer>

#include <utility>

RevIdozFeed::RevIdozFeed(QObject* parent) : QObject(parent) {
  mTimer.setSingleShot(true);
  mTimer.setInterval(2);
  mTimer.setTimerType(Qt::PreciseTimer);
  connect(&mTimer, &QTimer::timeout, this, &RevIdozFeed::DoRevIdozData);
  mPacketWait.setSingleShot(true);
  mPacketWait.setInterval(kPacketWaitMs);
  // Once the wait is over nothing more belongs to what is there: it is cut at its line ends and
  // whatever is left after the last one stands alone too, so the next block starts afresh.
  connect(&mPacketWait, &QTimer::timeout, this, [this] {
    cut(std::exchange(mTail, {}), true);
    enqueue(std::exchange(mTail, {}));
    mLate = true;
    DoRevIdozData();
  });
}

namespace {

bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

// What the bytes at i hold when they start with the packet mark.
enum class Packet { Whole, NotPacket, Unfinished };

// A packet is judged by its command's form: the code after the length byte must be a command's
// and the length the one that command's packet has. Text that merely starts with board code
// 0x80, or a length byte no command has, is text.
Packet packetAt(const QByteArray& buf, qsizetype i, int* length) {
  const qsizetype n = buf.size();
  if (i + 2 >= n) return Packet::Unfinished;
  *length = quint8(buf[i + 1]);
  if (!revidozforms::isPacketForm(quint8(buf[i + 2]), *length)) return Packet::NotPacket;
  return i + *length > n ? Packet::Unfinished : Packet::Whole;
}

}  // namespace

void RevIdozFeed::enqueue(QByteArray piece) {
  if (piece.size() <= 2) return;
  if (mQueue.size() >= kQueueLimit) mQueue.pop_front();
  mQueue.push_back(std::move(piece));
  mPeak = std::max(mPeak, mQueue.size());
}

void RevIdozFeed::SetRevIdozData(const QByteArray& raw) {
  mTimer.stop();
  mPacketWait.stop();
  cut(std::exchange(mTail, {}) + raw, false);
  // After a give-up the rest of that packet may still come, and nothing says where it ends: an
  // unfinished piece then is given up the same way, so it never joins the next line. Data that
  // ends at a line end is back in step.
  if (mTail.isEmpty()) mLate = false;
  else if (mLate) mPacketWait.start();
  DoRevIdozData();
}

// Cuts buf into queued pieces and keeps the unfinished rest in mTail. packetsComplete: no more
// data is coming for a packet that is still short, so it is cut as text.
void RevIdozFeed::cut(QByteArray buf, bool packetsComplete) {
  qsizetype i = 0;
  const qsizetype n = buf.size();
  if (mSkipLF && n > 0 && buf[0] == '\n') i = 1;
  mSkipLF = false;
  // The line end after a packet belongs to it; CR LF is one, even split between blocks.
  const auto skipLineEnd = [&] {
    if (i < n && buf[i] == '\n') {
      ++i;
    } else if (i < n && buf[i] == '\r') {
      ++i;
      if (i < n && buf[i] == '\n') ++i;
      else if (i == n) mSkipLF = true;
    }
  };
  while (i < n) {
    if (quint8(buf[i]) == 0x80) {
      int length = 0;
      const Packet packet = packetAt(buf, i, &length);
      if (packet == Packet::Unfinished && !packetsComplete) {
        mPacketWait.start();
        break;
      }
      if (packet == Packet::Whole) {
        enqueue(buf.mid(i, length));
        i += length;
        skipLineEnd();
        continue;
      }
    }
    qsizetype end = i;
    while (end < n && !isLineEnd(buf[end])) ++end;
    if (end == n) break;  // no line end yet
    enqueue(buf.mid(i, end - i));
    i = end;
    skipLineEnd();
  }
  mTail = buf.mid(i);
  if (mTail.size() > kTailLimit) {
    enqueue(std::move(mTail));
    mTail.clear();
    mPacketWait.stop();
  }
}

void RevIdozFeed::DoRevIdozData() {
  if (mQueue.empty()) return;
  QElapsedTimer clock;
  clock.start();
  while (!mQueue.empty()) {
    const QByteArray line = std::move(mQueue.front());
    mQueue.pop_front();
    if (execute) execute(line);  // a line lacking an argument is only a status: the feed goes on
    if (clock.elapsed() >= kSliceMs) break;
  }
  if (!mQueue.empty()) mTimer.start();
}

void RevIdozFeed::clear() {
  mQueue.clear();
  mTail.clear();
  mSkipLF = false;
  mLate = false;
  mTimer.stop();
  mPacketWait.stop();
}
