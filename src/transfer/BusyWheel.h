// An indeterminate busy indicator: a ring of spokes that turns while the wheel is visible.
#pragma once

#include <QWidget>

class QTimer;

class BusyWheel : public QWidget {
public:
  explicit BusyWheel(QWidget* parent = nullptr);

protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

private:
  QTimer* mTurn = nullptr;
  int mStep = 0;
};
