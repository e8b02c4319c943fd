#include "tile/QModifyWin.h"

#include <QListWidget>

QModifyWin::QModifyWin(QWidget* parent) : QPickerFrame(QStringLiteral("QModifyWin"), parent) {}

qint64 QModifyWin::DoCmd() {
  runList(nullptr);
  return mType;
}

void QModifyWin::Action() {
  mType = selectedRow();  // -1 with the selection cleared: as backing out
  closePicker();
}

void QModifyWin::backOut() {
  mType = -1;
  closePicker();
}

// Closing the frame is backing out too, never a MODIFY.
void QModifyWin::frameClosed() { mType = -1; }
