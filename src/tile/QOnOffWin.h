// The on/off picker (ON, OFF or a box into one operand), the output picker (a fixed value, a
// number or a box for OUT) and the OUTP picker (a port, then on or off).
#pragma once

#include "tile/QPickerFrame.h"

class QOnOffWin : public QPickerFrame {
  Q_OBJECT
public:
  explicit QOnOffWin(QWidget* parent = nullptr);
  void Action() override;
  // id: the opcode; ap: the operand ("01" A, "04" B, "10" C). onOffOnly leaves out the box row
  // (an operand the command cannot take as a box).
  QString DoCmd(QWidget* caller, const QString& id, const QString& ap, bool onOffOnly = false);
};

class QOutWin : public QPickerFrame {
  Q_OBJECT
public:
  explicit QOutWin(QWidget* parent = nullptr);
  void Action() override;
  QString DoCmd(QWidget* caller, const QString& id);
};

class QOutpWin : public QPickerFrame {
  Q_OBJECT
public:
  explicit QOutpWin(QWidget* parent = nullptr);
  void Action() override;
  QString DoCmd(QWidget* caller, const QString& id);
};
