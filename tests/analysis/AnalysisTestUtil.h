// Shared helpers of the analysis tests: default colour pairs, byte texts, colours read back.
#pragma once

#include "analysis/SyntaxRules.h"
#include "prefs/PreferClass.h"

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

// The dark-background colour the preferences derive from a light one.
inline RegModule::SyntaxColor darkOf(RegModule::SyntaxColor light) {
  return PreferClass::ConvBWColor(light, 1);
}

// What the preferences do when they are created: default light colours, dark ones derived, and
// the rebuild through the hook the shell installs at start-up.
inline void useDefaultColours() {
  RegModule::InstallMakeSyntaxColorHook();
  PreferClass prefs{PreferClass::InitialValuesOnly{}};
  prefs.SetForeSyntaxColor();
  prefs.SetBlackSyntaxColor();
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
