// The editor's tools without widgets: history and undo, the history window's positions, the
// renumber fields, and the search and replacement of variables over token rows.
#include "editor/EditTools.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>

// Inline and the same, token for token, as the function in the EditLogic tests: the two could not
// differ if both files are linked into one program.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace {

using namespace EditTools;

// Versions stand newest first and 21 are kept, so the 22nd call pushes "10 A=1" off the end.
TEST(History, TheTwentySecondVersionDropsTheOldest) {
  Versions v;
  for (int i = 1; i <= 22; ++i) CheckDirty(v, QStringLiteral("10 A=%1").arg(i));
  ASSERT_EQ(v.pastData.size(), 21);
  EXPECT_EQ(v.pastData.first(), QStringLiteral("10 A=22"));
  EXPECT_EQ(v.pastData.last(), QStringLiteral("10 A=2"));
}

// The list does not reorder, but nowData and prevData still follow the text shown: going back to
// "a" makes "c", the text before it, the one Undo would return to.
TEST(History, AnOlderTextAgainAddsNothingAndStaysInPlace) {
  Versions v;
  for (const char* t : {"a", "b", "c"}) CheckDirty(v, QString::fromLatin1(t));
  CheckDirty(v, QStringLiteral("a"));
  EXPECT_EQ(v.pastData, (QStringList{QStringLiteral("c"), QStringLiteral("b"), QStringLiteral("a")}));
  EXPECT_EQ(v.nowData, QStringLiteral("a"));
  EXPECT_EQ(v.prevData, QStringLiteral("c"));
}

// Letter case inside strings and comments is what the board prints: a change of case alone is
// an edit like any other, a version of its own that Undo takes back alone.
TEST(History, ACaseOnlyChangeIsAVersionOfItsOwn) {
  const QString first = QStringLiteral("10 PRINT \"hello\"\n20 A=1");
  const QString typed = first + QStringLiteral("\n30 B=2");
  const QString replaced = QStringLiteral("10 PRINT \"HELLO\"\n20 A=1\n30 B=2");
  Versions v;
  // A saved text alone adds no version; the three in the history come from the CheckDirty calls.
  v.savedData = first;
  for (const QString& t : {first, typed, replaced}) CheckDirty(v, t);
  EXPECT_EQ(v.pastData, (QStringList{replaced, typed, first}));
  EXPECT_EQ(v.nowData, replaced);
  EXPECT_EQ(v.prevData, typed);
  EXPECT_TRUE(canUndo(v, replaced));
  EXPECT_EQ(Undo(v, replaced), typed) << "the case-only edit alone is taken back";
  // The same text again, case and all, is no new version.
  CheckDirty(v, typed);
  CheckDirty(v, typed);
  EXPECT_EQ(v.pastData.size(), 3);
  // Only prevData is set here: canUndo compares it with the text passed in, case included, and
  // needs no history.
  Versions w;
  w.prevData = QStringLiteral("10 print");
  EXPECT_TRUE(canUndo(w, QStringLiteral("10 PRINT")));
  EXPECT_FALSE(canUndo(w, QStringLiteral("10 print")));
}

// Board kana whose display forms Unicode pairs as upper and lower case (ｳ/ｴ, ｵ/ｶ, ﾊ/ﾋ/ﾌ, ﾞ/ﾟ)
// are different characters on the board: changing one into the other is a new version, and Undo
// goes back exactly one step.
TEST(History, KanaThatUnicodePairsAsCasesAreNewVersions) {
  // A comparison that ignores case would take the two of each pair for the same text, so the
  // second would not become a version and Undo would skip past the first.
  const struct {
    char16_t was, now;
  } pairs[] = {{0x1B3, 0x1B4}, {0x1B5, 0x1B6}, {0x1CA, 0x1CB}, {0x1CB, 0x1CC}, {0x1CA, 0x1CC}, {0x1DE, 0x1DF}};
  for (const auto& p : pairs) {
    // The trace names the characters as decimal codes, 435 to 436 for the first pair.
    SCOPED_TRACE(std::to_string(p.was) + " to " + std::to_string(p.now));
    const QString first = QStringLiteral("10 ?\"") + QChar(p.was) + u'"';
    const QString second = QStringLiteral("10 ?\"") + QChar(p.now) + u'"';
    Versions v;
    CheckDirty(v, QStringLiteral("10 ?"));
    CheckDirty(v, first);
    CheckDirty(v, second);
    EXPECT_EQ(v.nowData, second);
    EXPECT_EQ(v.pastData, (QStringList{second, first, QStringLiteral("10 ?")}));
    EXPECT_EQ(Undo(v, second), first);
  }
}

// Undo swaps the current and the previous text, so a second one returns to the start. A new
// editor's previous text is empty, hence the empty first result, which is still a value and not
// "nothing to undo". The result must be the same whether or not CheckDirty sees the emptied text
// between the two.
TEST(History, UndoOfANewEditorEmptiesItAndASecondBringsTheTextBack) {
  for (bool checkBetween : {false, true}) {
    SCOPED_TRACE(checkBetween);
    Versions v;
    CheckDirty(v, QStringLiteral("10 A"));
    std::optional<QString> shown = Undo(v, QStringLiteral("10 A"));
    ASSERT_TRUE(shown);
    EXPECT_EQ(*shown, QString());
    if (checkBetween) CheckDirty(v, *shown);
    shown = Undo(v, *shown);
    ASSERT_TRUE(shown);
    EXPECT_EQ(*shown, QStringLiteral("10 A"));
  }
  Versions same;
  EXPECT_FALSE(Undo(same, QString())) << "nothing to undo";
}

// target runs from 0, the oldest, to count - 1, the newest, while index() counts from the newest,
// as pastData does: with 21 versions, target 19 is index 20 - 19 = 1. The flag of stepHistory is
// true for forward. Without any version target is -1 and neither direction is enabled.
TEST(History, WindowPositions) {
  HistoryPosition at = openHistory(21);
  EXPECT_EQ(at.target, 20);
  EXPECT_TRUE(at.backEnabled());
  EXPECT_FALSE(at.forwardEnabled());
  at = stepHistory(at, false);
  EXPECT_EQ(at.target, 19);
  EXPECT_EQ(at.index(), 1);
  EXPECT_TRUE(at.forwardEnabled());
  at = stepHistory(stepHistory(at, true), true);
  EXPECT_EQ(at.target, 20) << "clamped";
  const HistoryPosition one = openHistory(1);
  EXPECT_EQ(one.target, 0);
  EXPECT_FALSE(one.backEnabled());
  EXPECT_FALSE(one.forwardEnabled());
  const HistoryPosition none = openHistory(0);
  EXPECT_EQ(none.target, -1);
  EXPECT_FALSE(none.backEnabled());
  EXPECT_FALSE(none.forwardEnabled());
}

// The leading whole number is taken and the rest dropped, so 7.9 gives 7 and -3.5 gives -3; no
// digits give 0. Numbers too long for qint64 stop at the limit, on the negative side at -kMax, one
// above the type's least value.
TEST(RenumberFields, WholeNumbersReadSafely) {
  constexpr qint64 kMax = std::numeric_limits<qint64>::max();
  const struct {
    const char* text;
    qint64 value;
  } cases[] = {
      {"10", 10},   {"7.9", 7},  {"-3.5", -3}, {"12ab", 12}, {"abc", 0}, {"", 0},
      {"  42", 42}, {"+5", 5},   {"-", 0},     {"1234567890123456789012345", kMax},
      {"-1234567890123456789012345", -kMax},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(fieldNumber(QString::fromLatin1(c.text)), c.value);
  }
}

// In [ABS(A)] the A of ABS is part of a longer word, so only index 5 counts; in [A+#A] the A after
// # is no use either. Letter case does not matter: [a*2+A] gives 1 and 5.
TEST(Variables, UsesInsideArrayTextAreWholeLettersOnly) {
  EXPECT_EQ(usesInArray(QStringLiteral("[ABS(A)]"), QStringLiteral("A")), std::vector<qsizetype>{5});
  EXPECT_EQ(usesInArray(QStringLiteral("[A+#A]"), QStringLiteral("A")), std::vector<qsizetype>{1});
  EXPECT_EQ(usesInArray(QStringLiteral("[a*2+A]"), QStringLiteral("A")), (std::vector<qsizetype>{1, 5}));
  EXPECT_EQ(replaceUsesInArray(QStringLiteral("[ABS(A)]"), QStringLiteral("A"), QStringLiteral("C")),
            QStringLiteral("[ABS(C)]"));
  EXPECT_EQ(replaceUsesInArray(QStringLiteral("[A+#A]"), QStringLiteral("A"), QStringLiteral("C")),
            QStringLiteral("[C+#A]"));
}

// "10 A=1:B=A+[A]" as the analysis cuts it.
const QString kLine = QStringLiteral("10 A=1:B=A+[A]");
// Each start is an index into kLine, so the two must change together. The array is a single token
// from 11 to 14: the A at 12 has no row of its own and is found only by searching the array's
// text.
const std::vector<Token> kTokens = {
    {QStringLiteral("LINE"), 0, QStringLiteral("10")}, {QStringLiteral("SPACE"), 2, QStringLiteral(" ")},
    {QStringLiteral("VAR"), 3, QStringLiteral("A")},   {QStringLiteral("COMP"), 4, QStringLiteral("=")},
    {QStringLiteral("DEC"), 5, QStringLiteral("1")},   {QStringLiteral("DELIM"), 6, QStringLiteral(":")},
    {QStringLiteral("VAR"), 7, QStringLiteral("B")},   {QStringLiteral("COMP"), 8, QStringLiteral("=")},
    {QStringLiteral("VAR"), 9, QStringLiteral("A")},   {QStringLiteral("OPCODE"), 10, QStringLiteral("+")},
    {QStringLiteral("ARRAY"), 11, QStringLiteral("[A]")},
};

// A start on a variable's own token moves on, from 3 to 9, so repeated searches advance; a start
// at 12, within the array, gives 12 itself. Past the last use the search begins again at 3. A
// whole array expression can be found but not replaced.
TEST(Variables, FindNextWalksTheUsesAndWrapsAround) {
  const struct {
    qsizetype from;
    const char* name;
    qsizetype at, length;
    bool replaceable;
  } cases[] = {
      {0, "A", 3, 1, true},     {4, "a", 9, 1, true},   {10, "A", 12, 1, true},
      {13, "A", 3, 1, true},    {3, "A", 9, 1, true},   {12, "A", 12, 1, true},
      {0, "[A]", 11, 3, false}, {12, "[A]", 11, 3, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + c.name);
    const std::optional<Hit> hit = FindVar(kLine, kTokens, c.from, QString::fromLatin1(c.name));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->at, c.at);
    EXPECT_EQ(hit->length, c.length);
    EXPECT_EQ(hit->replaceable, c.replaceable);
  }
  EXPECT_FALSE(FindVar(kLine, kTokens, 0, QStringLiteral("Z")));
  EXPECT_FALSE(FindVar(kLine, kTokens, 0, QString()));
  // An array expression holding ｴ is no use of the one holding ｳ.
  const QString kana = QStringLiteral(u"10 A=[\u01B4]");
  EXPECT_FALSE(FindVar(kana, {}, 0, QStringLiteral(u"[\u01B3]")));
  EXPECT_TRUE(usesInArray(QStringLiteral(u"[\u01B4]"), QStringLiteral(u"\u01B3")).empty());
}

// The last use comes first so that the starts still to be applied keep their meaning when a
// replacement differs in length. Uses inside an array are replaced as one edit of the whole token,
// so the plan has three entries: 11, 9 and 3.
TEST(Variables, ReplaceAllWorksFromTheEnd) {
  const std::vector<Edit> plan = replaceAllPlan(kTokens, QStringLiteral("A"), QStringLiteral("C"));
  ASSERT_EQ(plan.size(), 3u);
  EXPECT_EQ(plan[0].start, 11);
  EXPECT_EQ(plan[0].replacement, QStringLiteral("[C]"));
  EXPECT_EQ(plan[1].start, 9);
  EXPECT_EQ(plan[2].start, 3);
  QString text = kLine;
  for (const Edit& e : plan) text.replace(e.start, e.length, e.replacement);
  EXPECT_EQ(text, QStringLiteral("10 C=1:B=C+[C]"));
}

}  // namespace
