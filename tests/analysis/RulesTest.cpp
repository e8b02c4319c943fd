// The rule tables: rebuild, pairs, the byte-exact rule data, the append limit and the type lookups.
#include "AnalysisTestUtil.h"

#include "analysis/SyntaxRuleData.h"
#include "analysis/SyntaxTypes.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>

#include <span>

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

namespace {

// One rule pair as the dialect's rule list gives it: the pattern (whole, or for the long ones
// "sha256:" and the SHA-256 of its UTF-8), its length, its type, where its colours come from (a
// setting, or fixed light and dark colours) and the group it paints. In the classic context
// list and the extension-word rule, runningTimeMicros and IsBtnAB stand before runningTime and
// IsBtnA, so an alternation takes the longer word whole.
struct ExpectedRule {
  const char* pattern;
  int length;
  int type;
  ColorPair* setting;
  SyntaxColor light, dark;
  int group;
};

QByteArray sha256(const QString& text) {
  return QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex();
}

}  // namespace

// The published table lists runningTime before runningTimeMicros, IsBtnA before IsBtnAB and, in
// the tile-board command rule, CH before CHR$, so the longer words could never match whole; ours
// puts each longer word first. The script dialect's word rules take whole words only (else holds
// no "ls", pwmt and scroll are not cut short). The comment rules of all three dialects begin
// outside quotes only and paint their group 1. The script rule of function and return ends at
// "return": with a closing brace after it, "return" alone was never coloured. Every other byte
// is the published one.
TEST(RuleTables, RuleDataIsByteExact) {
  const ExpectedRule kClassic[] = {
      {R"~([0-9]\d*)~", 8, kTokDEC, &gNumcolor, 0, 0, 0},  // 1
      {R"~(^[1-9]\d*\s)~", 11, kTokLINE, &gLinecolor, 0, 0, 0},  // 2
      {R"~((?<=[^A-Z#])\s*([A-Z])\s*([^A-Z]))~", 33, kTokVAR, &gVarcolor, 0, 0, 1},  // 3
      {"sha256:4e2ea112b2bb56192ad3d69dde68f786410a1b767f9dbc47749ae7b73669923f", 2143, kTokVAR, &gVarcolor, 0, 0, 1},  // 4
      {"sha256:a7ef1cae89644bd767f6b89fe6bed0a6ed510b96007447225b94bab3bf6b015a", 2155, kTokVAR, &gVarcolor, 0, 0, 1},  // 5
      {R"~(([A-Z][A-Z])\s*(?=\=))~", 21, kTokVAR, &gVarcolor, 0, 0, 0},  // 6
      {R"~(#[0-9A-F]*)~", 10, kTokHEX, &gHexcolor, 0, 0, 0},  // 7
      {R"~(`[01]*)~", 6, kTokBIN, &gBincolor, 0, 0, 0},  // 8
      {R"~(AND|OR|NOT|MOD)~", 14, kTokOPCODE, &gOpcolor, 0, 0, 0},  // 9
      {R"~([\=\+\-\*\/\%\^\&\~\|\<\>\!\(\)])~", 32, kTokOPCODE, &gOpcolor, 0, 0, 0},  // 10
      {"sha256:0f32cf89b67c5a64c7377967b575644f2ce3396569e7f7cf77ced8d48f8ae38d", 2148, kTokDEC, &gNumcolor, 0, 0, 1},  // 11
      {R"~((?<=AND|OR|NOT|MOD)\s*(\-[0-9]\d*))~", 34, kTokDEC, &gNumcolor, 0, 0, 1},  // 12
      {R"~((?<=[\=\+\,\*\/\%\^\&\~\!])\s*(\-[0-9]\d*))~", 42, kTokDEC, &gNumcolor, 0, 0, 1},  // 13
      {R"~((?<=GOTO|GOSUB|GSB)\s*(@\w+))~", 28, kTokDEC, &gNumcolor, 0, 0, 1},  // 14
      {R"~(IF|THEN|ELSE|ELIF)~", 17, kTokCOMP, &gCompcolor, 0, 0, 0},  // 15
      {R"~(FOR|TO|STEP|NEXT)~", 16, kTokLOOP, &gLoopcolor, 0, 0, 0},  // 16
      {R"~(GO\s*TO|GO\s*SUB|GSB|RETURN|RTN)~", 31, kTokJUMP, &gJumpcolor, 0, 0, 0},  // 17
      {R"~(IN)~", 2, kTokCMD, nullptr, 0x000000, 0xFFFFFF, 0},  // 18
      {R"~(FILES)~", 5, kTokCMD, nullptr, 0x000000, 0xFFFFFF, 0},  // 19
      {"sha256:52407da9ca4749ecaa25e57c14493b4c7a7b71e2b550265c2f96e1e8b1eac7b4", 397, kTokCMD, nullptr, 0x0F0F0F, 0xF0F0F0, 0},  // 20
      {"sha256:0ff60e712ed52e30f780dfe7f0465cd19a253233a144c1207aafe6a53f146952", 1642, kTokMBit, nullptr, 0xCD6906, 0xCD6906, 0},  // 21
      {R"~(:|;|,)~", 5, kTokDELIM, nullptr, 0x050505, 0xFAFAFA, 0},  // 22
      {R"~(\s)~", 2, kTokEOL, nullptr, 0x000000, 0xFFFFFF, 0},  // 23
      {R"~(\[.+?\])~", 7, kTokARRAY, &gArraycolor, 0, 0, 0},  // 24
      {R"~(@\w+)~", 4, kTokDEC, &gNumcolor, 0, 0, 0},  // 25
      {R"~(".*?("|$))~", 9, kTokSTRING, &gStringcolor, 0, 0, 0},  // 26
      {R"~(^(?:[^"\n@]|"[^"\n]*"|@[^ :'"\n]*+)*?(('|REM).*)$)~", 49, kTokREM, &gRemcolor, 0, 0, 1},  // 27
  };
  const ExpectedRule kScript[] = {
      {R"~([0-9]\d*)~", 8, kTokDEC, &gNumcolor, 0, 0, 0},  // 1
      {R"~(\b(?:var|multiple|Array)\b)~", 26, kTokVAR, &gVarcolor, 0, 0, 0},  // 2
      {R"~(0x[0-9A-F]*)~", 11, kTokHEX, &gHexcolor, 0, 0, 0},  // 3
      {R"~([\=\+\-\*\/\%\^\&\~\|\<\>\!])~", 28, kTokOPCODE, &gOpcolor, 0, 0, 0},  // 4
      {R"~(\>\>|\<\<|\<\=|\>\=|\<\>|\!\=)~", 29, kTokOPCODE, &gOpcolor, 0, 0, 0},  // 5
      {R"~(\b(?:new|this)\b)~", 16, kTokOPCODE, &gOpcolor, 0, 0, 0},  // 6
      {"sha256:901b825b036d897f07c5ba400faf1593607b84c679b742a29bb43746e0e4efd6", 223, kTokDEC, &gNumcolor, 0, 0, 1},  // 7
      {R"~((?<=[\=\+\,\*\/\%\^\&\~\!])\s*(\-[0-9]\d*))~", 42, kTokDEC, &gNumcolor, 0, 0, 1},  // 8
      {R"~(\b(?:if|else)\b)~", 15, kTokCOMP, &gCompcolor, 0, 0, 0},  // 9
      {R"~(\b(?:try|catch|throw)\b)~", 23, kTokLOOP, &gLoopcolor, 0, 0, 0},  // 10
      {R"~(\b(?:function|return)\b)~", 23, kTokJUMP, &gJumpcolor, 0, 0, 0},  // 11
      {R"~(\b(?:while|break)\b)~", 19, kTokLOOP, &gLoopcolor, 0, 0, 0},  // 12
      {R"~(\bIN\b)~", 6, kTokCMD, nullptr, 0x000000, 0xFFFFFF, 0},  // 13
      {"sha256:4f8855b36ec5311e90e189ea4483347d52d7f2f1dede1d59a331bef962dcb89c", 198, kTokCMD, nullptr, 0x0F0F0F, 0xF0F0F0, 0},  // 14
      {R"~(:|;|,)~", 5, kTokDELIM, nullptr, 0x050505, 0xFAFAFA, 0},  // 15
      {R"~(\s)~", 2, kTokEOL, nullptr, 0x000000, 0xFFFFFF, 0},  // 16
      {R"~(".*?("|$))~", 9, kTokSTRING, &gStringcolor, 0, 0, 0},  // 17
      {R"~(^(?:[^"\n]|"[^"\n]*")*?(//.*)$)~", 30, kTokREM, &gRemcolor, 0, 0, 1},  // 18
  };
  const ExpectedRule kTile[] = {
      {R"~([0-9]\d*)~", 8, kTokDEC, &gNumcolor, 0, 0, 0},  // 1
      {R"~(^[1-9]\d*\s)~", 11, kTokLINE, &gLinecolor, 0, 0, 0},  // 2
      {R"~((?<=[^A-Z#])\s*([A-Z])\s*([^A-Z]))~", 33, kTokVAR, &gVarcolor, 0, 0, 1},  // 3
      {"sha256:0773b19946c857b1d1a3f8901641521971c2fee7442767048734e4439b69f82b", 258, kTokVAR, &gVarcolor, 0, 0, 1},  // 4
      {"sha256:fb29975f73ec0ad7cdefffb8f85b61ac40f30064c24e423494dd05bbd590bd22", 270, kTokVAR, &gVarcolor, 0, 0, 1},  // 5
      {R"~(([A-Z][A-Z])\s*(?=\=))~", 21, kTokVAR, &gVarcolor, 0, 0, 0},  // 6
      {R"~(#[0-9A-F]*)~", 10, kTokHEX, &gHexcolor, 0, 0, 0},  // 7
      {R"~(`[01]*)~", 6, kTokBIN, &gBincolor, 0, 0, 0},  // 8
      {R"~(AND|OR|NOT|MOD)~", 14, kTokOPCODE, &gOpcolor, 0, 0, 0},  // 9
      {R"~([\=\+\-\*\/\%\^\&\~\|\<\>\!\(\)])~", 32, kTokOPCODE, &gOpcolor, 0, 0, 0},  // 10
      {"sha256:8ba3fb2d7315f8060a4e7c26d7d07044cf8cbea5ab86d7e3b851a5042c7b3b3a", 263, kTokDEC, &gNumcolor, 0, 0, 1},  // 11
      {R"~((?<=AND|OR|NOT|MOD)\s*(\-[0-9]\d*))~", 34, kTokDEC, &gNumcolor, 0, 0, 1},  // 12
      {R"~((?<=[\=\+\,\*\/\%\^\&\~\!])\s*(\-[0-9]\d*))~", 42, kTokDEC, &gNumcolor, 0, 0, 1},  // 13
      {R"~((?<=GOTO|GOSUB|GSB)\s*(@\w+))~", 28, kTokDEC, &gNumcolor, 0, 0, 1},  // 14
      {R"~(IF|THEN|ELSE|ELIF)~", 17, kTokCOMP, &gCompcolor, 0, 0, 0},  // 15
      {R"~(FOR|TO|STEP|NEXT)~", 16, kTokLOOP, &gLoopcolor, 0, 0, 0},  // 16
      {R"~(GO\s*TO|GO\s*SUB|GSB|RETURN|RTN)~", 31, kTokJUMP, &gJumpcolor, 0, 0, 0},  // 17
      {R"~(IN)~", 2, kTokCMD, nullptr, 0x000000, 0xFFFFFF, 0},  // 18
      {R"~(FILES)~", 5, kTokCMD, nullptr, 0x000000, 0xFFFFFF, 0},  // 19
      {"sha256:3f6237f0b14d11d8b9cfd6e7e994fefa8d2c5590d287afce5f752adc11622e58", 469, kTokCMD, nullptr, 0x0F0F0F, 0xF0F0F0, 0},  // 20
      {R"~(:|;|,)~", 5, kTokDELIM, nullptr, 0x050505, 0xFAFAFA, 0},  // 21
      {R"~(\s)~", 2, kTokEOL, nullptr, 0x000000, 0xFFFFFF, 0},  // 22
      {R"~(\[.+?\])~", 7, kTokARRAY, &gArraycolor, 0, 0, 0},  // 23
      {R"~(@\w+)~", 4, kTokDEC, &gNumcolor, 0, 0, 0},  // 24
      {R"~(".*?("|$))~", 9, kTokSTRING, &gStringcolor, 0, 0, 0},  // 25
      {R"~(^(?:[^"\n@]|"[^"\n]*"|@[^ :'"\n]*+)*?(('|REM).*)$)~", 49, kTokREM, &gRemcolor, 0, 0, 1},  // 26
  };

  // Twelve settings told apart by their colours, so each rule shows which one it reads.
  const auto pairs = kwtest::colourPairs();
  for (std::size_t i = 0; i < pairs.size(); ++i) *pairs[i] = {SyntaxColor(0x100000 + i), SyntaxColor(0x200000 + i)};
  MakeSyntaxColor();

  struct Dialect {
    const char* name;
    int row;
    std::span<const ExpectedRule> rules;
  } const dialects[] = {{"classic", 1, kClassic}, {"script", 2, kScript}, {"tile board", 3, kTile}};
  for (const Dialect& d : dialects) {
    ASSERT_EQ(gSyncCount[d.row], qint64(2 * d.rules.size() - 1)) << d.name;
    for (std::size_t i = 0; i < d.rules.size(); ++i) {
      SCOPED_TRACE(testing::Message() << d.name << " rule " << i + 1);
      const ExpectedRule& r = d.rules[i];
      const MyRegStyle& light = *gSyc[d.row][2 * i];
      const MyRegStyle& dark = *gSyc[d.row][2 * i + 1];
      const QLatin1StringView expected(r.pattern);
      EXPECT_EQ(light.mPattern.size(), r.length);
      if (expected.startsWith(QLatin1StringView("sha256:")))
        EXPECT_EQ(sha256(light.mPattern), QByteArray(r.pattern + 7));
      else
        EXPECT_EQ(light.mPattern, expected) << light.mPattern.toStdString();
      EXPECT_EQ(dark.mPattern, light.mPattern);
      for (const MyRegStyle* record : {&light, &dark}) {
        EXPECT_EQ(record->mType, r.type);
        EXPECT_EQ(record->mMatch, r.group);
      }
      EXPECT_EQ(light.mColor, r.setting ? (*r.setting)[0] : r.light);
      EXPECT_EQ(dark.mColor, r.setting ? (*r.setting)[1] : r.dark);
    }
  }

  // The three context lists whole.
  struct List {
    RuleData::Ctx ctx;
    int length;
    const char* sha;
  } const lists[] = {
      {RuleData::Ctx::Orv, 2128, "090bf51de7630181e1331c839b8aedfcbb44e2092d808e2730c424eb7221896a"},
      {RuleData::Ctx::Fen, 203, "4634f88879e6c239d218d72d65568bf218bd016a1ebfe530eb28a927bb4b6ad0"},
      {RuleData::Ctx::Tov, 243, "034308a1517fb4a42731e38817145d39d04a6c06e643e3b2193c7ab418e10a7c"},
  };
  for (const List& l : lists) {
    const QString text = QString::fromLatin1(RuleData::contextList(l.ctx));
    EXPECT_EQ(text.size(), l.length);
    EXPECT_EQ(sha256(text), QByteArray(l.sha));
  }
  useDefaultColours();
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
