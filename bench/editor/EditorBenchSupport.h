// What the editor window's benchmarks share: a program of the wanted size and the preferences
// the window reads.
#pragma once

#include "analysis/SyntaxRules.h"
#include "prefs/PreferClass.h"

#include <QString>

namespace editorbench {

// An Orvane BASIC program of 53-byte lines, cut to bytes characters.
inline QString program(qsizetype bytes) {
  QString text;
  text.reserve(bytes + 64);
  for (int line = 10; text.size() < bytes; line += 10)
    text += QStringLiteral("%1 PRINT \"HELLO\":A=A+#1F:IF A>10 GOTO %1 'loop\n").arg(line);
  return text.left(bytes);
}

// The preferences and the colouring rules, once per run.
inline void setUpPreferences() {
  if (AppModule::gPref) return;
  RegModule::InstallMakeSyntaxColorHook();
  AppModule::gPref = new PreferClass;
}

}  // namespace editorbench
