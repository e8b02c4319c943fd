// What a board printed before it took a break, told apart from what it prints after: the old
// program's lines may still be on their way when the break has gone, and must start nothing.
// Decided by the order of the wire alone, never by a pause: the board's own word that its
// program ended comes after the last old line, and the board answers nothing sent after the
// break before it has taken the break. Plain C++ on received text whose line ends are LF.
#pragma once

#include <QByteArray>

namespace kw {

class OldOutput {
public:
  // A break went to the board: what it prints from here on is its old program's, until it
  // reports the end of that program or a line end is sent after the break.
  void breakSent();
  // Bytes sent to the board after the break. A line end among them is the end of a command
  // the board reads after the break (a RUN, a program line, the user's Return): what the board
  // prints from here on answers what was sent, save the rest of an old line it had begun.
  void sentAfter(const QByteArray& bytes);
  // A received text (line ends LF): the part the board printed after it took the break; the old
  // part, which goes before it, in *old.
  QByteArray split(const QByteArray& text, QByteArray* old = nullptr);
  // Old lines may still come.
  bool waiting() const { return mWaiting; }
  // Nothing more is taken for old.
  void clear();

  // Whether a received line (no line end) is the board's word that its program or command has
  // ended: its prompt "OK", or an error report as the monitor reads one, the break's among them
  // ("Break", "Break in 20"), which follows whatever the program had left on its line (INPUT's
  // "?").
  static bool endsProgram(QByteArray line);

private:
  bool mWaiting = false;
  bool mSkipLine = false;  // heard again in the middle of an old line: its rest is old too
  QByteArray mLine;        // the old line received so far, its last kLineKeep bytes
  static constexpr qsizetype kLineKeep = 64;  // more than any report of the board
};

}  // namespace kw
