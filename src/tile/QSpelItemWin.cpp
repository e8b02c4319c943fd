#include "tile/QSpelItemWin.h"

QSpelItemWin::QSpelItemWin(QWidget* parent) : QPickerFrame(QStringLiteral("QSpelItemWin"), parent) {}

bool QSpelItemWin::Event_MouseDown(int, int) { return false; }

void QSpelItemWin::Action() {
  const int row = selectedRow();
  if (row == 0)
    mHex = openNext({QStringLiteral("QSpelIWin"), {mPrg}});
  else if (row == 1)
    mHex = openNext({QStringLiteral("QItemWin"), {}, 1});
  else
    return;  // no row taken: stay open
  // The tile view takes whole commands only: anything else is no answer.
  if (mHex.size() != 16) mHex.clear();
  closePicker();
}

QString QSpelItemWin::DoCmd(const QString& program) {
  mPrg = program;
  return runList(nullptr);
}

std::optional<TovModule::Command> QSpelItemWin::DoCmdCommand(const QString& program) {
  const QString hex = DoCmd(program);
  if (hex.size() != 16) return std::nullopt;
  return TovModule::commandAt(hex, 0);
}
