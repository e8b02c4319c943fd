#include "graphicsboard/RevIdozFeed.h"

#include "platform/SequenceRunner.h"

#include <QByteArrayView>
#include <QElapsedTimer>
#include <QPointer>

#include <algorithm>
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

// Whether bytes start a command line: a line end, a packet mark with a command's packet form
// after it (a packet's own bytes often hold 0x80), or the word a text command starts with (the
// words RevIdozForms reads), letters in any case.
Fits startsLine(QByteArrayView bytes) {
  if (bytes.isEmpty()) return Fits::Maybe;
  if (isLineEnd(bytes[0])) return Fits::Yes;
  if (quint8(bytes[0]) == 0x80) {
    if (bytes.size() < 3) return Fits::Maybe;
    return revidozforms::isPacketForm(quint8(bytes[2]), quint8(bytes[1])) ? Fits::Yes : Fits::No;
  }
  struct Word {
    QByteArrayView text;
    QByteArrayView next;  // the bytes that may follow it
  };
  static const Word kWords[] = {{"PC", " \r\n"}, {"REVIDOZ", " \r\n"}, {"CHR$(#80", ",\r\n"}, {"CHR$(128", ",\r\n"}};
  Fits fits = Fits::No;
  for (const Word& w : kWords) {
    const qsizetype n = std::min(w.text.size(), bytes.size());
    if (bytes.first(n).compare(w.text.first(n), Qt::CaseInsensitive) != 0) continue;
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

// The bytes the packet that packet starts still lacks: 0 once it is whole or turns out to be no
// packet, -1 while its length and code are not both there.
qsizetype lacking(const QByteArray& packet) {
  int length = 0;
  if (packetAt(packet, 0, &length) != Packet::Unfinished) return 0;
  return packet.size() < 3 ? -1 : length - packet.size();
}

// Whether data that follows a given-up packet is new (Yes), the packet's late rest (No), or does
// not tell yet (Maybe). Line ends first are the rest while the packet lacks bytes, as a packet
// may hold them; after them, data that may start a command line is new, whatever it would make
// of the packet, and any other data is the rest.
Fits startsNew(QByteArray packet, QByteArrayView data) {
  qsizetype i = 0;
  while (i < data.size() && isLineEnd(data[i]) && lacking(packet) != 0) packet += data[i++];
  if (lacking(packet) == 0) return Fits::No;
  return startsLine(data.sliced(i));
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
    self->giveUp();
    self->DoRevIdozData();
  });
}

void RevIdozFeed::stopWait() {
  mWaiting = false;
  ++mWaitRound;
}

// The packet in mTail is given up: it is cut at its line ends and whatever is left after the
// last one stands alone too, so nothing that comes later is glued to it. Its rest may still
// come: the packet is kept to count the rest by.
void RevIdozFeed::giveUp() {
  QByteArray head = std::exchange(mTail, {});
  mGivenUp = head;
  cut(std::move(head), true);
  enqueue(std::exchange(mTail, {}));
}

void RevIdozFeed::SetRevIdozData(const QByteArray& raw) {
  mTimer.stop();
  QByteArray data = std::exchange(mUndecided, {}) + raw;
  if (mWaiting) {
    // Within the wait the data is the packet's rest up to its length, whatever it holds or looks
    // like: cut takes the packet whole and, while it still lacks bytes, waits again from here.
    stopWait();
  } else if (!mGivenUp.isEmpty()) {
    const qsizetype from = lateRest(data);
    if (from < 0) {
      DoRevIdozData();
      return;
    }
    data.remove(0, from);
  }
  cut(std::exchange(mTail, {}) + data, false);
  DoRevIdozData();
}

// The late rest of the given-up packet: it comes first if it comes at all, and the packet's
// length says where it ends, however many reads and pauses it takes. It is not joined to the
// packet (that was given up), so each piece of it, up to a line end or the packet's end, runs
// alone, and nothing after it is glued to it. Data that may start a command line, at the start
// of a read or after a line end, is new and ends the rest. Where the new data starts, or -1 when
// the whole of buf was the rest or does not tell yet (it is kept in mUndecided).
qsizetype RevIdozFeed::lateRest(const QByteArray& buf) {
  mSkipLF = false;  // a CR the packet's head ended with was its own byte
  const qsizetype n = buf.size();
  qsizetype i = 0;
  for (;;) {
    const Fits fits = startsNew(mGivenUp, QByteArrayView(buf).sliced(i));
    if (fits == Fits::Yes) {
      mGivenUp.clear();
      return i;
    }
    if (fits == Fits::Maybe) {
      mUndecided = buf.mid(i);
      return -1;
    }
    // The rest: its line ends, then a piece up to the next line end or the packet's end.
    while (i < n && isLineEnd(buf[i]) && lacking(mGivenUp) != 0) mGivenUp += buf[i++];
    const qsizetype from = i;
    while (i < n && !isLineEnd(buf[i]) && lacking(mGivenUp) != 0) mGivenUp += buf[i++];
    enqueue(buf.mid(from, i - from));
    if (lacking(mGivenUp) == 0) break;
    if (i == n) return -1;
  }
  mGivenUp.clear();
  return pastLineEnd(buf, i);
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
  mUndecided.clear();
  mGivenUp.clear();
  mTimer.stop();
  stopWait();
}
