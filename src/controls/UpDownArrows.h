// A pair of small up and down arrows stacked in one control, as windows use beside a number
// field. A press on the upper half reports up, on the lower half down. It never takes the
// keyboard focus, so the field beside it keeps the caret while the arrows step its value.
#pragma once

#include <QWidget>

class UpDownArrows : public QWidget {
  Q_OBJECT
public:
  explicit UpDownArrows(QWidget* parent = nullptr);

  QSize sizeHint() const override;

signals:
  void up();
  void down();

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

private:
  // -1 nothing pressed, 0 the up arrow, 1 the down arrow (drawn sunken while held).
  int mPressed = -1;
};
