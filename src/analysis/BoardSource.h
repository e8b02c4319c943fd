// Program text read as the board reads it, for the renumbering and the editor's check alike: the
// one-byte form of the text, which characters are strings and comments (as the colouring rules
// mark them), the jumps of a line and the labels lines define. Each of these is decided here
// once, so that whatever rewrites a program and whatever checks it read it the same way.
#pragma once

#include "formats/NumberBase.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>
#include <vector>

namespace RegModule {

// Program text with one character per board byte (U+0000-U+00FF), and for each run of
// characters the board set cannot hold (or a code 10 or 13 within a line) one stand-in above
// U+00FF that brings the run back as written. Line ends are single line feeds.
struct WideText {
  QString text;
  QStringList runs;  // the runs, in the order their stand-ins stand in the text
  // Only when asked for: where each character of text came from in the text it was made of
  // (line ends unified), and after the last one that text's length; text [from, to) was written
  // as [origin[from], origin[to]).
  std::vector<qsizetype> origin;
};
inline constexpr char16_t kFirstStandIn = 0x100;
WideText toWide(const QString& text, bool withOrigin = false);
// Wide text (all of it or any piece of it) back to Unicode text, the runs as written.
QString fromWide(const QString& wide, const QStringList& runs);

// What a character of a line is.
enum class Mark : char { Code, String, Comment };
// The mark of each character of text, as the board dialect's colouring paints strings and
// comments (a later rule's mark replacing an earlier one's).
std::vector<Mark> marksOf(const QString& text);

// A jump of a line: GOTO, GOSUB or GSB in code, with what follows it up to the end of its
// statement (a colon, a comment, ELSE or the end of the line).
struct Jump {
  enum class Kind { Line, Label, Computed };
  Kind kind = Kind::Computed;
  qsizetype word = 0;          // where GOTO, GOSUB or GSB begins
  qsizetype from = 0, to = 0;  // the target, blanks around it excluded
  QString target;              // as written
  qint64 line = 0;             // Line: the line number the board goes to
  OVFDModule::NumTarget form = OVFDModule::kNumToDec;  // Line: how the target is written
};
// The jumps of one line of wide text, in order. A target is one number literal (the board goes
// to its value as a 16-bit number, so 030 is line 30 and 65546 line 10), one label, or anything
// else: computed. A jump word inside a string or a comment is text; so is one with nothing after it.
std::vector<Jump> jumpsOf(const QString& line);
// The same, with the line's marks (marksOf) already at hand.
std::vector<Jump> jumpsOf(const QString& line, const std::vector<Mark>& marks);

// The label a line defines: when its text (after the line number, or the whole of an unnumbered
// line) begins with "@", that "@" and the name after it, which ends at a space, an apostrophe, a
// colon or the end of the line; else empty. The board runs a label line from after its first
// colon (labelStatementsOf) and skips the rest.
QStringView definedLabel(QStringView text);
// The statements a label line runs: its text after the first colon, leading blanks dropped;
// empty when it has none (a line of nothing but its label, or with blanks after the colon).
QStringView labelStatementsOf(QStringView text);
// Whether a line's label is a jump's label itself: compared exactly, letter case and all.
inline bool sameLabel(QStringView jumpLabel, QStringView lineLabel) { return jumpLabel == lineLabel; }

// Whether the board may take a line defining lineLabel for a jump to jumpLabel: when the jump's
// label begins with the line's, compared exactly, letter case and all; the first such line is
// the one it takes. When the line's label is the shorter (@L for @LOOP), the rest of the jump's
// label is left over and the jump stops with "Syntax error".
inline bool labelCatches(QStringView lineLabel, QStringView jumpLabel) {
  return !lineLabel.isEmpty() && jumpLabel.startsWith(lineLabel);
}
// Where label jumps go (labelCatches): the labels a program's lines define, given line by line in
// program order.
class LabelIndex {
public:
  // Adds the label text defines (definedLabel), if any, for the line numbered index; indexes grow.
  void add(qsizetype index, QStringView text) { addLabel(index, definedLabel(text)); }
  // Adds a label as read from its line (none when empty).
  void addLabel(qsizetype index, QStringView label);
  // Where a jump goes: the line, and whether that line's label is the jump's whole label; when it
  // is only its beginning, the rest of the jump's label stops the jump with "Syntax error".
  struct Landing {
    qsizetype line;
    bool whole;
  };
  // The line a jump to jumpLabel goes to on the board: the first whose label catches it; none: the
  // jump stops with "Line error".
  std::optional<Landing> landingOf(QStringView jumpLabel) const;
  std::optional<qsizetype> landing(QStringView jumpLabel) const {
    const std::optional<Landing> at = landingOf(jumpLabel);
    return at ? std::optional<qsizetype>(at->line) : std::nullopt;
  }

private:
  QHash<QString, qsizetype> mFirst;  // label -> the first line defining it
};

}  // namespace RegModule
