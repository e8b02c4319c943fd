// Rebuilding the per-dialect rule rows from the rule data and the colour pairs.
#include "analysis/SyntaxRules.h"

#include "analysis/SyntaxRuleData.h"

#include <algorithm>

namespace RegModule {

// A pattern that does not compile raises nothing here; markBytes finds out through isValid() and
// throws.
MyRegStyle::MyRegStyle(const QString& pattern, SyntaxColor color, qint64 type, qint64 match)
    : mColor(color), mMatch(match), mPattern(pattern), mType(type), mRegex(pattern, kRuleOptions) {}

SyntaxColor MyRegStyle::FindColor() const { return GetForeSyntaxColor(int(mType)); }

namespace {

// The colour pair of each coloured type, by type id.
const ColorPair& settingOf(int type) {
  // The position in this array is the type id, 0 to 11. It holds pointers, so although it is built
  // once, each rebuild reads the current colours. Types 12 to 15 have no pair: their rows must be
  // Paint::Fixed, or at() throws.
  static const std::array<const ColorPair*, 12> pairs{
      &gLinecolor, &gNumcolor, &gBincolor,  &gHexcolor,   &gStringcolor, &gRemcolor,
      &gVarcolor,  &gArraycolor, &gLoopcolor, &gCompcolor, &gJumpcolor,  &gOpcolor};
  return *pairs.at(std::size_t(type));
}

void buildRow(int dialect) {
  gSyncTarget = dialect;
  for (const RuleData::RuleRow& row : RuleData::rules(dialect)) {
    const bool fixed = row.paint == RuleData::Paint::Fixed;
    const SyntaxColor light = fixed ? row.light : settingOf(row.type)[0];
    const SyntaxColor dark = fixed ? row.dark : settingOf(row.type)[1];
    MakeSyntaxColor(RuleData::pattern(row), light, dark, row.type, row.group);
  }
}

}  // namespace

void MakeSyntaxColorOrv() { buildRow(1); }
void MakeSyntaxColorFen() { buildRow(2); }
void MakeSyntaxColorTov() { buildRow(3); }

void MakeSyntaxColor() {
  // Counters are raised before use, so -1 puts the first record in column 0; 27 rules then leave
  // 53.
  gSyncCount.at(1) = -1;
  MakeSyntaxColorOrv();
  gSyncCount.at(2) = -1;
  MakeSyntaxColorFen();
  gSyncCount.at(3) = -1;
  MakeSyntaxColorTov();
}

void MakeSyntaxColor(const QString& pattern, SyntaxColor light, SyntaxColor dark, qint64 type,
                     qint64 match) {
  SycRow& row = gSyc.at(std::size_t(gSyncTarget));
  qint64& last = gSyncCount.at(std::size_t(gSyncTarget));

  auto lightRule = std::make_shared<MyRegStyle>(pattern, light, type, match);
  lightRule->regex().optimize();  // compile now, once for both records, not on first colouring
  // Starting from -1, light records land on even columns, which is why markBytes can step by two
  // and visit each rule once.
  row.at(std::size_t(++last)) = lightRule;

  auto darkRule = std::make_shared<MyRegStyle>(*lightRule);
  darkRule->mColor = dark;
  row.at(std::size_t(++last)) = std::move(darkRule);
}

void InstallMakeSyntaxColorHook() {
  gMakeSyntaxColorHook = [] { MakeSyntaxColor(); };
}

qint64 lastRuleColumn(int dialect) {
  if (dialect < 1 || dialect >= kSycRows) return -1;
  // A failed append leaves the counter at 61, one past the end; the clamp keeps readers within
  // column 60.
  return std::min<qint64>(gSyncCount[std::size_t(dialect)], kSycColumns - 1);
}

}  // namespace RegModule
