// The real tokeniser in front of the converter: a BASIC program as the editor would hand it over.
#pragma once

#include "analysis/BoardText.h"
#include "analysis/SyntaxRules.h"
#include "analysis/Tokeniser.h"
#include "microbit/MicroBitModule.h"
#include "prefs/PreferClass.h"

#include <QStringList>

namespace kwtest {

// The colouring rules built as the preferences build them at start-up (the tokeniser uses them).
inline void buildRules() {
  static bool done = false;
  if (done) return;
  done = true;
  RegModule::InstallMakeSyntaxColorHook();
  PreferClass prefs{PreferClass::InitialValuesOnly{}};
  prefs.SetForeSyntaxColor();
  prefs.SetBlackSyntaxColor();
}

struct Tokenised {
  QStringList variables;
  MicroBitModule::TokenList tokens;
};

inline Tokenised tokenised(const QString& program) {
  buildRules();
  const RegModule::TokenAnalysis a = RegModule::tokenise(1, RegModule::toBoardText(program));
  Tokenised t;
  for (const RegModule::TokenRow& r : a.rows) t.tokens.push_back({r.type, r.text});
  if (a.symbols)
    for (const RegModule::Symbol& s : *a.symbols) t.variables << s.text;
  return t;
}

// The JavaScript of a program whose lines are joined by line feeds.
inline QString js(const QString& program) {
  const Tokenised t = tokenised(program);
  return MicroBitModule::ConvertMicroBitJS(t.variables, t.tokens);
}

}  // namespace kwtest
