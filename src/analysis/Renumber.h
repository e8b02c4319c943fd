// Renumbering of BASIC program text and removal of its line numbers. Jump targets follow the
// lines they point at; labels become numbers and numbers labels. The text goes through the
// board character set and back, except that characters the set cannot hold (kanji, emoji) are
// kept exactly as written where they stood.
//
// A renumbering keeps what the program does on the board, or changes nothing and says why: line
// numbers are read as the board's line editor reads a typed line, text inside strings and
// comments is never rewritten, and a program whose renumbering the board would run differently
// (lines out of the board's order, a computed jump target, new numbers past 32767) is refused.
// A line of nothing but its number is no line to the board: a jump to it goes to no line before
// and after, and one that would remove a line above it of its number is refused.
#pragma once

#include <QString>

namespace RegModule {

enum class RenumStatus {
  Ok,
  Refused,     // a value out of range: the text comes back unchanged
  Unnumbered,  // an unnumbered line while renumbering from a later line: text unchanged
  Unsafe,      // the result would run differently on the board: text unchanged, message says why
};

struct RenumResult {
  QString text;  // Unicode, every line ended by a line feed; the input itself when refused
  RenumStatus status = RenumStatus::Ok;
  QString message;  // why it was refused, naming the line; empty when Ok or Refused
};

struct RenumOptions {
  bool labelMode = false;  // keep @labels as labels (and leave jumps to labels as written)
  qint64 step = 10;
  qint64 start = 10;
  qint64 fromLine = 1;  // lines numbered below it keep their numbers
  bool deleteLabels = false;
};

// The message shown for RenumStatus::Unnumbered.
QString unnumberedMessage();

// Renumbers text from options.start in options.step from line options.fromLine on; unnumbered
// lines get numbers, empty lines go, and jumps to numbers and labels follow. Outside label mode a
// label line that runs nothing becomes a label comment (or goes, with deleteLabels, its jumps
// going to the line after it; the last such line jumped to stays when no line follows it); a
// label line that runs statements keeps them, its label taken off with deleteLabels. A label line
// whose label something other than a jump reads (A=@L) stays as it is, and so does every
// numbered label line, with the jumps the board takes to it. Refuses a step or start below 1, a
// from-line below 0 or above the start, (Unnumbered) an unnumbered line when the from-line is
// above 1, and (Unsafe) whatever the board would then run differently. No dialog: see RegRenum2.
RenumResult renumber(const QString& text, const RenumOptions& options);

// Gives every numbered line a new number, the first step and then step more each, and makes
// jumps follow; unnumbered and empty lines stay as they are. Refuses a step below 1, and (Unsafe)
// as renumber() does.
RenumResult renumberPlain(const QString& text, qint64 step);

// Removes the line numbers: each numeric jump target becomes a generated label "@LV" + the
// number (four digits; five for every label when one would begin another, as @LV1000 begins
// @LV10000), written on a line of its own before the line that had the number (unless that line,
// or a label line running nothing right before it, holds that label already, in the same letter
// case); label comments become label lines, what follows the label line's first colon staying a
// comment. Refuses (Unsafe), naming the lines, a program whose lines the board orders otherwise
// than the text, one with a computed jump target, which no label can follow, and one where a jump
// would go elsewhere than now, or a label read be found elsewhere: at a label line already in the
// program that the board finds first, or at a label line written for a number.
RenumResult removeLineNumbers(const QString& text);

// The full form behind the editor's RENUM button: renumber() with a beep on refusal, and a
// message box too when the refusal has a message.
QString RegRenum2(const QString& text, bool labelMode, qint64 step, qint64 start, qint64 fromLine,
                  bool deleteLabels);
// The plain form: renumberPlain(), reported the same way.
QString RegRenum(const QString& text, qint64 step);
// The command pads' RENUM: RegRenum.
QString DoRenum(const QString& text, qint64 step);
// The editor's DENUM button: removeLineNumbers(), reported the same way; atLabels (the editor's
// jump-index popup shows "@") changes nothing.
QString RegDelnum(const QString& text, bool atLabels);

}  // namespace RegModule
