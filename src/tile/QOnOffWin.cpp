/*
 * Composes output commands from a list row and, where the row asks for it, the answer of an inner
 * picker. QOutpWin always continues to QOnOffWin, while the other two open a picker only for their
 * number or box rows.
 */
#include "tile/QOnOffWin.h"

#include <QListWidget>

using namespace PickerLogic;

QOnOffWin::QOnOffWin(QWidget* parent) : QPickerFrame(QStringLiteral("QOnOffWin"), parent) {}

QString QOnOffWin::DoCmd(QWidget* caller, const QString& id, const QString& ap, bool onOffOnly) {
  // takeItem hands over ownership, so the row has to be deleted here. ON and OFF keep rows 0 and
  // 1.
  if (onOffOnly) delete lb()->takeItem(2);
  mID = id;
  mAp = ap;
  return runList(caller);
}

void QOnOffWin::Action() {
  const int row = selectedRow();
  if (row < 0) return;
  const QString box = row == 2 ? openNext({QStringLiteral("QItemWin"), {}, 0}) : QString();
  mHex = onOffResult(mID, mAp, row, box);
  closePicker();
}

QOutWin::QOutWin(QWidget* parent) : QPickerFrame(QStringLiteral("QOutWin"), parent) {}

QString QOutWin::DoCmd(QWidget* caller, const QString& id) {
  mID = id;
  return runList(caller);
}

void QOutWin::Action() {
  const int row = selectedRow();
  if (row < 0) return;
  QString inner;
  // Rows 0 to 4 open nothing; their own text, such as "33", is the value.
  if (row == 5)
    inner = openNext({QStringLiteral("QNumWin"), {}, 0, operandRange(opcode(), 1)});
  else if (row == 6)
    inner = openNext({QStringLiteral("QItemWin"), {}, 0});
  mHex = outResult(mID, row, rowText(row), inner);
  closePicker();
}

QOutpWin::QOutpWin(QWidget* parent) : QPickerFrame(QStringLiteral("QOutpWin"), parent) {}

QString QOutpWin::DoCmd(QWidget* caller, const QString& id) {
  mID = id;
  return runList(caller);
}

void QOutpWin::Action() {
  const int row = selectedRow();
  if (row < 0) return;
  PickerCall onOff{QStringLiteral("QOnOffWin"), {mID, QStringLiteral("04")}};
  // Removes the box row, so the inner answer is ON, OFF or empty. The port comes from the row's
  // text: the first row is port 1, not 0.
  onOff.onOffOnly = true;
  mHex = outpResult(mID, rowText(row), openNext(onOff));
  closePicker();
}
