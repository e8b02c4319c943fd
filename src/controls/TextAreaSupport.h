// What the board-aware text areas share: copying and cutting the selection as board text, and
// sending the clipboard keys to the same handlers as the Edit menu.
#pragma once

#include <QString>

class QKeyEvent;
class QMenu;
class QPlainTextEdit;

namespace controls_detail {

// The selected text with line ends as LF (Qt hands out paragraph separators).
QString selectedText(const QPlainTextEdit& area);
// Puts the selection on the clipboard in its board form ("" with nothing selected).
void copySelection(const QPlainTextEdit& area);
// copySelection, then removes the selection (nothing to remove: no change).
void cutSelection(QPlainTextEdit& area);
// The clipboard's text, "" when it holds none.
QString clipboardText();

// Handles Copy, Cut and Paste keys by dispatching the Edit menu command of that name from the
// area, as choosing the menu item would (Qt's own handling would copy raw text and insert
// pastes). True when the key was one of them.
bool routeClipboardKey(QPlainTextEdit& area, QKeyEvent* event);

// Appends copies of the named Edit menu items to menu, an empty name standing for a separator.
// Choosing a copy runs the command from the area. Items the menu bar does not hold are left out.
void appendItems(QMenu& menu, QPlainTextEdit& area, std::initializer_list<const char*> names);

}  // namespace controls_detail
