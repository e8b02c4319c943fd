// RevIdozCan: the canvas that shows a RevIdozScreen, scaled without smoothing. It takes no
// focus and paints opaquely; every operation of the screen asks it for a repaint.
#pragma once

#include "graphicsboard/RevIdozScreen.h"

#include <QWidget>

class RevIdozCan : public QWidget {
  Q_OBJECT
public:
  explicit RevIdozCan(QWidget* parent = nullptr);

  RevIdozScreen& screen() { return mScreen; }
  const RevIdozScreen& screen() const { return mScreen; }
  revidozforms::Status Execute(const QByteArray& line) { return mScreen.Execute(line); }
  void Reset() { mScreen.Reset(); }
  // The Open event: sixteen sprites and a reset.
  void Open() { mScreen.Open(); }

signals:
  void Out(std::array<bool, 8> bits);
  void Bps(qint64 rate);

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  RevIdozScreen mScreen;
};
