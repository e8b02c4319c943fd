/*
 * Runs three list pickers that differ only in their window and title. DoCmd stores the opcode text
 * before runList, because Action needs it to compose the command from the chosen row.
 */
#include "tile/QBtnWin.h"

using namespace PickerLogic;

QBtnWin::QBtnWin(QWidget* parent) : QPickerFrame(QStringLiteral("QBtnWin"), parent) {}

QString QBtnWin::DoCmd(QWidget* caller, const QString& id) {
  mID = id;
  return runList(caller);
}

void QBtnWin::Action() {
  const int row = selectedRow();
  // With no row selected nothing is composed and the picker stays open.
  if (row < 0) return;
  mHex = indexResult(mID, row);
  closePicker();
}

QLRunWin::QLRunWin(QWidget* parent) : QPickerFrame(QStringLiteral("QLRunWin"), parent) {}

QString QLRunWin::DoCmd(QWidget* caller, const QString& id) {
  mID = id;
  return runList(caller);
}

void QLRunWin::Action() {
  const int row = selectedRow();
  if (row < 0) return;
  mHex = indexResult(mID, row);
  closePicker();
}

QXYZWin::QXYZWin(QWidget* parent) : QPickerFrame(QStringLiteral("QXYZWin"), parent) {}

QString QXYZWin::DoCmd(QWidget* caller, const QString& id) {
  mID = id;
  // Any id other than "1C", in either letter case, gets the ACCEL title.
  setWindowTitle(id.compare(QLatin1String("1C"), Qt::CaseInsensitive) == 0 ? QStringLiteral("MAGNET")
                                                                            : QStringLiteral("ACCEL"));
  return runList(caller);
}

void QXYZWin::Action() {
  const int row = selectedRow();
  if (row < 0) return;
  mHex = indexResult(mID, row);
  closePicker();
}
