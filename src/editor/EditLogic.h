// The editor's reckoning without widgets: free program memory, the lines a colouring pass
// covers, the split between the editing area and the token list, the full-width fold of typed
// text, the lines a selection touches, editor titles and the modified flag.
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace EditLogic {

// ---- Text equality --------------------------------------------------------------------------

// (Texts compared with letter case ignored use BoardCase::sameText.)
// The modified flag: the text differs from the saved one, letter case included, so a change of
// case alone still counts as a change to be saved.
bool isDirty(const QString& text, const QString& savedData);

// ---- Free memory ----------------------------------------------------------------------------

inline constexpr qint64 kDefaultMaxMem = 1024;
inline constexpr qint64 kLargeMaxMem = 4096;
inline constexpr qint64 kTovrikMaxMem = 512;

// Bytes of program memory the program takes on target machine targetOS: an Orvane BASIC line
// "<number> <rest>" takes rest padded to an even length plus 4; a Fennick program takes every
// character, line ends counting one; a Tovrik program 8 bytes per command of hexText before
// its "FF" end mark (0 without one). Line ends CR, LF and CR LF all count as one.
qint64 usedBytes(qint64 targetOS, const QString& text, const QString& hexText = {});
// The free-memory label: "Free: " + (maxMem - used) + "bytes".
QString freeText(qint64 maxMem, qint64 used);
// The memory size after a click on the label: 1024 becomes 4096, anything else 1024.
qint64 toggledMaxMem(qint64 maxMem);
// Whether a first field counts as a line number: an unsigned decimal integer.
bool isLineNumber(QStringView field);

// ---- Token analysis -------------------------------------------------------------------------

// The token analysis covers at most this many characters of a program, twice the largest
// program memory of a board: its cost grows with the text, and it runs at every pause in typing.
inline constexpr qsizetype kAnalysedChars = 8 * 1024;
// The length of text's part the analysis covers: all of a text up to kAnalysedChars, else its
// whole lines within the first kAnalysedChars characters (the first kAnalysedChars themselves
// when no line ends there). CR and LF both end a line.
qsizetype analysedLength(QStringView text);
// What the tools that act on the whole program from the analysis say of a longer text.
QString tooLongForWholeProgramTools();

// ---- Colouring range ------------------------------------------------------------------------

struct Range {
  qint64 start = 0;
  qint64 end = 0;  // exclusive
  bool operator==(const Range&) const = default;
};
// The whole lines a line-range pass colours in text: from and to are offsets (-1 or any negative
// value: the caret), clamped to the text and widened to the start of from's line and the end of
// to's line (the line end itself excluded). Both CR and LF end a line.
Range lineRange(QStringView text, qint64 caret, qint64 from, qint64 to);
// The span of text changed since the last colouring pass after one more change at position that
// removed `removed` characters and added `added`: the offsets of the span noted so far move with
// the text, then the span grows to cover the added characters (a deletion covers its position).
Range joinChange(const std::optional<Range>& span, qint64 position, qint64 removed, qint64 added);

// ---- Split layout ---------------------------------------------------------------------------

inline constexpr int kSplitBottomMargin = 25;
inline constexpr int kMinAreaHeight = 40;
inline constexpr int kMinListHeight = 5;  // the token list shows from this height on

struct SplitGeometry {
  int barTop = 0;
  int areaHeight = 0;  // both editing areas
  int listTop = 0;
  int listHeight = 0;
  bool listVisible = false;
  bool operator==(const SplitGeometry&) const = default;
};
// Where the bar, the editing areas and the token list go after the bar was dragged to barTop in
// a window windowHeight high; the editing areas start at areaTop.
SplitGeometry splitAfterMove(int windowHeight, int barTop, int barHeight, int areaTop);

// ---- Full-width fold of typed text ----------------------------------------------------------

struct FoldStep {
  bool rewrite = false;  // the area's text is to be replaced by folded
  QString folded;        // the fold of the text
  QStringList removed;   // the characters without a board code the fold took out
};
// What a change of an area's text to text asks for: a text that is its own fold is left alone;
// any other is rewritten, so the area never shows a character the board does not hold. The
// area's copy of its text (prevCheck) becomes the fold.
FoldStep foldStep(QString& prevCheck, const QString& text);
// Where a position of text lands in its fold: a voiced kana becomes two characters, so a caret
// after it moves on by one and stays after the voicing mark.
qint64 foldedPosition(const QString& text, qint64 position);

// ---- Offered text operations ----------------------------------------------------------------

// Typographic double quotes U+201C and U+201E made ASCII, U+200E removed.
QString CheckAutoConvert(const QString& text);
// The whole lines that a selection (start, length) touches in text, or the caret's line, without
// the last line end.
QString PickUpLineAria(const QString& text, qint64 selStart, qint64 selLength);

// ---- Titles ---------------------------------------------------------------------------------

// "Untitled" + the number with at least two digits + " (" + number + ")".
QString untitledTitle(qint64 number);
// The file name + " (" + number + ")".
QString fileTitle(const QString& fileName, qint64 number);
// The program's name in a title of either form: the title without its " (number)".
QString titleName(const QString& title);

}  // namespace EditLogic
