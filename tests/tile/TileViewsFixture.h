// What the tests of a Tovrik editor's tile views share: the terminal fixture's preferences and
// fake platform, the tokeniser's rules, the vocabularies built, the tile ports installed, and
// scripted pickers standing in for the picker windows.
#pragma once

#include "terminal/TermTestEnv.h"

#include "analysis/SyntaxRules.h"
#include "editor/EditWin.h"
#include "tile/TilePickers.h"
#include "tile/TileViews.h"
#include "tile/TovLanguage.h"

#include <QCoreApplication>
#include <QPointer>

#include <deque>
#include <functional>

namespace tiletest {

// Answers the tile view's picker calls from queues ("" or -1 when a queue is empty: a cancel).
class ScriptedPickers final : public kw::TilePickers {
public:
  ScriptedPickers() { mPrevious = kw::setTilePickers(this); }
  ~ScriptedPickers() override { kw::setTilePickers(mPrevious); }
  QString SpelItemDoCmd(QWidget*, QPoint, const QString& program) override {
    ++spelCalls;
    programs.append(program);
    if (commands.empty()) return {};
    QString next = commands.front();
    commands.pop_front();
    return next;
  }
  int ModifyDoCmd(QWidget*, QPoint) override {
    ++modifyCalls;
    if (whileModifyOpen) whileModifyOpen();
    if (operations.empty()) return -1;
    const int next = operations.front();
    operations.pop_front();
    return next;
  }
  std::deque<QString> commands;
  std::deque<int> operations;
  std::function<void()> whileModifyOpen;  // runs as the line's operation picker opens
  int spelCalls = 0, modifyCalls = 0;
  QStringList programs;

private:
  kw::TilePickers* mPrevious = nullptr;
};

inline void setUpTiles() {
  RegModule::MakeSyntaxColor();
  TovLanguage::resetTovLangForTest();
  TovLanguage::gQLn = 0;
  TovModule::gTovBoxZero = QStringLiteral("[0]");
  TovLanguage::SetTovLang();
  kw::setTileLanguagePort(&TileViews::ports());
  kw::setTileViewPort(&TileViews::ports());
}

inline void tearDownTiles() {
  kw::setTileLanguagePort(nullptr);
  kw::setTileViewPort(nullptr);
  TovLanguage::gQLn = 0;
  TovModule::gTovBoxZero = QStringLiteral("[0]");
}

// A code image of the given commands, filled as the compiler fills it.
inline QString image(const QString& commands) {
  return (commands + QStringLiteral("FF")).leftJustified(1024, QLatin1Char('0'));
}

inline QString repeated(const QString& record, int n) {
  QString s;
  for (int i = 0; i < n; ++i) s += record;
  return s;
}

// Deletes an editor and what it left to be deleted later.
inline void dispose(QPointer<EditWin>& editor) {
  delete editor.data();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace tiletest
