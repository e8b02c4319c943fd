// The check and debugger status line: its message cut to the room with an ellipsis.
#include "editor/StatusLabel.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>

// Draws a message cut to the room inside the label's frame and margins while text() keeps the
// whole of it. Painting and the tooltip both go through shownText(), so they agree on whether it
// is cut. The tooltip is worked out again after a new message, a resize, or a font or style
// change.
void StatusLabel::setText(const QString& text) {
  QLabel::setText(text);
  refreshTip();
}

QRect StatusLabel::textRoom() const {
  return contentsRect().adjusted(margin(), margin(), -margin(), -margin());
}

QString StatusLabel::shownText() const {
  return fontMetrics().elidedText(text(), Qt::ElideRight, textRoom().width());
}

void StatusLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  drawFrame(&painter);
  style()->drawItemText(&painter, textRoom(), QStyle::visualAlignment(layoutDirection(), alignment()), palette(),
                        isEnabled(), shownText(), foregroundRole());
}

void StatusLabel::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  refreshTip();
}

void StatusLabel::changeEvent(QEvent* event) {
  QLabel::changeEvent(event);
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) refreshTip();
}

void StatusLabel::refreshTip() {
  const QString whole = text();
  setToolTip(shownText() == whole ? QString() : whole);
}
