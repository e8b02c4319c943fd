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
  connect(&mPacketWait, &QTimer::timeout, this, [this] {
    cut(std::exchange(mTail, {}), true);
    DoRevIdozData();
  });
}

namespace {

bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

enum class Chain { Packets, NotPackets, Unfinished };

// Whether the piece at i is one or more packets with a line end after the last. The end of the
// data right after a packet is unfinished too: the line end may come with the next block.
Chain packetChain(const QByteArray& buf, qsizetype i, qsizetype* end) {
  const qsizetype n = buf.size();
  while (i < n && quint8(buf[i]) == 0x80) {
    if (i + 1 >= n) return Chain::Unfinished;
    const int length = quint8(buf[i + 1]);
    if (length < 3) return Chain::NotPackets;
    if (i + length >= n) return Chain::Unfinished;
    i += length;
  }
  if (i < n && isLineEnd(buf[i])) {
    *end = i;
    return Chain::Packets;
  }
  return Chain::NotPackets;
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
  DoRevIdozData();
}

// Cuts buf into queued pieces and keeps the unfinished rest in mTail. packetsComplete: no more
// data is coming for a packet that is still short, so it is cut as text.
void RevIdozFeed::cut(QByteArray buf, bool packetsComplete) {
  qsizetype i = 0;
  const qsizetype n = buf.size();
  if (mSkipLF && n > 0 && buf[0] == '\n') i = 1;
  mSkipLF = false;
  while (i < n) {
    if (quint8(buf[i]) == 0x80) {
      qsizetype end = 0;
      const Chain chain = packetChain(buf, i, &end);
      if (chain == Chain::Unfinished && !packetsComplete) {
        mPacketWait.start();
        break;
      }
      if (chain == Chain::Packets) {
        while (i < end) {
          const int length = quint8(buf[i + 1]);
          enqueue(buf.mid(i, length));
          i += length;
        }
        continue;  // the line end after them ends an empty piece
      }
    }
    qsizetype end = i;
    while (end < n && !isLineEnd(buf[end])) ++end;
    if (end == n) break;  // no line end yet
    enqueue(buf.mid(i, end - i));
    if (buf[end] == '\r') {
      if (end + 1 < n && buf[end + 1] == '\n') ++end;
      else if (end + 1 == n) mSkipLF = true;
    }
    i = end + 1;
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
  mTimer.stop();
  mPacketWait.stop();
}
