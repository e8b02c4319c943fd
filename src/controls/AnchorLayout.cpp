// Edge-follow rules for fixed-place windows.
#include "controls/AnchorLayout.h"

#include <QEvent>
#include <QWidget>

#include <algorithm>

namespace controls {

// Places are recomputed from the rectangle stored at registration and the container's difference
// from the reference size, not from current geometry, so repeated resizes add no drift. The event
// filter turns container resizes into apply calls, which run anchoredRect on the entries.
QRect anchoredRect(QRect rect, Edges edges, QSize reference, QSize size) {
  const int dw = size.width() - reference.width();
  const int dh = size.height() - reference.height();
  int x = rect.x(), y = rect.y(), w = rect.width(), h = rect.height();
  // From 400 to 500 wide, dw is 100: a 50-wide control at x 300 becomes 150 wide, or moves to x
  // 400 when it follows only the right.
  if ((edges & Right) && (edges & Left))
    w += dw;
  else if (edges & Right)
    x += dw;
  if ((edges & Bottom) && (edges & Top))
    h += dh;
  else if (edges & Bottom)
    y += dh;
  return QRect(x, y, std::max(w, 0), std::max(h, 0));
}

AnchorLayout::AnchorLayout(QWidget* container, QSize reference)
    : QObject(container), mContainer(container), mReference(reference) {
  container->installEventFilter(this);
}

void AnchorLayout::add(QWidget* w, Edges edges) {
  // Left-and-top controls never move with the container: nothing to keep for them.
  if (!(edges & (Right | Bottom))) return;
  mEntries.append({w, edges, w->geometry()});
}

void AnchorLayout::apply(QSize size) {
  for (const Entry& e : std::as_const(mEntries))
    if (e.widget) e.widget->setGeometry(anchoredRect(e.rect, e.edges, mReference, size));
}

bool AnchorLayout::eventFilter(QObject* watched, QEvent* event) {
  if (watched == mContainer && event->type() == QEvent::Resize) apply(mContainer->size());
  return QObject::eventFilter(watched, event);
}

}  // namespace controls
