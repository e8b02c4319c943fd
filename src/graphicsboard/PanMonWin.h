// PanMonWin: the "RevIdoz" monitor window, the simulated screen of the RevIdoz add-on fed by the
// terminal, with ESC, RUN (and its LRUN popup), Reset and eight output lamps.
#pragma once

#include "graphicsboard/RevIdozCan.h"

#include <QComboBox>
#include <QWidget>

#include <array>

class TxBBB;

// One output lamp: a painted oval, white or its lit colour, with a 1-pixel black border.
class OutLamp : public QWidget {
  Q_OBJECT
public:
  explicit OutLamp(QWidget* parent = nullptr);
  void setFill(const QColor& c);
  QColor fill() const { return mFill; }

protected:
  void paintEvent(QPaintEvent*) override;

private:
  QColor mFill = Qt::white;
};

class PanMonWin : public QWidget {
  Q_OBJECT
public:
  // The one window, created and opened on first use.
  static PanMonWin* instance();
  static PanMonWin* existing();
  ~PanMonWin() override;

  // Lamp i's lit colour (bit i).
  static QColor lampColor(int i);

  RevIdozCan* pcv = nullptr;
  TxBBB* EscBB = nullptr;
  TxBBB* RunBB = nullptr;
  QComboBox* RunPU = nullptr;
  std::array<OutLamp*, 8> OutOval{};
  TxBBB* ResetBB = nullptr;

  void Event_Open();
  void Event_Close();
  bool Event_KeyDown(QKeyEvent* key);
  void pcv_Out(std::array<bool, 8> bits);
  void EscBB_Action();
  void RunBB_Action();
  void ResetBB_Action();
  void RunPU_Open();
  void RunPU_Change(int row);

protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

private:
  PanMonWin();
};
