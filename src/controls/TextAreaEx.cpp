// The terminal's receive area.
#include "controls/TextAreaEx.h"

#include "controls/TextAreaSupport.h"
#include "platform/MenuPort.h"
#include "platform/TermSendPort.h"

#include <QContextMenuEvent>
#include <QMenu>

using namespace controls_detail;

TextAreaEx::TextAreaEx(QWidget* parent) : QPlainTextEdit(parent) {
  using kw::menu::bindHandler;
  // The handlers are bound to this area by command name; the context menu's entries use the same
  // three names.
  bindHandler(this, QStringLiteral("EditCopy"), [this] { return _EditCopy_Action(); });
  bindHandler(this, QStringLiteral("EditCut"), [this] { return _EditCut_Action(); });
  bindHandler(this, QStringLiteral("EditPaste"), [this] { return _EditPaste_Action(); });
}

bool TextAreaEx::_EditCopy_Action() {
  copySelection(*this);
  return true;
}

bool TextAreaEx::_EditCut_Action() {
  // The cut changes only this area's text; nothing is sent through the terminal.
  cutSelection(*this);
  return true;
}

bool TextAreaEx::_EditPaste_Action() {
  // The port is looked up on each paste, so a terminal installed after this area was made is still
  // found. The command reports itself handled even when nothing was sent.
  const QString text = clipboardText();
  if (!text.isEmpty())
    if (kw::TermSendPort* terminal = kw::termSendPort()) terminal->DoSend(text);
  return true;
}

void TextAreaEx::Event_ConstructContextualMenu(QMenu& menu) {
  appendItems(menu, *this, {"EditCut", "EditCopy", "EditPaste"});
}

void TextAreaEx::contextMenuEvent(QContextMenuEvent* event) {
  // The menu lives on the stack, and exec blocks until it closes, so it outlasts the user's
  // choice.
  QMenu menu(this);
  Event_ConstructContextualMenu(menu);
  menu.exec(event->globalPos());
}
