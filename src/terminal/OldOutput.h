// What a board printed before it took a break, told apart from what it prints after: the old
// program's lines may still be on their way when the break has gone, and must start nothing.
// Decided by what the board said, never by a pause, a count of lines or a line's words alone:
// - After a break, every line is old until the board's word that it stopped: its break report,
//   the stopped command's own end (its prompt, or an error report of a program), or, when none
//   comes, the sender's word that its bound passed with the board silent (noWord: it was idle).
//   The senders type nothing after a break before one of these, so what follows is the next
//   command's.
// - A line counts as a report only in the form the board prints one: the message alone on its
//   line (a direct command's), or the message, " in N" and then the stored line N listed (a
//   program's, which may follow what the program left unfinished on its line). After a break
//   only the break's own report counts alone on its line: a direct command's other reports
//   read like any program's words, and when one was the board's, the bound ends the wait.
// - A line "OK" is the board's prompt only while the board prints nothing more unasked: output
//   after it with nothing sent is a command typed on the board's own keyboard, or the "OK" was
//   its program's. One that prints calls of the add-on there is read as a program, whose "OK"
//   lines are no prompt until the next command goes out or it is answered in its INPUT.
// - In the quiet mode (switched on by a command sent to the board) no word comes: the old lines
//   end only with the sender's bound.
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

  // Bytes the board's keyboard took (after the break, when they held one). answer: the add-on's
  // answer to a program that asked for it, which starts no command. True when a command went
  // out: a line end after a line that runs (not a program line, a remark or nothing).
  bool sent(const QByteArray& bytes, bool answer = false);
  // A break went to the board: all is old until its word (or noWord).
  void breakSent();
  // The sender's bound after the break passed with the board silent and without its word: the
  // board was idle (at its prompt, or in the quiet mode), and what it prints from now is heard.
  void noWord();
  // A received text (line ends LF).
  Parts split(const QByteArray& text);
  // Old lines may still come, all taken for old.
  bool waiting() const { return mStage != Stage::Settled; }
  // Nothing more is taken for old (what the board is doing stays as it was read).
  void clear();

  // The board's output ends with its word that a command ended and nothing since: what is typed
  // now may land at its prompt, unless it prints more first.
  bool mayBeAtPrompt() const { return mBoard == Board::Ended; }
  // The last command line that went out (its words, no line end).
  const QByteArray& lastCommand() const { return mLastCommand; }
  // Counts the times the board printed more after what looked like its last word, unasked: that
  // word was its program's, and the program still runs.
  quint64 wentOn() const { return mWentOn; }
  // A command sent to the board switched its quiet mode on (no prompt, no reports).
  bool quiet() const { return mQuiet; }

  enum class Word { None, Prompt, Report, Break };
  // Whether a received line (no line end) reads as the board's word that its command ended: its
  // prompt "OK", or a report ("Break", "Syntax error" alone on the line; "Break in 20", also
  // after whatever the program had left on its line, such as INPUT's "?"). A report naming a
  // line is the board's only when that line's listing follows (reportedLine).
  static Word boardWord(QByteArray line);
  // The line number a report names (" in 20"), with its blank: the board lists that line next.
  static QByteArray reportedLine(QByteArray line);

private:
  enum class Stage {
    Settled,  // all is heard
    Old,      // all is old, until the old command's word or noWord
  };
  enum class Board { Ended, Running };
  // A line of the board's output begins (its first byte, or its line end when empty).
  void lineBegins();
  // A line of the board's output is complete; true when it is old.
  bool lineEnds(const QByteArray& line);
  // The board's word (None: the sender's bound) ends the old lines: it is at its prompt.
  void settle(Word word);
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
  bool mQuiet = false;
  bool mSkipLine = false;    // heard again in the middle of an old line: its rest is old too
  bool mLineBegun = false;   // bytes of the current line were read
  bool mLineChecked = false; // the current line's start was checked against the last word
  QByteArray mListing;       // "20 ": the report's listing line, expected next
  bool mListingOld = false;  // that listing belongs to the old program's report
  Word mListedWord = Word::None;  // after a break: the report whose listing would make it the word
  QByteArray mLine;          // the line received so far: its first and its last bytes
  QByteArray mSentLine;      // the command line being typed
  QByteArray mLastCommand;
  quint64 mWentOn = 0;
  static constexpr qsizetype kLineKeep = 64;  // more than any report of the board
};

}  // namespace kw
