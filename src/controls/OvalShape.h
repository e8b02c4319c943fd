// An oval drawn inside its rectangle with a border and a fill colour, as windows use for dots
// and lamps. It reports every mouse press, of any button, so its window decides what a press
// means; it does nothing by itself.
#pragma once

#include <QColor>
#include <QWidget>

class OvalShape : public QWidget {
  Q_OBJECT
public:
  explicit OvalShape(QWidget* parent = nullptr);

  QColor fillColor() const { return mFill; }
  void setFillColor(const QColor& color);
  QColor borderColor() const { return mBorder; }
  void setBorderColor(const QColor& color);
  int borderWidth() const { return mBorderWidth; }
  void setBorderWidth(int width);

signals:
  // The press as it came, position inside the oval's rectangle.
  void mouseDown(QMouseEvent* event);

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

private:
  QColor mFill = Qt::white;
  QColor mBorder = Qt::black;
  int mBorderWidth = 1;
};
