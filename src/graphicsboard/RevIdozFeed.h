// The monitor's feed: the bytes the terminal receives while the RevIdoz monitor is open, cut
// into command lines and carried out on the monitor's canvas, oldest first.
//
// Cutting works on the raw bytes, before any line-end conversion. A piece that starts with the
// packet mark 0x80 is a packet when its code and length byte are a command's packet form (see
// revidozforms::isPacketForm): it is the next length bytes whatever they hold (a packet may
// carry 0x0A or 0x0D), and a line end right after it belongs to it. Any other piece, a length
// byte no command has included, is text and runs to CR, LF or CR LF. A packet the data stops
// short of waits for the rest, up to kPacketWaitMs after the last block; then it is given up:
// what is there is cut at its line ends and the rest after the last one goes as a piece of its
// own, never joined to a later block.
//
// After a give-up the bytes are read as lines again. The late rest of the packet may still come,
// or never, and its bytes do not say where it ends; one rule tells it from new data. Data that
// may start a command line (a packet mark, or a text command's word) is new: a line is never
// taken into the packet. Only data that can start no command line is the rest, and the packet
// is queued whole, when the two make the packet and what follows starts a line (or nothing
// follows yet). Data that does not tell yet waits, up to kPacketWaitMs after the last block as a
// packet does; then it is read as lines, and what of it can start no command goes alone up to
// its first line end, so a late rest is never glued to a line and a line never waits on one. An
// unfinished text piece waits for the next block, up to kTailLimit bytes: a longer one is no
// command and goes as it is rather than grow. Pieces of 2 bytes or fewer are dropped. The waits
// run on the send runner's clock (kw::sequenceRunner), which tests move by hand.
//
// Draining runs lines until the queue is empty or 4 ms have passed, then re-arms a 2 ms one-shot
// timer, so a board streaming at line rate never builds a growing backlog.
#pragma once

#include "graphicsboard/RevIdozForms.h"

#include <QByteArray>
#include <QObject>
#include <QTimer>
#include <QtGlobal>

#include <deque>
#include <functional>

class RevIdozFeed : public QObject {
  Q_OBJECT
public:
  explicit RevIdozFeed(QObject* parent = nullptr);

  static constexpr std::size_t kQueueLimit = 100000;
  static constexpr qsizetype kTailLimit = 4096;  // an unfinished piece waits up to this long
  static constexpr int kSliceMs = 4;
  static constexpr int kPacketWaitMs = 200;  // a serial line delivers a whole packet well within this

  // Carries out one line (the monitor's canvas, created on demand).
  std::function<revidozforms::Status(const QByteArray&)> execute;

  // SetRevIdozData: one received block, raw.
  void SetRevIdozData(const QByteArray& raw);
  // DoRevIdozData: runs queued lines for up to 4 ms, then re-arms the timer.
  void DoRevIdozData();
  // ESC and Reset: drops the queue and the unfinished piece, stops the timer.
  void clear();

  const std::deque<QByteArray>& mPCData() const { return mQueue; }
  QTimer& PanMonTimer() { return mTimer; }
  // Whether a piece waits to be given up: a packet short of its length, or data after a given-up
  // packet that does not yet tell whether it is the packet's rest.
  bool waiting() const { return mWaiting; }
  std::size_t peakQueue() const { return mPeak; }

private:
  void enqueue(QByteArray piece);
  // The wait of kPacketWaitMs on the send runner's clock; a new start or a stop drops the last.
  void startWait();
  void stopWait();
  void waitOver();
  void cut(QByteArray buf, bool packetsComplete);
  qsizetype lateRest(const QByteArray& buf);
  // Past the line end at i, if one is there: the line end after a packet belongs to it, and CR
  // LF is one even when split between blocks.
  qsizetype pastLineEnd(const QByteArray& buf, qsizetype i);

  std::deque<QByteArray> mQueue;
  QByteArray mTail;  // an unfinished piece
  bool mSkipLF = false;  // a CR ended the last block: an LF at the start of the next belongs to it
  QByteArray mGivenUp;   // the head of a packet given up whose rest has not been told from new data
  QTimer mTimer;
  bool mWaiting = false;  // mTail waits: a packet the data stopped short of, or data after mGivenUp
  quint64 mWaitRound = 0;  // the wait that counts; an earlier one that runs out does nothing
  std::size_t mPeak = 0;
};
