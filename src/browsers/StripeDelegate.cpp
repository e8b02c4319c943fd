/*
 * Paints alternating row colours behind list items, through a delegate for rows that exist and, in
 * StripedList, across the whole viewport before the items are drawn.
 */
#include "browsers/StripeDelegate.h"

#include <QPainter>
#include <QScrollBar>

namespace browsers {

void StripeDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  painter->fillRect(option.rect, stripeColour(index.row()));
  QStyledItemDelegate::paint(painter, option, index);
}

// The view does not own its delegate; making it the parent frees both together.
void stripe(QAbstractItemView* view) { view->setItemDelegate(new StripeDelegate(view)); }

StripedList::StripedList(int rowHeight, QWidget* parent) : QListWidget(parent), mRowHeight(rowHeight) {
  stripe(this);
  setUniformItemSizes(true);
}

void StripedList::paintEvent(QPaintEvent* event) {
  {
    // This painter must end before the base class paints the same viewport, hence the inner block.
    QPainter p(viewport());
    const int h = viewport()->height();
    // Negative once scrolled, so colours stay with their rows: at -30 with height 20, row 0 is
    // skipped and row 1 starts at -10.
    const int first = count() > 0 ? visualItemRect(item(0)).top() : 0;
    for (int y = first, row = 0; y < h; y += mRowHeight, ++row)
      if (y + mRowHeight > 0) p.fillRect(QRect(0, y, viewport()->width(), mRowHeight), stripeColour(row));
  }
  QListWidget::paintEvent(event);
}

}  // namespace browsers
