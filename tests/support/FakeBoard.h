// A fake board on a pseudo-terminal pair. The code under test opens portName() with
// QSerialPort like a real device; the test scripts what the board answers and reads what it
// received. Driven by the Qt event loop, so it lives in the test's thread.
#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class QSocketNotifier;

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

signals:
  void bytesReceived(const QByteArray& chunk);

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
};

}  // namespace kwtest
