// An Edit menu with the application's item names, captions and shortcuts, registered with the
// menu port for the life of the fixture, so controls are driven through the real routing.
#pragma once

#include "platform/MenuPort.h"
#include "support/TestEnv.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMenu>

#include <memory>

namespace kwtest {

class EditMenuFixture {
public:
  EditMenuFixture() {
    kw::menu::clearRegistry();
    mEdit = std::make_unique<QMenu>(QStringLiteral("Edit"));
    mEdit->setObjectName(QStringLiteral("EditMenu"));
    struct Row {
      const char* name;
      const char16_t* caption;
      QKeySequence key;
    } const rows[] = {
        {"EditUndo", u"Undo", QKeySequence(Qt::CTRL | Qt::Key_Z)},
        {"EditHistology", u"Historical Data\u2026", {}},
        {nullptr, nullptr, {}},
        {"EditCut", u"Cut", QKeySequence(Qt::CTRL | Qt::Key_X)},
        {"EditCopy", u"Copy", QKeySequence(Qt::CTRL | Qt::Key_C)},
        {"EditPaste", u"Paste", QKeySequence(Qt::CTRL | Qt::Key_V)},
        {"EditClear", u"Delete", {}},
        {nullptr, nullptr, {}},
        {"EditSelectAll", u"Select All", QKeySequence(Qt::CTRL | Qt::Key_A)},
        {nullptr, nullptr, {}},
        {"EdittoBIN", u"to BIN", {}},
        {"EdittoDEC", u"to DEC", {}},
        {"EdittoHEX", u"to HEX", {}},
        {"EdittoMIXD", u"to MIX (Dec)", {}},
        {"EdittoMIXH", u"to MIX (Hex)", {}},
        {nullptr, nullptr, {}},
        {"EditUppercase", u"Uppercase", {}},
        {"EditLowercase", u"Lowercase", {}},
        {nullptr, nullptr, {}},
        {"EditCopyAsMicroBitJS", u"Copy as micro:bit JS...", {}},
    };
    for (const Row& r : rows) {
      if (!r.name) {
        mEdit->addSeparator();
        continue;
      }
      QAction* a = mEdit->addAction(QString::fromUtf16(r.caption));
      a->setObjectName(QString::fromLatin1(r.name));
      a->setShortcut(r.key);
    }
    kw::menu::registerMenu(mEdit.get());
  }
  ~EditMenuFixture() { kw::menu::clearRegistry(); }
  EditMenuFixture(const EditMenuFixture&) = delete;
  EditMenuFixture& operator=(const EditMenuFixture&) = delete;

  QMenu* menu() const { return mEdit.get(); }

private:
  std::unique_ptr<QMenu> mEdit;
};

// Activates w's window and gives w the focus, so menu items route to it as they would for a user.
inline bool giveFocus(QWidget* w) {
  QApplication::setActiveWindow(w->window());
  w->setFocus();
  return waitUntil([w] { return QApplication::focusWidget() == w; }, 2000);
}

}  // namespace kwtest
