// The board code set, its tables, the character-to-code lookup and the half-width folding.
#include "charset/OVFDModule.h"
#include "CharsetTestUtil.h"

#include <gtest/gtest.h>

using namespace OVFDModule;
using namespace charsettest;

namespace {

// Checks the tables behind the board's 256 character codes and the functions that use them.
// MakeKanaTable fills the global tables gOVKana, gOVZen and gOVFDU8, and the fixture builds them
// before each of its tests. boardCodeOf is compared with a plain search of those tables and with
// characters worked out by arithmetic, so an error shared by table and lookup still shows. The
// suites outside the fixture cover Init with its registered step and the folding of half-width
// text.
class BoardCodes : public testing::Test {
protected:
  void SetUp() override { MakeKanaTable(); }
};

// The lookup as the tables spell it: an exact search of gOVKana, then the map.
int linearLookup(const QString& ch) {
  // The list is asked before the map, so the map only answers for characters the list lacks.
  // U+0101 is not in the list, and the map gives 1 for it.
  const qint64 i = FindIndex(gOVKana, ch);
  if (i >= 0) return static_cast<int>(i);
  return gOVFDU8.value(ch, -1);
}

// The character of a code, written out independently of the tables under test.
char16_t expectedCharacter(int c) {
  // Code 160 is the yen sign, not U+00A0 as plain Latin-1 would have it.
  if (c == 160) return 0x00A5;
  // The half-width block runs in step with the codes: 177 gives 0xFF61 + 16 = U+FF71, and 223 ends
  // it at U+FF9F.
  if (c >= 161 && c <= 223) return static_cast<char16_t>(0xFF61 + (c - 161));
  return static_cast<char16_t>(c);
}

}  // namespace

TEST_F(BoardCodes, EveryCodeHasItsCharacterAndLooksUpToItself) {
  for (int c = 0; c < 256; ++c) {
    SCOPED_TRACE(c);
    const QString ch = gOVKana[c];
    // One UTF-16 unit per entry is what makes at(0) the whole character in the checks below.
    ASSERT_EQ(ch.size(), 1);
    EXPECT_EQ(ch.at(0).unicode(), expectedCharacter(c));
    EXPECT_EQ(FindIndex(gOVKana, ch), c);
    EXPECT_EQ(boardCodeOf(ch.at(0).unicode()), c);
    EXPECT_EQ(linearLookup(ch), c);
    // The offset form answers for the code, except in the ASCII range.
    const int offsetCode = (c >= 32 && c <= 127) ? -1 : c;
    // Code 31 is reached through U+011F, while U+0120, the offset form of 32, gives -1; from
    // U+0180 on the offset forms answer again.
    EXPECT_EQ(boardCodeOf(char32_t(0x100 + c)), offsetCode);
  }
}

TEST_F(BoardCodes, LookupOfSingleCharacters) {
  struct Case {
    const char* name;
    char32_t ch;
    int code;
  };
  static constexpr Case cases[] = {
      {"capital A", U'A', 65},
      {"small a: no case folding", U'a', 97},
      {"e acute, a graphics code", U'\u00E9', 233},
      {"yen sign", U'\u00A5', 160},
      {"half-width voiced mark", U'\uFF9E', 222},
      {"NUL", U'\u0000', 0},
      {"offset NUL", U'\u0100', 0},
      {"offset 1", U'\u0101', 1},
      {"offset 31", U'\u011F', 31},
      {"offset yen", U'\u01A0', 160},
      {"offset 255", U'\u01FF', 255},
      {"A grave: Latin-1 without a code", U'\u00C0', -1},
      {"full-width yen: folded before any lookup", U'\uFFE5', -1},
      {"offset space", U'\u0120', -1},
      {"offset A", U'\u0141', -1},
      {"first unit past the offset forms", U'\u0200', -1},
      {"full-width katakana A", U'\u30A2', -1},
      {"outside the BMP", U'\U0001F600', -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(boardCodeOf(c.ch), c.code);
    // A single QChar cannot hold a character above U+FFFF. Cut to 16 bits, U+1F600 would become
    // U+F600 and the search would be asked about another character.
    if (c.ch <= 0xFFFF) {
      EXPECT_EQ(linearLookup(QString(QChar(char16_t(c.ch)))), c.code);
    }
  }
}

// The constant-time lookup must answer exactly like the search the tables describe.
TEST_F(BoardCodes, ConstantTimeLookupEqualsLinearSearchOverTheWholeBMP) {
  int mismatches = 0;
  for (int u = 0; u <= 0xFFFF; ++u) {
    const int fast = boardCodeOf(char32_t(u));
    const int slow = linearLookup(QString(QChar(char16_t(u))));
    // Every difference is counted but only the first five are reported, so a broken table does not
    // flood the log with thousands of lines.
    if (fast != slow && ++mismatches <= 5) ADD_FAILURE() << "U+" << std::hex << u << ": " << fast << " vs " << slow;
  }
  EXPECT_EQ(mismatches, 0);
}

TEST_F(BoardCodes, FindIndexIsAnExactFirstMatchSearch) {
  // An empty string is not found, because each entry of the table holds one character.
  EXPECT_EQ(FindIndex(gOVKana, QString()), -1);
  EXPECT_EQ(FindIndex(QStringList(), QStringLiteral("A")), -1);
  const QStringList values{QStringLiteral("ab"), QStringLiteral("AB"), QStringLiteral("ab")};
  // The value stands at 0 and at 2; the first position is the answer.
  EXPECT_EQ(FindIndex(values, QStringLiteral("ab")), 0);
  EXPECT_EQ(FindIndex(values, QStringLiteral("AB")), 1);
  EXPECT_EQ(FindIndex(values, QStringLiteral("Ab")), -1);
}

TEST_F(BoardCodes, FullWidthTableHoldsDisplayCharactersOnly) {
  for (int c = 0; c < 256; ++c) {
    SCOPED_TRACE(c);
    if (c >= 32 && c <= 127) {
      EXPECT_EQ(gOVZen[c], QString(QChar(c)));
    } else if (c == 160) {
      EXPECT_EQ(gOVZen[c], U(u"\uFFE5"));
    } else if (c >= 161 && c <= 221) {
      // The full-width entry is the narrow decomposition of the half-width character.
      const QChar half = gOVKana[c].at(0);
      // Qt's Unicode data serves as the independent source here: U+FF71, code 177, has a narrow
      // decomposition to U+30A2. The range stops at 221 because the two sound marks decompose to
      // the combining forms instead.
      EXPECT_EQ(half.decompositionTag(), QChar::Narrow);
      EXPECT_EQ(units(gOVZen[c]), units(half.decomposition()));
    } else if (c < 222 || c > 223) {
      // Reached for codes 0 to 31, 128 to 159 and 224 to 255, which have no full-width entry.
      // Codes 222 and 223 fall through to the checks after the loop.
      EXPECT_TRUE(gOVZen[c].isEmpty());
    }
  }
  // The sound marks are the spacing ones, not the combining U+3099 and U+309A.
  EXPECT_EQ(units(gOVZen[222]), "U+309B");
  EXPECT_EQ(units(gOVZen[223]), "U+309C");
}

TEST_F(BoardCodes, BuildingAgainGivesTheSameTables) {
  // These are copies, so the rebuilt globals are compared with their earlier contents and not with
  // themselves.
  const auto kana = gOVKana;
  const auto zen = gOVZen;
  const auto map = gOVFDU8;
  MakeKanaTable();
  EXPECT_EQ(gOVKana, kana);
  EXPECT_EQ(gOVZen, zen);
  EXPECT_EQ(gOVFDU8, map);
  EXPECT_EQ(gOVFDU8.size(), 288);
  EXPECT_EQ(gOVFDU8.value(QString(QChar(0x100))), 0);
  EXPECT_FALSE(gOVFDU8.contains(QString(QChar(0x120))));
  // U+00E9 gets its code 233 from the list alone, so the map does not hold it.
  EXPECT_FALSE(gOVFDU8.contains(QString(QChar(0xE9))));
}

TEST(BoardCodesInit, BuildsTheTablesThenRunsTheRegisteredStepLast) {
  int calls = 0;
  QString seenA;
  setInitRAZarCodeHook([&] {
    ++calls;
    // Read inside the step, so this is the table as it stands at the moment the step runs.
    seenA = gOVKana[65];
  });
  Init();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(seenA, QStringLiteral("A"));
  EXPECT_EQ(gOVFDU8.size(), 288);

  // An empty function takes the step away. The lambda refers to this test's locals, so it must not
  // stay registered after the test ends.
  setInitRAZarCodeHook({});
  Init();
  EXPECT_EQ(calls, 1);
}

// The folding goes to the offset form, 0x100 plus the board code: U+FF76 is code 182, or 0xB6, and
// becomes U+01B6. The yen sign, code 160, becomes U+01A0. Characters already in offset form pass
// through unchanged.
TEST(BoardCodesHalfWidth, HanU8ToU8FoldsYenAndHalfWidthKanaOnly) {
  static constexpr TextCase cases[] = {
      {"voiced pair", u"\uFF76\uFF9E", u"\u01B6\u01DE"},
      {"yen and digits", u"\u00A5" u"100", u"\u01A0" u"100"},
      {"first and last half-width", u"\uFF61\uFF9F", u"\u01A1\u01DF"},
      {"full-width, ASCII, controls and offsets stay", u"\u30AC\uFFE5A\t\u0101\u01A0", u"\u30AC\uFFE5A\t\u0101\u01A0"},
      {"empty", u"", u""},
  };
  checkTexts(cases, HanU8ToU8);
}
