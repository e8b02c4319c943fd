// How the command assistant's modal pickers and editors are shown: through one replaceable
// runner, by default the dialog's own exec(). Tests put a runner in its place that answers the
// dialog without a nested event loop; an empty runner restores exec().
#pragma once

#include <QRect>
#include <QString>

#include <functional>

class QDialog;
class QPushButton;
class QWidget;

namespace pandialogs {

using Runner = std::function<void(QDialog&)>;
// Replaces the runner and returns the previous one.
Runner setRunner(Runner runner);
// Shows the dialog modally through the runner; returns when it has closed.
void run(QDialog& dialog);

// Gives a dialog's grid the Edit menu: copies of Cut, Copy, Paste and Clear whose shortcuts act
// in the dialog and which the grid's context menu shows; each goes to the grid's own handlers.
// Their enabled states follow the clipboard.
void addEditItems(QDialog& dialog, QWidget& grid);

// The editors' OK and Cancel buttons: small type, never the default (Return does not close).
QPushButton* button(const QString& caption, const char* name, QRect place, QWidget* parent);

}  // namespace pandialogs
