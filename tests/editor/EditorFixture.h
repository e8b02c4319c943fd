// What the editor's window tests share: the shell's empty start (menu bar, preferences read from
// a fresh HOME, fake platform services), the run's dispatcher installed, hooks unset, and
// helpers to reach an editor's text and colours.
#pragma once

#include "ShellFixture.h"
#include "analysis/SyntaxRules.h"
#include "app/FileDispatcher.h"
#include "editor/EditWin.h"
#include "editor/EditorHooks.h"
#include "platform/MenuPort.h"
#include "prefs/PreferClass.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QPointer>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>

namespace editortest {

class EditorTest : public shelltest::ShellTest {
protected:
  void SetUp() override {
    ShellTest::SetUp();
    buildMenus();
    RegModule::InstallMakeSyntaxColorHook();  // as start-up does: the preferences build the rules
    readPreferences();
    resetHooks();
    kw::setFileDispatchPort(&FileDispatcher::instance());
  }
  void TearDown() override {
    closeAll();
    resetHooks();
    kw::setFileDispatchPort(nullptr);
    ShellTest::TearDown();
  }
  static void resetHooks() {
    EditorHooks::gDoSave = {};
    EditorHooks::gFindWinFactory = {};
    FileDispatcher::instance().webRoute = {};
    FileDispatcher::instance().convHextoOrv = {};
  }
  // Deletes every editor left, without prompts.
  static void closeAll() {
    QList<QPointer<EditWin>> editors;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* e = qobject_cast<EditWin*>(w)) editors << e;
    for (const QPointer<EditWin>& e : editors) delete e.data();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  static FileDispatcher& dispatcher() { return FileDispatcher::instance(); }
  static EditWin* newEditor(int kind) { return static_cast<EditWin*>(dispatcher().DoFileNew(kind)); }
  static EditWin* openFile(const QString& path) { return qobject_cast<EditWin*>(dispatcher().DoFileOpen(path)); }
};

// Types text into widget key by key; characters beyond Latin-1 come as an input method commits
// them.
inline void typeText(QWidget* widget, const QString& text) {
  for (QChar c : text) {
    if (c.unicode() < 0x80) {
      QTest::keyClicks(widget, QString(c));
    } else {
      QInputMethodEvent commit;
      commit.setCommitString(QString(c));
      QCoreApplication::sendEvent(widget, &commit);
    }
  }
}

// Fires a timer's work now, as its time-out would, and stops it.
inline void fire(QTimer* timer) {
  timer->stop();
  QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection);
}

// The colour painted at offset of area's document; an invalid colour where no rule painted.
inline QColor colourAt(const QPlainTextEdit* area, int offset) {
  const QTextBlock block = area->document()->findBlock(offset);
  const int local = offset - block.position();
  QColor found;
  for (const QTextLayout::FormatRange& r : block.layout()->formats())
    if (local >= r.start && local < r.start + r.length && r.format.hasProperty(QTextFormat::ForegroundBrush))
      found = r.format.foreground().color();
  return found;
}

// Takes every rule colour off area, as a colouring pass does: the block formats cleared, then the
// document told, so the next edit reports only itself.
inline void clearColours(QPlainTextEdit* area) {
  QTextDocument* doc = area->document();
  for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) b.layout()->clearFormats();
  doc->markContentsDirty(0, doc->characterCount());
}

// Whether any character of [from, to) carries a rule colour.
inline bool anyColour(const QPlainTextEdit* area, int from, int to) {
  for (int i = from; i < to; ++i)
    if (colourAt(area, i).isValid()) return true;
  return false;
}

}  // namespace editortest
