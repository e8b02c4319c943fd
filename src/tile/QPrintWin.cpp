/*
 * Fills the list afresh at each opening, so rows never pile up, and encodes the chosen row by its
 * position and the row count.
 */
#include "tile/QPrintWin.h"

#include <QListWidget>

using namespace PickerLogic;

QPrintWin::QPrintWin(QWidget* parent) : QPickerFrame(QStringLiteral("QPrintWin"), parent) {}

QString QPrintWin::DoCmd(QWidget* caller, const QString& id) {
  mID = id;
  lb()->clear();
  lb()->addItems(printRows());
  return runList(caller);
}

void QPrintWin::Action() {
  const int row = selectedRow();
  if (row < 0) return;
  const int n = lb()->count();
  // Rows other than the box row pass empty text.
  const QString box = printRowIsBox(row, n) ? openNext({QStringLiteral("QItemWin"), {}, 0}) : QString();
  mHex = printResult(mID, row, n, box);
  closePicker();
}
