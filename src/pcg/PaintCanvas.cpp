/*
 * Lends its owner a painter for each repaint and draws nothing when no callback is set.
 */
#include "pcg/PaintCanvas.h"

#include <QPainter>

void PaintCanvas::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::SmoothPixmapTransform, false);
  p.setRenderHint(QPainter::Antialiasing, false);
  if (Paint) Paint(p);
}
