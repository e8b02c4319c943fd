/*
 * Six pickers of one shape: DoCmd stores its arguments and blocks in runList until Action has put
 * the encoded row into mHex. The arguments must be stored first, because Action reads them while
 * the window is still up. QPwmWin does not encode a command itself but passes its port on to
 * QPwmFrqWin and returns that picker's answer.
 */
#include "tile/QPwmWin.h"

using namespace PickerLogic;

namespace {

const QString kNum = QStringLiteral("QNumWin");
const QString kItem = QStringLiteral("QItemWin");

}  // namespace

QPwmWin::QPwmWin(QWidget* parent) : QPickerFrame(QStringLiteral("QPwmWin"), parent) {}

QString QPwmWin::DoCmd(QWidget* caller, const QString& id) {
  mID = id;
  return runList(caller);
}

void QPwmWin::Action() {
  const int row = selectedRow();
  if (row < 0) return;
  // The port row becomes hex digits for the successor. If the user backs out there, the empty
  // answer is taken over and this window closes too.
  mHex = openNext({QStringLiteral("QPwmFrqWin"), {mID, rowValueHex(rowText(row))}});
  closePicker();
}

QPwmFrqWin::QPwmFrqWin(QWidget* parent) : QPickerFrame(QStringLiteral("QPwmFrqWin"), parent) {}

QString QPwmFrqWin::DoCmd(QWidget* caller, const QString& id, const QString& port) {
  mID = id;
  mArg1 = port;
  return runList(caller);
}

void QPwmFrqWin::Action() {
  const int row = selectedRow();
  if (row < 0) return;
  QString inner;
  // Row 3 asks for a number within the range of operand 2, as the port already fills the first;
  // row 4 asks for a box. For rows 0 to 2 inner stays empty and the row's own text is passed on.
  if (row == 3) inner = openNext({kNum, {}, 0, operandRange(opcode(), 2)});
  if (row == 4) inner = openNext({kItem, {}, 0});
  mHex = pwmFrqResult(mID, mArg1, row, rowText(row), inner);
  closePicker();
}

QWaitWin::QWaitWin(QWidget* parent) : QPickerFrame(QStringLiteral("QWaitWin"), parent) {}

QString QWaitWin::DoCmd(QWidget* caller, const QString& id) {
  mID = id;
  return runList(caller);
}

void QWaitWin::Action() {
  const int row = selectedRow();
  if (row < 0) return;
  QString inner;
  // The time is this command's first operand, hence range 1 where the PWM value uses 2.
  if (row == 3) inner = openNext({kNum, {}, 0, operandRange(opcode(), 1)});
  if (row == 4) inner = openNext({kItem, {}, 0});
  mHex = waitResult(mID, row, inner);
  closePicker();
}

QChWin::QChWin(QWidget* parent) : QPickerFrame(QStringLiteral("QChWin"), parent) {}

QString QChWin::DoCmd(QWidget* caller, const QString& id) {
  mID = id;
  return runList(caller);
}

void QChWin::Action() {
  const int row = selectedRow();
  if (row < 0) return;
  QString inner;
  // The number and box rows stand at 4 and 5 here, one lower in the list than in the PWM value and
  // WAIT pickers. These indexes must follow the layout's row order.
  if (row == 4) inner = openNext({kNum, {}, 0, operandRange(opcode(), 1)});
  if (row == 5) inner = openNext({kItem, {}, 0});
  mHex = chResult(mID, row, rowText(row), inner);
  closePicker();
}

QInWin::QInWin(QWidget* parent) : QPickerFrame(QStringLiteral("QInWin"), parent) {}

QString QInWin::DoCmd(QWidget* caller, const QString& id) {
  mID = id;
  return runList(caller);
}

void QInWin::Action() {
  const int row = selectedRow();
  if (row < 0) return;
  // The port is taken from the row's text, so changing the wording of the rows changes what is
  // encoded.
  mHex = portResult(mID, rowText(row));
  closePicker();
}

QAnaWin::QAnaWin(QWidget* parent) : QPickerFrame(QStringLiteral("QAnaWin"), parent) {}

QString QAnaWin::DoCmd(QWidget* caller, const QString& id) {
  mID = id;
  return runList(caller);
}

void QAnaWin::Action() {
  const int row = selectedRow();
  if (row < 0) return;
  mHex = portResult(mID, rowText(row));
  closePicker();
}
