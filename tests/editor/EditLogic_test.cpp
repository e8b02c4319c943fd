// The editor's reckoning without widgets: free memory, colouring ranges, the split layout, the
// fold of typed text, the lines a selection touches, titles and the modified flag.
#include "editor/EditLogic.h"

#include <gtest/gtest.h>

#include <ostream>

// GoogleTest looks PrintTo up through the argument's namespace, and QString lives in the global
// one. Inside the unnamed namespace below it would not be found, and failures would lose the
// quoted text.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace {

using namespace EditLogic;

// Kinds 1 and 2 are measured from text and kind 3 from hex; a row leaves the field its kind does
// not read empty.
struct MemCase {
  const char* name;
  qint64 kind;
  const char* text;
  const char* hex;
  qint64 used;
};

// The kind 1 figures fit four bytes a line plus the text after the number and its blank, rounded
// up to even: "PRINT 1" is 7, so 8 + 4 = 12; "A=1" gives 4 + 4 = 8, together 20; "AB" adds 2 + 4 =
// 6. A line without an unsigned number, a blank and some text after it counts 0.
TEST(FreeMemory, UsedBytesPerMachine) {
  // The kind 3 rows hold two hex digits a byte and 8 bytes a command, and FF is an end mark only
  // where a command would start. With 00FF000000000000FF the second byte is part of the command
  // and the ninth ends the image, so 8 bytes are used; without a mark the result is 0.
  const MemCase cases[] = {
      {"empty Orvane program", 1, "", "", 0},
      {"two lines", 1, "10 PRINT 1\n20 A=1", "", 20},
      {"third line adds 6", 1, "10 PRINT 1\n20 A=1\n30 AB", "", 26},
      {"CR LF ends lines too", 1, "10 PRINT 1\r\n20 A=1\r30 AB", "", 26},
      {"no leading number", 1, "PRINT 1", "", 0},
      {"number alone", 1, "30", "", 0},
      {"number and blank", 1, "30 ", "", 0},
      {"leading blank", 1, " 30 X", "", 0},
      {"not an unsigned integer", 1, "1E5 X", "", 0},
      {"signed number", 1, "-3 X", "", 0},
      {"Fennick counts every character", 2, "ab\ncd\nef", "", 8},
      {"Fennick CR LF counts one", 2, "ab\r\ncd", "", 5},
      {"Tovrik empty image", 3, "", "FF000000", 0},
      {"Tovrik one command", 3, "", "0123456789ABCDEFFF00", 8},
      {"Tovrik no end mark", 3, "", "0123456789ABCDEF", 0},
      {"Tovrik empty view", 3, "", "", 0},
      {"FF inside a command is no end mark", 3, "", "00FF000000000000FF", 8},
      {"other kind", 4, "10 A", "", 0},
  };
  for (const MemCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(usedBytes(c.kind, QString::fromUtf8(c.text), QString::fromUtf8(c.hex)), c.used);
  }
}

// The difference is not clamped: 1024 - 1036 shows as -12. The toggle swaps 1024 and 4096, and
// 512, which is neither, goes to 1024.
TEST(FreeMemory, LabelTextAndClicks) {
  EXPECT_EQ(freeText(1024, 20), QStringLiteral("Free: 1004bytes"));
  EXPECT_EQ(freeText(1024, 1036), QStringLiteral("Free: -12bytes"));
  EXPECT_EQ(toggledMaxMem(1024), 4096);
  EXPECT_EQ(toggledMaxMem(4096), 1024);
  EXPECT_EQ(toggledMaxMem(512), 1024);
}

TEST(ColourRange, WholeLinesAroundTheCaretOrTheRange) {
  const QString two = QStringLiteral("aaaaaaaaaa\nbbbbbbbbbb");
  const QString three = QStringLiteral("123456789\n123456789\n123456789");
  struct Case {
    const char* name;
    QString text;
    qint64 caret, from, to;
    Range expected;
  } cases[] = {
      {"caret in line 1", two, 3, -1, -1, {0, 10}},
      {"caret at line 2", two, 11, -1, -1, {11, 21}},
      {"line feed first", QStringLiteral("\nabc"), 0, 0, 0, {0, 0}},
      {"range past the end clamps", three, 0, 0, 5000, {0, 29}},
      {"negative other than -1 is the caret", two, 12, -7, -3, {11, 21}},
      {"caret clamps", two, 99, -1, -1, {11, 21}},
      {"CR ends a line", QStringLiteral("ab\rcd"), 4, -1, -1, {3, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(lineRange(c.text, c.caret, c.from, c.to), c.expected);
  }
}

// The span changed since the last colouring pass: each change joins it, and the span already
// noted moves with the text before it.
TEST(ColourRange, ChangesJoinTheSpanToRecolour) {
  // Each position counts in the text as the earlier changes left it, so the order of the changes
  // in a row matters.
  struct Change {
    qint64 position, removed, added;
  };
  // In the row of the edit before the span, {20, 22} moves by 10 to {30, 32} and joins {0, 10} as
  // {0, 32}. In the last row, removing 8 to 12 and adding 1 leaves three characters of {10, 15},
  // now at 9 to 12, so the joined span is {8, 12}. A pure deletion still counts as an empty span
  // at its position, which stretches {2, 3} to {2, 40}.
  struct Case {
    const char* name;
    std::vector<Change> changes;
    Range expected;
  } cases[] = {
      {"one key", {{5, 0, 1}}, {5, 6}},
      {"typing on", {{5, 0, 1}, {6, 0, 1}, {7, 0, 1}}, {5, 8}},
      {"a line, Return, the next line", {{0, 0, 6}, {6, 0, 1}, {7, 0, 6}}, {0, 13}},
      {"backspace at the front", {{5, 0, 3}, {4, 1, 0}}, {4, 7}},
      {"an edit before the span moves it", {{20, 0, 2}, {0, 0, 10}}, {0, 32}},
      {"an edit after the span", {{2, 0, 1}, {40, 2, 0}}, {2, 40}},
      {"the span removed whole", {{10, 0, 5}, {8, 9, 0}}, {8, 8}},
      {"a deletion ending inside the span", {{10, 0, 5}, {8, 4, 1}}, {8, 12}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // No span yet: the first change then becomes the span by itself.
    std::optional<Range> span;
    for (const Change& ch : c.changes) span = joinChange(span, ch.position, ch.removed, ch.added);
    ASSERT_TRUE(span);
    EXPECT_EQ(*span, c.expected);
  }
}

// How much of a text the token analysis covers: all of it up to the limit, else its whole lines
// up to the limit (or the limit itself when a line is longer).
TEST(Analysis, ALongTextIsAnalysedUpToTheLastLineEndBeforeTheLimit) {
  const qsizetype n = kAnalysedChars;
  // 100 characters with the line feed, so whole lines up to the limit come to n rounded down to a
  // multiple of 100.
  const QString line = QString(99, u'A') + u'\n';
  // The line end counts as analysed. In the CR row each half is n long with its CR at index n - 2,
  // so the cut falls after it, at n - 1.
  struct Case {
    const char* name;
    QString text;
    qsizetype expected;
  } cases[] = {
      {"empty", QString(), 0},
      {"short", QStringLiteral("10 A\n20 B"), 9},
      {"exactly the limit", QString(n, u'A'), n},
      {"lines past the limit", line.repeated(n / 100 + 5), (n / 100) * 100},
      {"one line past the limit", QString(n + 10, u'A'), n},
      {"CR ends a line too", (QString(n - 2, u'A') + u'\r' + u'B').repeated(2), n - 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(analysedLength(c.text), c.expected);
  }
}

// With height 588, bar 5 and area top 203, a bar at 400 gives an area of 400 - 203 = 197, a list
// from 405 and a list height of 588 - 405 - 20 = 163. At 566 the list would get -3, so the bar
// goes back to 563, where it gets exactly 0. At 210 the area would be 7 high and is held at 40,
// while the bar stays where it was dropped.
TEST(SplitLayout, BarListAndAreaAfterADrag) {
  struct Case {
    const char* name;
    int barTop;
    SplitGeometry expected;
  } cases[] = {
      {"to 400", 400, {400, 197, 405, 163, true}},
      {"to 560: list 3 high, hidden", 560, {560, 357, 565, 3, false}},
      {"past the limit: put back", 566, {563, 360, 568, 0, false}},
      {"too high: area keeps 40", 210, {210, 40, 215, 353, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(splitAfterMove(588, c.barTop, 5, 203), c.expected);
  }
}

// The area holds only what the board holds, whatever the change: a text that is not its own
// fold is rewritten, the first change and a change of case alike, and what went is named.
TEST(Fold, EveryTextThatIsNotItsOwnFoldIsRewritten) {
  // Carried through the steps: foldStep leaves its fold here, so each step starts from the one
  // before and their order is part of the test.
  QString prev;
  const struct {
    const char* name;
    QString text;
    bool rewrite;
    QString folded;
    QStringList removed;
  } steps[] = {
      {"the first change", QStringLiteral("10 PRINT \uFF21"), true, QStringLiteral("10 PRINT A"), {}},
      {"plain text", QStringLiteral("10 PRINT AB"), false, QStringLiteral("10 PRINT AB"), {}},
      {"full-width text", QStringLiteral("10 PRINT \uFF21\uFF22"), true, QStringLiteral("10 PRINT AB"), {}},
      {"the remembered fold in another case", QStringLiteral("10 print \uFF41\uFF42"), true,
       QStringLiteral("10 print ab"), {}},
      {"characters the board lacks", QStringLiteral("20 PRINT \"25\u00B0C\u6F22\""), true,
       QStringLiteral("20 PRINT \"25C\""), {QStringLiteral("\u00B0"), QStringLiteral("\u6F22")}},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    const FoldStep s = foldStep(prev, step.text);
    EXPECT_EQ(s.rewrite, step.rewrite);
    EXPECT_EQ(s.folded, step.folded);
    EXPECT_EQ(s.removed, step.removed);
    EXPECT_EQ(prev, step.folded) << "the area's copy of its text";
  }
}

// The voiced kana folds to two characters, the kana and its mark, so the caret after it moves from
// 2 to 3 while one before it stays at 1. Full-width letters fold one to one.
TEST(Fold, ACaretAfterAVoicedKanaStaysAfterItsMark) {
  const QString typed = QStringLiteral("A\u30AC");  // A and the voiced katakana ga
  EXPECT_EQ(foldedPosition(typed, 2), 3);
  EXPECT_EQ(foldedPosition(typed, 1), 1);
  EXPECT_EQ(foldedPosition(QStringLiteral("\uFF21\uFF22"), 2), 2);
}

// The third argument is a length, not an end: start 3 with length 3 reaches 6, the end of the
// text, and so takes in both "BB" and "C". Any line touched comes back whole, and a caret at the
// very end belongs to the last line.
TEST(TextOperations, PickUpLineAriaAndAutoConvert) {
  const QString text = QStringLiteral("A\nBB\nC");
  EXPECT_EQ(PickUpLineAria(text, 2, 0), QStringLiteral("BB"));
  EXPECT_EQ(PickUpLineAria(text, 3, 3), QStringLiteral("BB\nC"));
  EXPECT_EQ(PickUpLineAria(text, 0, 0), QStringLiteral("A"));
  EXPECT_EQ(PickUpLineAria(text, 6, 0), QStringLiteral("C"));
  EXPECT_EQ(PickUpLineAria(QString(), 0, 0), QString());
  EXPECT_EQ(CheckAutoConvert(QStringLiteral("\u201Cab\u201E\u200E\u201D")), QStringLiteral("\"ab\"\u201D"));
}

// The number in the name is padded to two digits, the one in brackets is not; from 100 on both
// read the same.
TEST(Titles, NumberedTitles) {
  EXPECT_EQ(untitledTitle(1), QStringLiteral("Untitled01 (1)"));
  EXPECT_EQ(untitledTitle(100), QStringLiteral("Untitled100 (100)"));
  EXPECT_EQ(fileTitle(QStringLiteral("a.bas"), 2), QStringLiteral("a.bas (2)"));
}

// Only the bracketed number at the end is cut off, so brackets within a file name survive, and a
// title without a number is returned as it is.
TEST(Titles, TheProgramsNameInATitle) {
  EXPECT_EQ(titleName(untitledTitle(1)), QStringLiteral("Untitled01"));
  EXPECT_EQ(titleName(fileTitle(QStringLiteral("my (old).TXT"), 3)), QStringLiteral("my (old).TXT"));
  EXPECT_EQ(titleName(QStringLiteral("plain")), QStringLiteral("plain"));
}

TEST(ModifiedFlag, ACaseChangeCounts) {
  EXPECT_TRUE(isDirty(QStringLiteral("10 PRINT \"ABC\""), QStringLiteral("10 PRINT \"abc\"")));
  EXPECT_FALSE(isDirty(QStringLiteral("10 A"), QStringLiteral("10 A")));
}

}  // namespace
