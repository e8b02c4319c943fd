// The box picker (one of the eight boxes; in mode 1 on into a box operation), the
// box-operation picker (LET, ADD, SUB, MUL, DIV, MOD on the chosen box) and the value-source
// picker (a number or a box into one operand; for LC and SCR then Y).
#pragma once

#include "tile/QPickerFrame.h"

class QItemWin : public QPickerFrame {
  Q_OBJECT
public:
  explicit QItemWin(QWidget* parent = nullptr);
  void Action() override;
  // mode 1: the box operation's whole command; any other: the box number as four digits.
  QString DoCmd(QWidget* caller, qint64 mode);
};

class QHowWin : public QPickerFrame {
  Q_OBJECT
public:
  explicit QHowWin(QWidget* parent = nullptr);
  void Action() override;
  // box: the box to change, four hex digits.
  QString DoCmd(QWidget* caller, const QString& box);
};

class QWhatWin : public QPickerFrame {
  Q_OBJECT
public:
  explicit QWhatWin(QWidget* parent = nullptr);
  void Action() override;
  // id: the opcode ("00" for a fragment); kind: the operand ("01", "04", "10"); title: the
  // window's title when not empty; range: what the number picker accepts.
  QString DoCmd(QWidget* caller, const QString& id, const QString& kind, const QString& title,
                std::optional<PickerLogic::NumRange> range = std::nullopt);

private:
  std::optional<PickerLogic::NumRange> mRange;
};
