// What a board printed before it took a break, told apart from what it prints after: the old
// program's lines may still be on their way when the break has gone, and must start nothing.
// Decided by what went to the board and what it answered, never by a pause or by a line's words
// alone:
// - A board at its prompt (its last word, the prompt or an error report, read and nothing since)
//   takes the break as nothing: all it prints after it is the next command's.
// - A board that runs a command prints what that command had left, then its report of the break
//   (or the command's own end, had it ended first), and reads the next command only after that:
//   the keys that came before are dropped with the break. So its lines are old until that word,
//   however many commands went out meanwhile, and the next command's after it.
// - A line "OK" is the board's prompt only while the board prints nothing more unasked: output
//   after it with nothing sent is a command typed on the board's own keyboard, or the "OK" was
//   its program's. One that prints calls of the add-on there is read as a program, whose "OK"
//   lines are no prompt until the next command goes out or it is answered in its INPUT.
// - In the quiet mode (switched on by a command sent to the board) no word comes: the board's
//   lines are old until the next command's line end goes out.
// Plain C++ on received text whose line ends are LF.
#pragma once

#include <QByteArray>

namespace kw {

class OldOutput {
public:
  // A received text split at the end of the old program's output.
  struct Parts {
    QByteArray old;    // printed by the program the break stopped, in front of heard
    QByteArray heard;  // printed after it
  };

  // Bytes that went to the board's keyboard (after the break, when they held one). answer: the
  // add-on's answer to a program that asked for it, which starts no command. True when a command
  // went out: a line end after a line that runs (not a program line, a remark or nothing).
  bool sent(const QByteArray& bytes, bool answer = false);
  // A break went to the board.
  void breakSent();
  // A received text (line ends LF).
  Parts split(const QByteArray& text);
  // Old lines may still come, all taken for old.
  bool waiting() const { return mStage != Stage::Settled; }
  // Nothing more is taken for old (what the board is doing stays as it was read).
  void clear();

  // The board's output ends with its word that a command ended and nothing since: what is typed
  // now may land at its prompt, unless it prints more first.
  bool mayBeAtPrompt() const { return mBoard == Board::Ended; }
  // Counts the times the board printed more after what looked like its last word, unasked: that
  // word was its program's, and the program still runs.
  quint64 wentOn() const { return mWentOn; }
  // A command sent to the board switched its quiet mode on (no prompt, no reports).
  bool quiet() const { return mQuiet; }

  enum class Word { None, Prompt, Report, Break };
  // Whether a received line (no line end) reads as the board's word that its command ended: its
  // prompt "OK", an error report as the monitor reads one, or the break's report ("Break",
  // "Break in 20"); a report follows whatever the program had left on its line (INPUT's "?").
  static Word boardWord(QByteArray line);
  // The line number a report names (" in 20"), with its blank: the board lists that line next.
  static QByteArray reportedLine(QByteArray line);

private:
  enum class Stage {
    Settled,  // all is heard
    Old,      // all is old, until the old command's word
    Quiet,    // all is old, until a command's line end goes out (the quiet mode)
  };
  enum class Board { Ended, Running };
  // A line of the board's output begins (its first byte, or its line end when empty).
  void lineBegins();
  // A line of the board's output is complete; true when it is old.
  bool lineEnds(const QByteArray& line);
  // The board printed after its last word without a command: the word was its program's.
  void wentOnUnasked();
  // Notes the quiet mode a command line sets; true when it holds the OK statement.
  bool noteQuiet(const QByteArray& command);

  Stage mStage = Stage::Settled;
  Board mBoard = Board::Ended;  // connected, a board waits at its prompt
  Word mLastWord = Word::None;  // the word the board's output ends with, while Ended
  bool mPromptIsProgram = false;  // "OK" printed by the program since the last command
  bool mAfterPrompt = false;      // the board printed on after a prompt, with nothing sent
  bool mPromptEnds = true;        // the old command's prompt ends the old lines (taken at the break)
  int mCommandsSinceBreak = 0;
  // Commands that went out and the board has not ended yet as far as its output tells: each ends
  // with one word (the prompt or a report), and the board drops those waiting when it takes a
  // break. Output after a word while one waits is that command's.
  int mPending = 0;
  bool mQuiet = false;
  bool mSkipLine = false;    // heard again in the middle of an old line: its rest is old too
  bool mLineBegun = false;   // bytes of the current line were read
  bool mLineChecked = false; // the current line's start was checked against the last word
  QByteArray mListing;       // "20 ": the report's listing line, expected next
  bool mListingOld = false;  // that listing belongs to the old program's report
  QByteArray mLine;          // the line received so far: its first and its last bytes
  QByteArray mSentLine;      // the command line being typed
  quint64 mWentOn = 0;
  static constexpr qsizetype kLineKeep = 64;  // more than any report of the board
};

}  // namespace kw
