// The terminal's receive area: copying and cutting put board text on the clipboard, and
// pasting sends the clipboard's text to the board through the terminal instead of inserting
// it (the board's echo brings it back into the area).
#pragma once

#include <QPlainTextEdit>

class QMenu;

class TextAreaEx : public QPlainTextEdit {
  Q_OBJECT
public:
  explicit TextAreaEx(QWidget* parent = nullptr);

  // Edit menu handlers; each reports the command handled.
  bool _EditCopy_Action();
  bool _EditCut_Action();
  // Sends the clipboard text through the installed terminal; with no terminal installed or no
  // text on the clipboard nothing is sent.
  bool _EditPaste_Action();

  // Appends copies of Cut, Copy and Paste to menu.
  void Event_ConstructContextualMenu(QMenu& menu);

protected:
  void contextMenuEvent(QContextMenuEvent* event) override;
};
