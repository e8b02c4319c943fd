// The list-box side of the tokeniser: fonts, rows, scroll positions and the selection.
#include "analysis/SyntaxForFind.h"

#include "analysis/BoardCase.h"
#include "prefs/PreferClass.h"

#include <QStyledItemDelegate>
#include <QTreeWidget>

#include <algorithm>
#include <exception>

namespace RegModule {
namespace {

// Rows of the font's height plus blank pixel lines above and below: a board font's glyphs fill its
// whole height, so a row only that high clips their tops and bottoms.
class FontRows final : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(std::max(size.height(), option.fontMetrics.height() + 4));
    return size;
  }
};

void setDisplayFont(QTreeWidget* list, qint64 dialect) {
  if (!list || !AppModule::gPref || dialect < 0 ||
      dialect >= qint64(AppModule::gPref->mOrvaneFont.size()))
    return;
  QFont font = list->font();
  font.setFamily(AppModule::gPref->mOrvaneFont[std::size_t(dialect)]);
  list->setFont(font);
  if (!dynamic_cast<FontRows*>(list->itemDelegate())) {
    list->setItemDelegate(new FontRows(list));
    list->setUniformRowHeights(true);  // every row one font: the view need not measure each
  }
}

// Index of the row at the top of the view (0 when empty).
int topRow(QTreeWidget* list) {
  const QModelIndex index = list->indexAt(QPoint(1, 1));
  return index.isValid() ? index.row() : 0;
}

void setTopRow(QTreeWidget* list, int row) {
  if (list->topLevelItemCount() == 0) return;
  row = std::clamp(row, 0, list->topLevelItemCount() - 1);
  list->scrollToItem(list->topLevelItem(row), QAbstractItemView::PositionAtTop);
}

int selectedRow(QTreeWidget* list) {
  const QList<QTreeWidgetItem*> selected = list->selectedItems();
  int row = -1;
  for (QTreeWidgetItem* item : selected) {
    const int r = list->indexOfTopLevelItem(item);
    if (r >= 0 && (row < 0 || r < row)) row = r;
  }
  return row;
}

void showTokens(QTreeWidget* clb, const std::vector<TokenRow>& rows) {
  const int top = topRow(clb);
  clb->clear();
  QList<QTreeWidgetItem*> items;
  items.reserve(qsizetype(rows.size()));
  for (const TokenRow& row : rows)
    items.append(new QTreeWidgetItem(QStringList{row.type, row.positionText(), row.text}));
  clb->addTopLevelItems(items);
  setTopRow(clb, top);
}

void showSymbols(QTreeWidget* vlb, const std::vector<Symbol>& symbols) {
  const int top = topRow(vlb);
  const int selected = selectedRow(vlb);
  const QString selectedText = selected >= 0 ? vlb->topLevelItem(selected)->text(0) : QString();
  vlb->clear();
  QList<QTreeWidgetItem*> items;
  items.reserve(qsizetype(symbols.size()));
  int reselected = -1;
  for (const Symbol& symbol : symbols) {
    if (selected >= 0 && symbol.variable && BoardCase::sameText(symbol.text, selectedText))
      reselected = int(items.size());
    items.append(new QTreeWidgetItem(QStringList{symbol.text}));
  }
  vlb->addTopLevelItems(items);
  if (reselected >= 0) vlb->setCurrentItem(items[reselected]);
  // Keep the selected entry as far from the top as it was.
  setTopRow(vlb, selected >= 0 ? reselected - (selected - top) : top);
}

}  // namespace

std::optional<TokenAnalysis> SyntaxForFind(QTreeWidget* clb, QTreeWidget* vlb, qint64 dialect,
                                           const QString& text, qint64 start, qint64 end) {
  setDisplayFont(clb, dialect);
  setDisplayFont(vlb, dialect);
  std::optional<TokenAnalysis> analysis;
  try {
    analysis = tokenise(int(dialect), toBoardText(text), start, end);
  } catch (const std::exception&) {
    return std::nullopt;  // the lists keep what they show; the editor tries again after the next edit
  }
  if (clb) showTokens(clb, analysis->rows);
  if (vlb && analysis->symbols) showSymbols(vlb, *analysis->symbols);
  return analysis;
}

}  // namespace RegModule
