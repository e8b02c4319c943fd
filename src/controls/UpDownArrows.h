// UpDownArrows: a pair of small arrow buttons stacked in one narrow control. A press on the
// upper half raises Up, on the lower half Down; holding the button repeats the step. The
// control never takes the keyboard focus, so the field beside it keeps it.
#pragma once

#include <QTimer>
#include <QWidget>

class UpDownArrows : public QWidget {
  Q_OBJECT
public:
  explicit UpDownArrows(QWidget* parent = nullptr);

  QSize sizeHint() const override { return {13, 23}; }

signals:
  void Up();
  void Down();

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

private:
  enum class Half { None, Upper, Lower };
  void fire();

  Half mPressed = Half::None;
  QTimer mRepeat;
};
