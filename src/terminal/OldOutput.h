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
  // A received text split at the board's break.
  struct Parts {
    QByteArray old;    // printed before the board took the break, in front of heard
    QByteArray heard;  // printed after it
    // The board's report of the break came after the next command had gone out: what was heard
    // since that command was its old program's after all (old holds this text's share of it).
    bool takenBack = false;
  };

  // A break went to the board: what it prints from here on is its old program's, until it
  // reports the end of that program or a line end is sent after the break.
  void breakSent();
  // Bytes sent to the board after the break. A line end among them is the end of a command
  // the board reads after the break (a RUN, a program line, the user's Return): what the board
  // prints from here on is taken as its answer, save the rest of an old line it had begun. The
  // board's next word settles it: the report of the break shows that old lines came until it;
  // its prompt or another error report (the new program's end, or an old program that ended
  // before the break, which then prints nothing) shows none more will.
  void sentAfter(const QByteArray& bytes);
  // A received text (line ends LF).
  Parts split(const QByteArray& text);
  // Old lines may still come, all taken for old.
  bool waiting() const { return mStage == Stage::Old; }
  // Nothing more is taken for old.
  void clear();

  enum class Word { None, End, Break };
  // Whether a received line (no line end) is the board's word that its program or command has
  // ended: its prompt "OK" or an error report as the monitor reads one (End), or the break's
  // report ("Break", "Break in 20"), which follows whatever the program had left on its line
  // (INPUT's "?").
  static Word boardWord(QByteArray line);

private:
  enum class Stage {
    Settled,  // all is heard
    Old,      // all is old, until the board's word or a sent line end
    Guessed,  // a line end went out before the board's word: heard, until a break report
  };
  Stage mStage = Stage::Settled;
  bool mSkipLine = false;  // heard again in the middle of an old line: its rest is old too
  QByteArray mLine;        // the line received so far, its last kLineKeep bytes
  static constexpr qsizetype kLineKeep = 64;  // more than any report of the board
};

}  // namespace kw
