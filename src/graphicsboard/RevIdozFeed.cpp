#include "graphicsboard/RevIdozFeed.h"

#include "platform/SequenceRunner.h"

#include <QElapsedTimer>
#include <QPointer>

#include <utility>

RevIdozFeed::RevIdozFeed(QObject* parent) : QObject(parent) {
  mTimer.setSingleShot(true);
  mTimer.setInterval(2);
  mTimer.setTimerType(Qt::PreciseTimer);
  connect(&mTimer, &QTimer::timeout, this, &RevIdozFeed::DoRevIdozData);
}

namespace {

bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

// Whether bytes may start a line: no, yes, or not known until more data comes.
enum class Fits { No, Yes, Maybe };

// Whether bytes start a command line: a line end or a packet mark, or the word a text command
// starts with (the words RevIdozForms reads), letters in any case.
Fits startsLine(const QByteArray& bytes) {
  if (bytes.isEmpty()) return Fits::Maybe;
  if (isLineEnd(bytes[0]) || quint8(bytes[0]) == 0x80) return Fits::Yes;
  struct Word {
    QByteArray text;
    QByteArray next;  // the bytes that may follow it
  };
  static const Word kWords[] = {{"PC", " \r\n"}, {"REVIDOZ", " \r\n"}, {"CHR$(#80", ",\r\n"}, {"CHR$(128", ",\r\n"}};
  Fits fits = Fits::No;
  for (const Word& w : kWords) {
    const qsizetype n = std::min(w.text.size(), bytes.size());
    if (bytes.left(n).compare(w.text.left(n), Qt::CaseInsensitive) != 0) continue;
    if (bytes.size() <= w.text.size()) fits = Fits::Maybe;
    else if (w.next.contains(bytes[w.text.size()])) return Fits::Yes;
  }
  return fits;
}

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

void RevIdozFeed::startWait() {
  const quint64 round = ++mWaitRound;
  mWaiting = true;
  QPointer<RevIdozFeed> self(this);
  kw::sequenceRunner().clock().callAfter(kPacketWaitMs, [self, round] {
    if (!self || !self->mWaiting || self->mWaitRound != round) return;
    self->mWaiting = false;
    self->waitOver();
  });
}

void RevIdozFeed::stopWait() {
  mWaiting = false;
  ++mWaitRound;
}

// Once a wait is over nothing more belongs to what is there.
void RevIdozFeed::waitOver() {
  QByteArray held = std::exchange(mTail, {});
  if (mGivenUp.isEmpty()) {
    // A packet given up: it is cut at its line ends and whatever is left after the last one
    // stands alone too, so the next block starts afresh. Its rest may still come.
    mGivenUp = held;
    cut(std::move(held), true);
    enqueue(std::exchange(mTail, {}));
  } else {
    // What followed a given-up packet did not tell in time whether it was its rest: the rest is
    // awaited no longer, and the data is read as lines. Bytes that can start no command (the
    // rest that never came whole) go alone up to their first line end.
    mGivenUp.clear();
    qsizetype from = 0;
    while (from < held.size() && isLineEnd(held[from])) ++from;
    if (startsLine(held.mid(from)) == Fits::No) {
      qsizetype end = from;
      while (end < held.size() && !isLineEnd(held[end])) ++end;
      enqueue(held.mid(from, end - from));
      held.remove(0, end);
    }
    cut(std::move(held), false);
  }
  DoRevIdozData();
}

void RevIdozFeed::SetRevIdozData(const QByteArray& raw) {
  mTimer.stop();
  stopWait();
  QByteArray buf = std::exchange(mTail, {}) + raw;
  const qsizetype from = mGivenUp.isEmpty() ? 0 : lateRest(buf);
  if (from < 0) {
    mTail = std::move(buf);  // not known yet: the next block tells, or the wait's end
    startWait();
  } else if (from < buf.size()) {
    cut(from == 0 ? std::move(buf) : buf.mid(from), false);
  }
  DoRevIdozData();
}

// After a give-up the rest of that packet may still come, or never, and the bytes do not say
// where it ends. Data that may start a command line is new, whatever it would make of the
// packet. Other data is its rest only if the two make the packet and the data after the rest
// starts a line, or nothing follows it yet; otherwise it is new. Until the data tells, it waits.
// Where the new data starts (after the rest, which is queued with the head as the whole
// packet), or -1 while it is not known.
qsizetype RevIdozFeed::lateRest(const QByteArray& buf) {
  qsizetype fresh = 0;
  while (fresh < buf.size() && isLineEnd(buf[fresh])) ++fresh;
  const Fits asNew = startsLine(buf.mid(fresh));
  const QByteArray joined = mGivenUp + buf;
  int length = 0;
  const Packet packet = asNew == Fits::Yes ? Packet::NotPacket : packetAt(joined, 0, &length);
  Fits rest = Fits::No;
  qsizetype after = 0;  // in buf
  if (packet == Packet::Unfinished) {
    rest = Fits::Maybe;
  } else if (packet == Packet::Whole) {
    after = length - mGivenUp.size();
    rest = startsLine(buf.mid(after));
    if (rest == Fits::Maybe && asNew == Fits::No) rest = Fits::Yes;
  }
  if (rest == Fits::Maybe && buf.size() <= kTailLimit) return -1;
  if (rest != Fits::Yes) {
    mGivenUp.clear();
    return 0;
  }
  enqueue(joined.left(length));
  mGivenUp.clear();
  mSkipLF = false;  // a CR the head ended with was the packet's own byte
  return pastLineEnd(buf, after);
}

qsizetype RevIdozFeed::pastLineEnd(const QByteArray& buf, qsizetype i) {
  const qsizetype n = buf.size();
  if (i < n && buf[i] == '\n') return i + 1;
  if (i < n && buf[i] == '\r') {
    ++i;
    if (i < n && buf[i] == '\n') ++i;
    else if (i == n) mSkipLF = true;
  }
  return i;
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
      int length = 0;
      const Packet packet = packetAt(buf, i, &length);
      if (packet == Packet::Unfinished && !packetsComplete) {
        startWait();
        break;
      }
      if (packet == Packet::Whole) {
        enqueue(buf.mid(i, length));
        i += length;
        i = pastLineEnd(buf, i);
        continue;
      }
    }
    qsizetype end = i;
    while (end < n && !isLineEnd(buf[end])) ++end;
    if (end == n) break;  // no line end yet
    enqueue(buf.mid(i, end - i));
    i = end;
    i = pastLineEnd(buf, i);
  }
  mTail = buf.mid(i);
  if (mTail.size() > kTailLimit) {
    enqueue(std::move(mTail));
    mTail.clear();
    stopWait();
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
  mGivenUp.clear();
  mTimer.stop();
  stopWait();
}
