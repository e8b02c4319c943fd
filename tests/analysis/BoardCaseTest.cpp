// The board's letter case: the one comparison and search that ignore case.
#include "analysis/BoardCase.h"

#include <QString>

#include <gtest/gtest.h>

using namespace BoardCase;

namespace {

TEST(BoardCase, TextsMatchWithTheCaseOfAsciiLettersIgnored) {
  EXPECT_TRUE(sameText(u"abc", u"ABC"));
  EXPECT_FALSE(sameText(u"abc", u"abd"));
  EXPECT_FALSE(sameText(u"x\u00C4b", u"X\u00E4B")) << "only A-Z and a-z fold";
  EXPECT_FALSE(sameText(u"a1", u"A2"));
  EXPECT_FALSE(sameText(u"a[", u"a{")) << "only letters fold";
  EXPECT_FALSE(sameText(u"ab", u"abc"));
  EXPECT_TRUE(sameText(QString(), QString()));
  EXPECT_TRUE(sameText(u"GOTO", u"goto"));
  EXPECT_FALSE(sameText(u"\u0100", u"\u0101"));
}

// Every pair of characters up to the display forms of the board codes (U+0100-U+01FF): equal
// only when they are one character or the same ASCII letter in two cases.
TEST(BoardCase, OnlyAsciiLettersFoldAcrossTheBoardsCharacters) {
  auto letter = [](char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); };
  int wrong = 0;
  for (char16_t a = 0; a < 0x200; ++a)
    for (char16_t b = 0; b < 0x200; ++b) {
      const bool expected = a == b || (letter(a) && letter(b) && (a | 0x20) == (b | 0x20));
      const bool same = sameText(QStringView(&a, 1), QStringView(&b, 1));
      if ((same != expected || sameChar(QChar(a), QChar(b)) != expected) && ++wrong <= 5)
        ADD_FAILURE() << "U+" << std::hex << int(a) << " and U+" << int(b);
    }
  EXPECT_EQ(wrong, 0);
}

TEST(BoardCase, SearchFoldsOnlyAsciiLetters) {
  struct Case {
    QString text, term;
    qsizetype from, expected;
  } cases[] = {
      {"AAA", "A", 0, 0},  {"AAA", "A", 1, 1},   {"AAA", "A", 3, -1},  {"10 GOTO 20", "goto", 0, 3},
      {"x", "", 0, -1},    {"ab", "abc", 0, -1}, {"[@", "{`", 0, -1},  {"AB", "b", -5, 1},
      {QString(QChar(0x101)), QString(QChar(0x100)), 0, -1},
      {QString(QChar(0x100)), QString(QChar(0x100)), 0, 0},
      {QStringLiteral(u"[\u01B4][\u01B3]"), QStringLiteral(u"[\u01B3]"), 0, 3},
  };
  for (const Case& c : cases) EXPECT_EQ(indexOf(c.text, c.term, c.from), c.expected) << c.term.toStdString();
}

}  // namespace
