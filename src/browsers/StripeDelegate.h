// The browsers' list stripes: even rows F1F5FE, odd rows white, under the selection and text.
#pragma once

#include <QColor>
#include <QListWidget>
#include <QStyledItemDelegate>

namespace browsers {

inline const QColor kStripeEven{0xF1, 0xF5, 0xFE};
inline const QColor kStripeOdd{0xFF, 0xFF, 0xFF};
inline QColor stripeColour(int row) { return row % 2 == 0 ? kStripeEven : kStripeOdd; }

class StripeDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// Sets the stripe delegate on a list view.
void stripe(QAbstractItemView* view);

// A list whose stripes go on below its last row, at its row height.
class StripedList : public QListWidget {
public:
  explicit StripedList(int rowHeight, QWidget* parent = nullptr);

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  int mRowHeight;
};

}  // namespace browsers
