// The jump picker (a line of the program, or a numbered line past its end) and the relation
// picker of GOIF (EQUAL, OVER, UNDER, UNEQUAL, then the value).
#pragma once

#include "tile/QPickerFrame.h"

class QGotoWin : public QPickerFrame {
  Q_OBJECT
public:
  explicit QGotoWin(QWidget* parent = nullptr);
  void Action() override;
  // id "05": the target line as four hex digits; "10": the whole GOIF command.
  QString DoCmd(QWidget* caller, const QString& id, const QString& program);
};

class QWhatIsWin : public QPickerFrame {
  Q_OBJECT
public:
  explicit QWhatIsWin(QWidget* parent = nullptr);
  void Action() override;
  // target: the jump's line as four hex digits.
  QString DoCmd(QWidget* caller, const QString& id, const QString& target);
};
