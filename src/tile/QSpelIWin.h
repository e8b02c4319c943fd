// The command picker: the tile language's commands in the current vocabulary. A fixed command
// is its answer at once; the others open the picker that collects their operands.
#pragma once

#include "tile/QPickerFrame.h"

class QSpelIWin : public QPickerFrame {
  Q_OBJECT
public:
  explicit QSpelIWin(QWidget* parent = nullptr);

  void Action() override;
  // caller: the Spell-or-Item picker, whose program text the jump picker lists.
  QString DoCmd(QWidget* caller, const QString& program);
};
