// A fake board on a pseudo-terminal pair. The code under test opens portName() with
// QSerialPort like a real device; the test scripts what the board answers and reads what it
// received. Driven by the Qt event loop, so it lives in the test's thread.
#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class QSocketNotifier;
class QTimer;

namespace kwtest {

class FakeBoard : public QObject {
  Q_OBJECT
public:
  FakeBoard();
  ~FakeBoard() override;

  bool isOpen() const { return mMaster >= 0; }
  // The device path to open (the pty's slave side), e.g. /dev/pts/7.
  QString portName() const { return mSlaveName; }

  // The board sends bytes to the desktop.
  void send(const QByteArray& bytes);

  // Everything received from the desktop so far, and taking it.
  QByteArray received() const { return mReceived; }
  QByteArray takeReceived();

  // Waits (running the event loop) until what was received contains needle.
  bool waitForReceived(const QByteArray& needle, int timeoutMs = 5000);
  // Waits until at least n bytes were received.
  bool waitForCount(int n, int timeoutMs = 5000);

  // Scripted answers: whenever the received bytes (since the last match of this rule) contain
  // trigger, the board sends reply. Rules are checked in the order they were added.
  void answer(const QByteArray& trigger, const QByteArray& reply);
  // Board echo: every received byte is sent back, as the board's line editor does.
  void setEcho(bool on) { mEcho = on; }
  // Called with each chunk as it arrives.
  std::function<void(const QByteArray&)> onReceive;

  // Each chunk received, with the milliseconds since the board was made when it was read.
  struct Stamped {
    qint64 ms;
    QByteArray bytes;
  };
  QList<Stamped> stamped() const { return mStamped; }
  // Milliseconds since the board was made (the clock of stamped()).
  qint64 elapsedMs() const { return mClock.elapsed(); }
  // The moment (ms) at which the n-th received byte (0-based) arrived; -1 when not yet.
  qint64 arrivalOf(qsizetype n) const;

  // Pulls the cable: the pty's master side closes, so the port under test fails.
  void unplug();

  // Sends data at bytesPerSecond, a slice every tickMs from the event loop, as a board's line
  // would; streamDone() turns true (and streamFinished is emitted) after the last byte.
  void stream(const QByteArray& data, double bytesPerSecond, int tickMs = 5);
  bool streamDone() const { return mStreamPos >= mStreamData.size(); }

  // The line settings the port under test set (a pty keeps 8 data bits and no parity, so only
  // speed and stop bits tell what was asked).
  struct Line {
    quint32 speed = 0;
    bool twoStopBits = false;
  };
  Line line() const;

signals:
  void bytesReceived(const QByteArray& chunk);
  void streamFinished();

private:
  void readMaster();

  int mMaster = -1;
  int mSlaveKeep = -1;  // keeps the slave side alive while the port under test is closed
  QString mSlaveName;
  QSocketNotifier* mNotifier = nullptr;
  QByteArray mReceived;
  bool mEcho = false;
  struct Rule {
    QByteArray trigger;
    QByteArray reply;
    qsizetype from = 0;  // search start in mReceived
  };
  QList<Rule> mRules;
  QElapsedTimer mClock;
  QList<Stamped> mStamped;
  QTimer* mStreamTimer = nullptr;
  QByteArray mStreamData;
  qsizetype mStreamPos = 0;
  double mStreamRate = 0;
  qint64 mStreamStart = 0;
  void streamTick();
};

// Line settings of a pty given by its master descriptor (in FakeBoardLine.cpp: the kernel's
// termios2 cannot share a file with the C library's termios).
FakeBoard::Line fakeBoardLineOf(int masterFd);

}  // namespace kwtest
