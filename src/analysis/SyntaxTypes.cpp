// Token type names and the reverse lookup of marker colours.
#include "analysis/SyntaxTypes.h"

#include <array>
#include <string_view>

namespace RegModule {
namespace {

struct TypeRow {
  int id;
  std::string_view name;
};

// Ordered by id; the marker colours live with the colour pairs in RegModuleColors.h.
constexpr std::array<TypeRow, kTokCount> kTypes{{
    {kTokLINE, "LINE"},   {kTokDEC, "DEC"},   {kTokBIN, "BIN"},     {kTokHEX, "HEX"},
    {kTokSTRING, "STRING"}, {kTokREM, "REM"}, {kTokVAR, "VAR"},     {kTokARRAY, "ARRAY"},
    {kTokLOOP, "LOOP"},   {kTokCOMP, "COMP"}, {kTokJUMP, "JUMP"},   {kTokOPCODE, "OPCODE"},
    {kTokCMD, "CMD"},     {kTokDELIM, "DELIM"}, {kTokEOL, "EOL"},   {kTokMBit, "M:Bit"},
}};

// The lookups below use a type id directly as an index into kTypes, so a row out of place would
// give tokens the wrong name. The check runs at compile time.
constexpr bool idsInOrder() {
  for (int i = 0; i < kTokCount; ++i)
    if (kTypes[i].id != i) return false;
  return true;
}
static_assert(idsInOrder(), "kTypes must be indexed by type id");

}  // namespace

// The range check also covers kNoType (255), so an unmarked stretch whose colour no type owns is
// named "N.A.".
QString syntaxTypeName(int id) {
  if (id < 0 || id >= kTokCount) return QStringLiteral("N.A.");
  const std::string_view name = kTypes[id].name;
  return QString::fromLatin1(name.data(), qsizetype(name.size()));
}

// Types are tried in id order, so if two shared a marker the lower id would win. A marker 0x888800
// is recognised as itself and as its twin 0x888801.
int GetSyntaxTypeID(SyntaxColor colour) {
  for (int t = 0; t < kTokCount; ++t) {
    const SyntaxColor marker = GetForeSyntaxColor(t);
    if (colour == marker || colour == markerTwin(marker)) return t;
  }
  return kNoType;
}

QString GetSyntaxTypeName(SyntaxColor colour) { return syntaxTypeName(GetSyntaxTypeID(colour)); }

}  // namespace RegModule
