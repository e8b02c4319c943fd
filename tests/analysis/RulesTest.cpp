// The rule tables: rebuild, pairs, the byte-exact rule data, the append limit and the type lookups.
#include "AnalysisTestUtil.h"

#include "analysis/SyntaxRuleData.h"
#include "analysis/SyntaxTypes.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace RegModule;
using kwtest::useDefaultColours;

TEST(RuleTables, RebuildFillsThreeRowsOfPairs) {
  useDefaultColours();
  EXPECT_EQ(gSyncCount[1], 53);
  EXPECT_EQ(gSyncCount[2], 35);
  EXPECT_EQ(gSyncCount[3], 51);
  EXPECT_EQ(gSyncTarget, 3);
  EXPECT_FALSE(gSyc[0][0]) << "row 0 is never filled";

  int patterns = 0;
  for (int d = 1; d <= 3; ++d) {
    for (qint64 c = 0; c <= gSyncCount[d]; c += 2) {
      SCOPED_TRACE(testing::Message() << "row " << d << " column " << c);
      const MyRegStyle& light = *gSyc[d][c];
      const MyRegStyle& dark = *gSyc[d][c + 1];
      EXPECT_EQ(dark.mPattern, light.mPattern);
      EXPECT_EQ(dark.mType, light.mType);
      EXPECT_EQ(dark.mMatch, light.mMatch);
      EXPECT_TRUE(light.regex().isValid()) << light.regex().errorString().toStdString();
      EXPECT_EQ(light.regex().patternOptions(), kRuleOptions);
      if (light.mType < 12) {
        EXPECT_EQ(light.mColor, GetForeSyntaxColor(int(light.mType)));
        EXPECT_EQ(dark.mColor, kwtest::darkOf(light.mColor));
      }
      ++patterns;
    }
  }
  EXPECT_EQ(patterns, 71);
}

TEST(RuleTables, RuleDataIsByteExact) {
  EXPECT_EQ(qstrlen(RuleData::contextList(RuleData::Ctx::Orv)), 2128u);
  EXPECT_EQ(qstrlen(RuleData::contextList(RuleData::Ctx::Fen)), 203u);
  EXPECT_EQ(qstrlen(RuleData::contextList(RuleData::Ctx::Tov)), 243u);

  useDefaultColours();
  // Composite patterns, the rules written with characters awkward to quote, and fixed colours.
  struct Row {
    const char* name;
    int dialect;
    int column;
    const char* head;  // the pattern starts with it
    const char* tail;  // and ends with it
    qint64 type, match;
    SyntaxColor light;  // 0: from the colour setting
  } const rows[] = {
      {"classic VAR after keyword", 1, 6, "(?<=IF|THEN|ELSE|", "|COPY|LEN|STR\\$|:|;|,|\\s)\\s*([A-Z])", kTokVAR, 1, 0},
      {"classic VAR before keyword", 1, 8, "(?<=[^A-Z#])\\s*([A-Z])\\s*(IF|THEN|", "|:|;|,|\\s)", kTokVAR, 1, 0},
      {"classic BIN", 1, 14, "`[01]*", "`[01]*", kTokBIN, 0, 0},
      {"classic IN", 1, 34, "IN", "IN", kTokCMD, 0, 0x000000},
      {"classic CMD", 1, 38, "UP|DOWN|", "|CLV|CLT|CLO|CLEAR", kTokCMD, 0, 0x0F0F0F},
      {"classic M:Bit", 1, 40, "pouse|showNumber|", "|pinsSetPullDown|pinsSetPullNone", kTokMBit, 0, 0xCD6906},
      {"classic DELIM", 1, 42, ":|;|,", ":|;|,", kTokDELIM, 0, 0x050505},
      {"classic STRING", 1, 50, "\".*?(\"|$)", "\".*?(\"|$)", kTokSTRING, 0, 0},
      {"classic REM", 1, 52, "('|REM).*$", "('|REM).*$", kTokREM, 0, 0},
      {"script negative", 2, 12, "(?<=log|led|", "|echo|cat|:|;|,|\\s)\\s*(\\-[0-9]\\d*)", kTokDEC, 1, 0},
      {"script jump", 2, 20, "function|return}", "function|return}", kTokJUMP, 0, 0},
      {"script REM", 2, 34, "(//).*$", "(//).*$", kTokREM, 0, 0},
      {"tile VAR after keyword", 3, 6, "(?<=IF|THEN|GOTO|END|", "|DRAW|:|;|,|\\s)\\s*([A-Z])", kTokVAR, 1, 0},
      {"tile CMD", 3, 38, "UP|DOWN|LEFT|RIGHT|SPACE|BTN|ANA|LED|OUTP|OUT|", "|CLV|CLT|CLO|CLEAR", kTokCMD, 0, 0x0F0F0F},
      {"tile REM", 3, 50, "('|REM).*$", "('|REM).*$", kTokREM, 0, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const MyRegStyle& rule = *gSyc[r.dialect][r.column];
    EXPECT_TRUE(rule.mPattern.startsWith(QLatin1String(r.head))) << rule.mPattern.left(80).toStdString();
    EXPECT_TRUE(rule.mPattern.endsWith(QLatin1String(r.tail))) << rule.mPattern.right(80).toStdString();
    EXPECT_EQ(rule.mType, r.type);
    EXPECT_EQ(rule.mMatch, r.match);
    if (r.light) {
      EXPECT_EQ(rule.mColor, r.light);
    }
  }
  EXPECT_EQ(gSyc[1][6]->mPattern.size(), 4 + 2128 + 11);
}

TEST(RuleTables, ColourChangesWaitForTheRebuild) {
  useDefaultColours();
  const int varColumn = 6;  // classic rule 4, a VAR rule
  gVarcolor[0] = 0x123456;
  EXPECT_EQ(gSyc[1][varColumn]->mColor, GetForeSyntaxColor(kTokVAR));
  MakeSyntaxColor();
  EXPECT_EQ(gSyc[1][varColumn]->mColor, 0x123456u);
  gVarcolor[0] = GetForeSyntaxColor(kTokVAR);
}

TEST(RuleTables, DerivingTheDarkColoursRebuildsThroughTheHook) {
  kwtest::clearRuleTables();
  PreferClass prefs{PreferClass::InitialValuesOnly{}};
  gMakeSyntaxColorHook = nullptr;
  prefs.SetBlackSyntaxColor();
  EXPECT_EQ(gSyncCount[1], 0) << "no hook, no rebuild";
  InstallMakeSyntaxColorHook();
  prefs.SetBlackSyntaxColor();
  EXPECT_EQ(gSyncCount[1], 53);
}

TEST(RuleTables, AppendingPastColumn60Throws) {
  useDefaultColours();
  gSyncTarget = 2;  // 36 records: room for 12 more pairs
  for (int i = 0; i < 12; ++i) MakeSyntaxColor(QStringLiteral("X"), 1, 2, kTokVAR, 0);
  EXPECT_EQ(gSyncCount[2], 59);
  // The 31st pair: its light record takes column 60, its dark one has no column.
  EXPECT_THROW(MakeSyntaxColor(QStringLiteral("Y"), 3, 4, kTokVAR, 0), std::out_of_range);
  EXPECT_EQ(gSyncCount[2], 61);
  EXPECT_EQ(gSyc[2][60]->mPattern, QStringLiteral("Y"));
  EXPECT_EQ(lastRuleColumn(2), 60);

  // A shorter rebuild leaves the old records past the new last column; readers stop before them.
  MakeSyntaxColor();
  EXPECT_EQ(gSyncCount[2], 35);
  EXPECT_EQ(gSyc[2][36]->mPattern, QStringLiteral("X"));
}

TEST(TokenTypes, LookupsByColourAndId) {
  struct Case {
    SyntaxColor colour;
    const char* name;
  } const cases[] = {
      {0x000000, "EOL"},  {0x000001, "EOL"},    {0xFF0001, "VAR"},   {0xCD6907, "M:Bit"},
      {0x888800, "LINE"}, {0x888801, "LINE"},   {0xF0F0F1, "CMD"},   {0xFAFAFA, "DELIM"},
      {0x123456, "N.A."}, {0x0F0F0F, "N.A."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(GetSyntaxTypeName(c.colour), QLatin1String(c.name));
  }
  EXPECT_EQ(GetSyntaxTypeID(0x123456), kNoType);
  EXPECT_EQ(markerTwin(0x0000FF), 0x0000FEu);
  EXPECT_EQ(GetForeSyntaxColor(16), 0x000000u);
  EXPECT_EQ(GetForeSyntaxColor(-1), 0x000000u);

  // Every marker and every twin must lead back to its own type, or tokens would be misnamed.
  for (int t = 0; t < kTokCount; ++t) {
    if (t == kTokEOL) continue;  // black: shared with "nothing matched", by design
    EXPECT_EQ(GetSyntaxTypeID(GetForeSyntaxColor(t)), t) << t;
    EXPECT_EQ(GetSyntaxTypeID(markerTwin(GetForeSyntaxColor(t))), t) << t;
  }
}
