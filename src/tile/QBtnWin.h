// The pickers that end a command with one choice from a short list: the button of BTN, the
// journey of LRUN and the axis of ACCEL and MAGNET. Operand A is the row's index.
#pragma once

#include "tile/QPickerFrame.h"

class QBtnWin : public QPickerFrame {
  Q_OBJECT
public:
  explicit QBtnWin(QWidget* parent = nullptr);
  void Action() override;
  QString DoCmd(QWidget* caller, const QString& id);
};

class QLRunWin : public QPickerFrame {
  Q_OBJECT
public:
  explicit QLRunWin(QWidget* parent = nullptr);
  void Action() override;
  QString DoCmd(QWidget* caller, const QString& id);
};

class QXYZWin : public QPickerFrame {
  Q_OBJECT
public:
  explicit QXYZWin(QWidget* parent = nullptr);
  void Action() override;
  // id "1B" ACCEL, "1C" MAGNET: the title names the command.
  QString DoCmd(QWidget* caller, const QString& id);
};
