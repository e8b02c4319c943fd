// What the board-aware text areas share.
#include "controls/TextAreaSupport.h"

#include "charset/OVFDModule.h"
#include "platform/MenuPort.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QPlainTextEdit>

namespace controls_detail {

QString selectedText(const QPlainTextEdit& area) {
  // Qt marks a new block with U+2029 and a line break inside a block with U+2028; both become LF.
  QString text = area.textCursor().selectedText();
  text.replace(QChar::ParagraphSeparator, u'\n');
  text.replace(QChar::LineSeparator, u'\n');
  return text;
}

void copySelection(const QPlainTextEdit& area) { OVFDModule::DoCopyAsAscii(selectedText(area)); }

void cutSelection(QPlainTextEdit& area) {
  // Copying must come before the removal, which empties the selection. It runs even with nothing
  // selected, so DoCopyAsAscii then receives "".
  copySelection(area);
  // textCursor returns a copy, so the area's own cursor is set from it after the edit.
  QTextCursor cursor = area.textCursor();
  if (!cursor.hasSelection()) return;
  cursor.removeSelectedText();
  area.setTextCursor(cursor);
}

QString clipboardText() {
  const QClipboard* clipboard = QGuiApplication::clipboard();
  return clipboard ? clipboard->text() : QString();
}

void appendItems(QMenu& menu, QPlainTextEdit& area, std::initializer_list<const char*> names) {
  for (const char* name : names) {
    if (*name == 0) {
      menu.addSeparator();
      continue;
    }
    // A null result means there is no such item, and the name is skipped without leaving a gap.
    if (QAction* copy = kw::menu::cloneItem(QString::fromLatin1(name), &area, &menu)) menu.addAction(copy);
  }
}

}  // namespace controls_detail
