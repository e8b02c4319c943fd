// Program text read as the board reads it, for the renumbering and the editor's check alike: the
// one-byte form of the text, and each line read with the board's token rule (its statements,
// strings and remarks, jumps and the labels it reads), and the labels lines define. Each of these
// is decided here once, so that whatever rewrites a program and whatever checks it read it the
// same way, and as the board does.
#pragma once

#include "formats/MemoryImage.h"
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
// A line of wide text as the board's line editor reads a typed line (OVFDModule::ReadTypedLine):
// a stand-in is neither digit nor blank, so the number lies wholly before the first one, and the
// reading covers the line up to there (its text, where there is a number, is that part's).
OVFDModule::TypedLine typedLine(QStringView wide, qsizetype* read = nullptr);

// The label a line defines: when its text (after the line number, or the whole of an unnumbered
// line) begins with "@", that "@" and the name after it, which ends at a blank, an apostrophe, a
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
// Where the board goes for a label it reads ("@" where a value stands): the labels a program's
// lines define, given line by line in program order.
class LabelIndex {
public:
  // Adds the label text defines (definedLabel), if any, for the line numbered index; indexes grow.
  void add(qsizetype index, QStringView text) { addLabel(index, definedLabel(text)); }
  // Adds a label as read from its line (none when empty).
  void addLabel(qsizetype index, QStringView label);
  // What follows the label the board takes, up to the end of the jump's target.
  enum class Rest {
    Nothing,     // the jump goes to the line
    Expression,  // an operator goes on with it: the line's number is a value of an expression
    Stop,        // anything else: the jump stops there with "Syntax error"
  };
  struct Landing {
    qsizetype line;
    qsizetype length;  // of that line's label, "@" included: what the board takes of the read
    Rest rest;
  };
  // Where the board goes for a label read at the start of read ("@" and what follows it, up to
  // the end of the jump's target, or of the line for a label read elsewhere): the first line
  // whose label begins it. None: the board stops with "Line error".
  std::optional<Landing> landingOf(QStringView read) const;
  std::optional<qsizetype> landing(QStringView read) const {
    const std::optional<Landing> at = landingOf(read);
    return at ? std::optional<qsizetype>(at->line) : std::nullopt;
  }

private:
  QHash<QString, qsizetype> mFirst;  // label -> the first line defining it
};

// What a character of a line is to the board.
enum class Mark : char {
  Code,     // read as statements
  String,   // a string literal, its quotes included
  Comment,  // passed over: a remark to the end of the line (REM or an apostrophe where a
            // statement starts), or a label statement up to its colon
};

// A jump of a line: a statement GOTO, GOSUB or GSB (in any letter case, with blanks inside the
// word), with its target: what follows the word up to the end of the statement (a colon, ELSE,
// a remark or the end of the line).
struct Jump {
  enum class Kind { Line, Label, Computed };
  Kind kind = Kind::Computed;
  qsizetype word = 0;          // where GOTO, GOSUB or GSB begins
  qsizetype from = 0, to = 0;  // the target, blanks around it excluded
  QString target;              // as written
  qint64 line = 0;             // Line: the line number the board goes to
  OVFDModule::NumTarget form = OVFDModule::kNumToDec;  // Line: how the target is written
};

// A label read where the board reads a value (A=@L, PRINT @L, GOSUB 10+@L), as opposed to a
// jump's target that begins with the label.
struct LabelRead {
  qsizetype at = 0;   // the "@"
  qsizetype end = 0;  // after what the board takes for the label
};

// A statement: its first word as the board reads it (a Tok of BoardTokens.h) and where it stands.
struct Statement {
  int word = 0;
  qsizetype at = 0, end = 0;
};

// A line as the board reads it, token by token with its token rule (BoardTokens.h): where its
// statements start (after a colon, THEN or ELSE, after an IF's condition), what is string and
// what is passed over, its jumps and the labels it reads.
struct LineReading {
  std::vector<Mark> marks;  // one per character of the line
  std::vector<Statement> statements;
  // A target is one number (the board goes to its value as a 16-bit number, so 030 is line 30,
  // 1 0 line 10 and 65546 line 10), a label, or anything else: computed, and so is a label that
  // an operator goes on from. A target holding characters the board set cannot hold is computed
  // too: the board never sees it as written. A jump word with nothing after it is none.
  std::vector<Jump> jumps;
  std::vector<LabelRead> labelReads;
};
// Reads a line of wide text from `from` on (after its line number; the characters before it are
// code). labels: the program's label lines, so that a label read ends where the board ends it,
// at the end of the label of the line it takes, and a jump's label that an operator goes on from
// is known for computed; without them a label read ends at a blank, a colon, an apostrophe or a
// quote.
LineReading readLine(QStringView line, qsizetype from = 0, const LabelIndex* labels = nullptr);

}  // namespace RegModule
