/*
 * Relays the screen's signals and has it draw itself at the widget's current size on each paint
 * event.
 */
#include "graphicsboard/RevIdozCan.h"

#include <QPainter>

RevIdozCan::RevIdozCan(QWidget* parent) : QWidget(parent) {
  // Qt no longer clears the background, so painting must cover the whole widget.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::NoFocus);
  connect(&mScreen, &RevIdozScreen::repaint, this, qOverload<>(&QWidget::update));
  connect(&mScreen, &RevIdozScreen::Out, this, &RevIdozCan::Out);
  connect(&mScreen, &RevIdozScreen::Bps, this, &RevIdozCan::Bps);
}

void RevIdozCan::paintEvent(QPaintEvent*) {
  QPainter p(this);
  mScreen.paint(p, width(), height());
}
