// The pin-assignment viewer: the pin files on the left, the chosen file's version, its pin table
// drawn as a chip seen from above, and its description.
#pragma once

#include <QFontMetrics>
#include <QHash>
#include <QStyledItemDelegate>
#include <QWidget>

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QTableWidget;

namespace browsers {

// Paints a pin-table cell: body, lead, badge, then the text in its column's alignment and style.
class PinCellDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
  // Text widths by text, for the one font the table uses; cleared when the font changes.
  int textWidth(const QFont& font, const QString& text) const;
  mutable QHash<QString, int> mWidths;
  mutable QFont mWidthFont;
};

}  // namespace browsers

class PinWin : public QWidget {
public:
  static PinWin* instance();
  static PinWin* existing();

  void LoadPin();

  QListWidget* vlb() const { return mVlb; }
  QLabel* VerST() const { return mVerST; }
  QTableWidget* plb() const { return mPlb; }
  QPlainTextEdit* RefEF() const { return mRefEF; }

protected:
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

private:
  PinWin();
  void vlb_Change();

  QListWidget* mVlb;
  QLabel* mVerST;
  QTableWidget* mPlb;
  QPlainTextEdit* mRefEF;
};
