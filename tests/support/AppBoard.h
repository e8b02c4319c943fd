// A board on a pseudo-terminal played by the real Orvane_App: what the desktop writes to the
// port goes to the app's keyboard, what the app prints comes back on the line. The app keeps
// its program in memory, so its LIST tells what a send left in the board.
#pragma once

#include "support/FakeBoard.h"

#include <QByteArray>
#include <QObject>
#include <QProcess>

#include <functional>

namespace kwtest {

class AppBoard : public QObject {
  Q_OBJECT
public:
  // Starts the app of the build with its slot files in the test's HOME; started() tells.
  AppBoard();
  ~AppBoard() override;

  bool started() const { return mStarted; }
  // The port to open.
  QString portName() const { return mLine.portName(); }
  // What the desktop wrote to the port so far, and taking it.
  QByteArray wire() const { return mLine.received(); }
  QByteArray takeWire() { return mLine.takeReceived(); }
  // What the app printed so far.
  QByteArray printed() const { return mPrinted; }
  // Types text on the app's keyboard behind the desktop's back, waiting for nothing.
  void typeDirect(const QByteArray& text);
  // While on, what the app prints is kept back from the line (a board slow to answer); switched
  // off, it goes.
  void holdOutput(bool on);
  // While set, what the app prints goes here instead of onto the line (a test that delivers it
  // late, in pieces, with toLine).
  std::function<void(const QByteArray&)> divert;
  // Bytes onto the line, behind what is queued for it.
  void toLine(const QByteArray& out);
  // While set, what the desktop writes to the port goes here instead of to the app's keyboard (a
  // test that hands it over late, with toKeyboard).
  std::function<void(const QByteArray&)> keysIn;
  // Bytes onto the app's keyboard in one write.
  void toKeyboard(const QByteArray& keys);

  // Types text on the app's keyboard behind the desktop's back (LIST, NEW) and returns what the
  // app printed from then until it fell quiet after an "OK" prompt; a null array when no prompt
  // came in time.
  QByteArray command(const QByteArray& line, int timeoutMs = 5000);
  // The program in the app's memory as its LIST prints it: its numbered lines.
  QByteArray list();
  // Waits until the app printed needle after what it had printed at from.
  bool waitForPrinted(const QByteArray& needle, qsizetype from = 0, int timeoutMs = 5000);

private:
  // Runs the event loop until the app has printed nothing for 200 ms.
  void waitQuiet();
  FakeBoard mLine;
  QProcess mApp;
  QByteArray mPrinted;
  QByteArray mHeld;
  QByteArray mToLine;     // printed, waiting for the line to take it
  bool mSending = false;  // the line is being written (its event loop runs)
  bool mHold = false;
  bool mStarted = false;
};

}  // namespace kwtest
