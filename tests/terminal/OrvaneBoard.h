// A board on a pseudo-terminal whose interpreter is the real Orvane_App: what the terminal
// writes on the port is the app's keyboard, and what the app prints comes back on the line. Its
// program is judged by its own LIST, typed straight to the app, not through the terminal.
#pragma once

#include "support/FakeBoard.h"

#include <QByteArray>
#include <QObject>
#include <QProcess>
#include <QTemporaryDir>

namespace termtest {

class OrvaneBoard : public QObject {
public:
  // Plays the board on line (not owned; it must outlive this board).
  explicit OrvaneBoard(kwtest::FakeBoard& line);
  ~OrvaneBoard() override;

  // True once the app printed its first "OK".
  bool ready();
  // Types text on the board's keyboard, past the terminal (setting up a program, say).
  void typeDirect(const QByteArray& text);
  // Everything the app printed so far.
  QByteArray printed() const { return mPrinted; }
  // Waits until the app printed needle after what it had printed at from.
  bool waitForPrinted(const QByteArray& needle, qsizetype from = 0, int timeoutMs = 5000);
  // While on, what the app prints is kept back from the line (a board slow to answer); switched
  // off, it goes.
  void holdOutput(bool on);
  // The lines of the board's program as its LIST prints them (empty on no answer).
  QByteArray list();

private:
  kwtest::FakeBoard& mLine;
  QTemporaryDir mHome;
  QProcess mApp;
  QByteArray mPrinted;
  bool mHold = false;
  QByteArray mHeld;
};

}  // namespace termtest
