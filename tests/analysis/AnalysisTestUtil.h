// Shared helpers of the analysis tests: default colour pairs, byte texts, colours read back.
#pragma once

#include "analysis/SyntaxRules.h"

#include <QByteArray>
#include <QString>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <array>
#include <optional>

namespace kwtest {

inline std::array<RegModule::ColorPair*, 12> colourPairs() {
  using namespace RegModule;
  return {&gLinecolor, &gNumcolor, &gBincolor, &gHexcolor, &gStringcolor, &gRemcolor,
          &gVarcolor, &gArraycolor, &gLoopcolor, &gCompcolor, &gJumpcolor, &gOpcolor};
}

// A dark colour distinct from every light one, so tests can tell the two columns apart.
constexpr RegModule::SyntaxColor darkOf(RegModule::SyntaxColor light) { return light ^ 0xFFFFFF; }

// Light entries at their defaults, dark entries darkOf them, rule rows rebuilt.
inline void useDefaultColours() {
  const auto pairs = colourPairs();
  for (int t = 0; t < 12; ++t) {
    (*pairs[std::size_t(t)])[0] = RegModule::GetForeSyntaxColor(t);
    (*pairs[std::size_t(t)])[1] = darkOf(RegModule::GetForeSyntaxColor(t));
  }
  RegModule::MakeSyntaxColor();
}

// The rule tables as they are before the preferences exist.
inline void clearRuleTables() {
  RegModule::gSyc = {};
  RegModule::gSyncCount = {};
  RegModule::gSyncTarget = 0;
}

inline QByteArray bytes(const char* text) { return QByteArray(text); }

// The foreground colour the block layouts give the character at pos, if any.
inline std::optional<RegModule::SyntaxColor> colourAt(const QTextDocument& doc, int pos) {
  const QTextBlock block = doc.findBlock(pos);
  std::optional<RegModule::SyntaxColor> found;
  for (const QTextLayout::FormatRange& f : block.layout()->formats()) {
    const int at = pos - block.position();
    if (at >= f.start && at < f.start + f.length)
      found = RegModule::SyntaxColor(f.format.foreground().color().rgb() & 0xFFFFFF);
  }
  return found;
}

}  // namespace kwtest
