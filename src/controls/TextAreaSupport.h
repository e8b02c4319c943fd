// What the board-aware text areas share: copying and cutting the selection as board text, and
// the Edit menu copies of their context menus. Their clipboard and undo keys reach the same
// handlers as the Edit menu through the menu port's key route; they do nothing for that.
#pragma once

#include <QString>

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

// Appends copies of the named Edit menu items to menu, an empty name standing for a separator.
// Choosing a copy runs the command from the area. Items the menu bar does not hold are left out.
void appendItems(QMenu& menu, QPlainTextEdit& area, std::initializer_list<const char*> names);

}  // namespace controls_detail
