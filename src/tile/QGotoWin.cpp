/*
 * Picks a jump target and, for GOIF, goes on to the relation and the value. QGotoWin fills its
 * list from the program text, and its row index is the target; for id "10" it passes that target
 * to QWhatIsWin, whose answer replaces it.
 */
#include "tile/QGotoWin.h"

#include "tile/TovHex.h"

#include <QListWidget>
#include <QRegularExpression>

using namespace PickerLogic;

QGotoWin::QGotoWin(QWidget* parent) : QPickerFrame(QStringLiteral("QGotoWin"), parent) {}

QString QGotoWin::DoCmd(QWidget* caller, const QString& id, const QString& program) {
  // The pair comes first in the pattern, so CR LF becomes one line end and not two.
  static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
  mPrg = QString(program).replace(lineEnd, QStringLiteral("\n"));
  lb()->clear();
  lb()->addItems(gotoRows(mPrg));
  mID = id;
  // The rows are the program's own lines: nothing to relabel.
  lb()->setCurrentRow(0);
  placeBeside(caller);
  showModal();
  return mHex;
}

void QGotoWin::Action() {
  const int row = selectedRow();
  if (row < 0) return;
  // Targets count from 0 over the listed rows, so empty program lines are not counted.
  mHex = TovModule::Int16toHex(row);
  if (mID == QLatin1String("10")) mHex = openNext({QStringLiteral("QWhatIsWin"), {mID, mHex}});
  closePicker();
}

QWhatIsWin::QWhatIsWin(QWidget* parent) : QPickerFrame(QStringLiteral("QWhatIsWin"), parent) {}

QString QWhatIsWin::DoCmd(QWidget* caller, const QString& id, const QString& target) {
  if (TovLanguage::gQLn == 1 || TovLanguage::gQLn == 2) setWindowTitle(QStringLiteral("#がどんなとき？"));
  mID = id;
  mA1 = target;
  return runList(caller);
}

void QWhatIsWin::Action() {
  const int row = selectedRow();
  if (row < 0) return;
  // Slot 3 is operand C, which holds the value compared with.
  const QString value = openNext({QStringLiteral("QNumWin"), {}, 0, operandRange(opcode(), 3)});
  mHex = goifResult(mID, mA1, row, value);
  closePicker();
}
