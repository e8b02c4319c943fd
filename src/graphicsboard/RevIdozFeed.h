// The monitor's feed: the bytes the terminal receives while the RevIdoz monitor is open, cut
// into command lines and carried out on the monitor's canvas, oldest first.
//
// Cutting works on the raw bytes, before any line-end conversion. A piece that starts with the
// packet mark 0x80 is a packet when its code and length byte are a command's packet form (see
// revidozforms::isPacketForm): it is the next length bytes whatever they hold (a packet may
// carry 0x0A or 0x0D), and a line end right after it belongs to it. Any other piece, a length
// byte no command has included, is text and runs to CR, LF or CR LF. An unfinished text piece
// waits for the next block, up to kTailLimit bytes: a longer one is no command and goes as it is
// rather than grow. Pieces of 2 bytes or fewer are dropped.
//
// A packet the data stops short of waits for its rest: a block that comes within kPacketWaitMs
// of the one before is the packet's up to its length, whatever its bytes are (a packet's own
// bytes may read as a packet mark, a line end or a command's word), and the wait starts again
// from each block. Only when no block comes for kPacketWaitMs is the packet given up: it is cut
// at its line ends and what is left after the last one goes alone. Its rest may still come
// late, in any number of reads and pauses: the packet's length says where that rest ends, so
// each piece of it runs alone and the data after it is read afresh, never glued to it; data
// that may start a command line (a packet mark or a text command's word) ends the late rest
// early. The wait runs on the send runner's clock (kw::sequenceRunner), which tests move by hand.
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
  // Whether a packet short of its length waits for its rest, to be given up when none comes.
  bool waiting() const { return mWaiting; }
  std::size_t peakQueue() const { return mPeak; }

private:
  void enqueue(QByteArray piece);
  // The wait of kPacketWaitMs on the send runner's clock; a new start or a stop drops the last.
  void startWait();
  void stopWait();
  // Gives up the packet in mTail; its late rest is still to be told from new data.
  void giveUp();
  void cut(QByteArray buf, bool packetsComplete);
  qsizetype lateRest(const QByteArray& buf);
  // Past the line end at i, if one is there: the line end after a packet belongs to it, and CR
  // LF is one even when split between blocks.
  qsizetype pastLineEnd(const QByteArray& buf, qsizetype i);

  std::deque<QByteArray> mQueue;
  QByteArray mTail;  // an unfinished piece: text, or a packet waiting for its rest
  bool mSkipLF = false;  // a CR ended the last block: an LF at the start of the next belongs to it
  QByteArray mGivenUp;     // a given-up packet and as much of its late rest as came, while it lacks bytes
  QByteArray mUndecided;   // data after a given-up packet that does not tell yet
  QTimer mTimer;
  bool mWaiting = false;  // mTail is a packet waiting for its rest
  quint64 mWaitRound = 0;  // the wait that counts; an earlier one that runs out does nothing
  std::size_t mPeak = 0;
};
