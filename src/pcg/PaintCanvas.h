// A plain canvas that hands its painting to its owner, drawn without smoothing.
#pragma once

#include <QWidget>

#include <functional>

class QPainter;

class PaintCanvas : public QWidget {
  Q_OBJECT
public:
  explicit PaintCanvas(QWidget* parent = nullptr) : QWidget(parent) {}
  std::function<void(QPainter&)> Paint;

protected:
  void paintEvent(QPaintEvent* event) override;
};
