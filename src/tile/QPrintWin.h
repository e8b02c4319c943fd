// The PRINT picker: one of the 32 board characters of codes 255 down to 224, the space, or the
// value of a box.
#pragma once

#include "tile/QPickerFrame.h"

class QPrintWin : public QPickerFrame {
  Q_OBJECT
public:
  explicit QPrintWin(QWidget* parent = nullptr);
  void Action() override;
  QString DoCmd(QWidget* caller, const QString& id);
};
