#include "graphicsboard/RevIdozFeed.h"

#include <QElapsedTimer>

RevIdozFeed::RevIdozFeed(QObject* parent) : QObject(parent) {
  mTimer.setSingleShot(true);
  mTimer.setInterval(2);
  mTimer.setTimerType(Qt::PreciseTimer);
  connect(&mTimer, &QTimer::timeout, this, &RevIdozFeed::DoRevIdozData);
}

void RevIdozFeed::enqueue(QByteArray piece) {
  if (piece.size() <= 2) return;
  if (mQueue.size() >= kQueueLimit) mQueue.pop_front();
  mQueue.push_back(std::move(piece));
  mPeak = std::max(mPeak, mQueue.size());
}

void RevIdozFeed::SetRevIdozData(const QByteArray& raw) {
  mTimer.stop();
  QByteArray buf = mTail + raw;
  mTail.clear();
  qsizetype i = 0;
  const qsizetype n = buf.size();
  if (mSkipLF && n > 0 && buf[0] == '\n' && mTail.isEmpty()) i = 1;
  mSkipLF = false;
  while (i < n) {
    if (quint8(buf[i]) == 0x80) {
      if (i + 1 >= n) break;  // the length byte is still to come
      const int length = quint8(buf[i + 1]);
      if (length >= 3) {
        if (i + length > n) break;  // the rest of the packet is still to come
        enqueue(buf.mid(i, length));
        i += length;
        continue;
      }
    }
    qsizetype end = i;
    while (end < n && buf[end] != '\r' && buf[end] != '\n') ++end;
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
  }
  DoRevIdozData();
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
}
