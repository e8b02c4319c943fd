// The port and value pickers: the PWM pin and its value, the WAIT time, the radio channel, and
// the IN and ANA ports.
#pragma once

#include "tile/QPickerFrame.h"

class QPwmWin : public QPickerFrame {
  Q_OBJECT
public:
  explicit QPwmWin(QWidget* parent = nullptr);
  void Action() override;
  QString DoCmd(QWidget* caller, const QString& id);
};

class QPwmFrqWin : public QPickerFrame {
  Q_OBJECT
public:
  explicit QPwmFrqWin(QWidget* parent = nullptr);
  void Action() override;
  // port: the pin as four hex digits.
  QString DoCmd(QWidget* caller, const QString& id, const QString& port);
};

class QWaitWin : public QPickerFrame {
  Q_OBJECT
public:
  explicit QWaitWin(QWidget* parent = nullptr);
  void Action() override;
  QString DoCmd(QWidget* caller, const QString& id);
};

class QChWin : public QPickerFrame {
  Q_OBJECT
public:
  explicit QChWin(QWidget* parent = nullptr);
  void Action() override;
  QString DoCmd(QWidget* caller, const QString& id);
};

class QInWin : public QPickerFrame {
  Q_OBJECT
public:
  explicit QInWin(QWidget* parent = nullptr);
  void Action() override;
  QString DoCmd(QWidget* caller, const QString& id);
};

class QAnaWin : public QPickerFrame {
  Q_OBJECT
public:
  explicit QAnaWin(QWidget* parent = nullptr);
  void Action() override;
  QString DoCmd(QWidget* caller, const QString& id);
};
