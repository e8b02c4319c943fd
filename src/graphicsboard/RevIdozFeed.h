// The monitor's feed: the bytes the terminal receives while the RevIdoz monitor is open, cut
// into command lines and carried out on the monitor's canvas, oldest first.
//
// Cutting works on the raw bytes, before any line-end conversion. A piece that starts with the
// packet mark 0x80 is a packet when its code and length byte are a command's packet form (see
// revidozforms::isPacketForm): it is the next length bytes whatever they hold (a packet may
// carry 0x0A or 0x0D), and a line end right after it belongs to it. Any other piece, a length
// byte no command has included, is text and runs to CR, LF or CR LF. A packet the data stops
// short of waits for the rest, up to kPacketWaitMs after the last block; then what is there is
// cut at its line ends and the rest after the last one goes as a piece of its own, never joined
// to a later block. The late rest of a packet given up may still come after that, or never:
// the data that follows is taken as that rest (and the packet queued whole) only where the
// bytes after it start a line, or where the data could start no command line of its own; until
// that is known it waits. So a late rest is never glued to a line, and a line is never cut by
// one. An unfinished text piece waits for the next block, up to kTailLimit bytes: a longer one
// is no command and goes as it is rather than grow. Pieces of 2 bytes or fewer are dropped.
//
// Draining runs lines until the queue is empty or 4 ms have passed, then re-arms a 2 ms one-shot
// timer, so a board streaming at line rate never builds a growing backlog.
#pragma once

#include "graphicsboard/RevIdozForms.h"

#include <QByteArray>
#include <QObject>
#include <QTimer>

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
  // Runs while a piece waits to be given up (a packet short of its length, or the late rest of one).
  QTimer& PacketWaitTimer() { return mPacketWait; }
  std::size_t peakQueue() const { return mPeak; }

private:
  void enqueue(QByteArray piece);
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
  QTimer mPacketWait;  // a packet the data stopped short of: when it runs out, cut the tail as text
  std::size_t mPeak = 0;
};
