// The anchor layout.
#include "controls/AnchorLayout.h"

#include <QWidget>
#include <QWidgetItem>

namespace kw {

QRect anchoredRect(const QRect& place, unsigned anchors, int dw, int dh) {
  QRect r = place;
  if ((anchors & AnchorLeft) && (anchors & AnchorRight))
    r.setWidth(place.width() + dw);
  else if (anchors & AnchorRight)
    r.moveLeft(place.left() + dw);
  if ((anchors & AnchorTop) && (anchors & AnchorBottom))
    r.setHeight(place.height() + dh);
  else if (anchors & AnchorBottom)
    r.moveTop(place.top() + dh);
  return r;
}

AnchorLayout::AnchorLayout(QSize design, QWidget* parent) : QLayout(parent), mDesign(design) {
  setContentsMargins(0, 0, 0, 0);
}

AnchorLayout::~AnchorLayout() {
  while (QLayoutItem* item = takeAt(0)) delete item;
}

void AnchorLayout::addWidget(QWidget* widget, const QRect& place, unsigned anchors) {
  addChildWidget(widget);
  mEntries.append(Entry{new QWidgetItem(widget), place, anchors});
  if (place.top() < 0) widget->hide();
  invalidate();
}

QRect AnchorLayout::designRect(const QWidget* widget) const {
  for (const Entry& e : mEntries)
    if (e.item->widget() == widget) return e.place;
  return {};
}

unsigned AnchorLayout::anchors(const QWidget* widget) const {
  for (const Entry& e : mEntries)
    if (e.item->widget() == widget) return e.anchors;
  return AnchorNone;
}

void AnchorLayout::addItem(QLayoutItem* item) {
  mEntries.append(Entry{item, item->geometry(), AnchorLeft | AnchorTop});
}

int AnchorLayout::count() const {
  return int(mEntries.size());
}

QLayoutItem* AnchorLayout::itemAt(int index) const {
  return index >= 0 && index < mEntries.size() ? mEntries[index].item : nullptr;
}

QLayoutItem* AnchorLayout::takeAt(int index) {
  if (index < 0 || index >= mEntries.size()) return nullptr;
  return mEntries.takeAt(index).item;
}

void AnchorLayout::setGeometry(const QRect& rect) {
  QLayout::setGeometry(rect);
  const int dw = rect.width() - mDesign.width();
  const int dh = rect.height() - mDesign.height();
  for (const Entry& e : mEntries) {
    QWidget* w = e.item->widget();
    if (w && e.place.top() < 0) {
      // Parked: never in view, whatever the size.
      w->setGeometry(e.place.translated(rect.topLeft()));
      w->hide();
      continue;
    }
    // setGeometry of the item would clamp to the widget's own size hints; the design rules.
    const QRect r = anchoredRect(e.place, e.anchors, dw, dh).translated(rect.topLeft());
    if (w)
      w->setGeometry(r);
    else
      e.item->setGeometry(r);
  }
}

}  // namespace kw
