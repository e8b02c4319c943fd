/*
 * Shows pin files in a single window that instance() makes on first use and that deletes itself on
 * closing. LoadPin reads the whole folder once and keeps each file's text in its list row, then
 * selects the last row; the selection change runs vlb_Change, which parses that text and fills the
 * version, table and description. The table's look comes from PinCellDelegate, which asks the
 * PinTable functions about each cell, while resizeEvent computes the positions and column widths.
 */
#include "browsers/PinWin.h"

#include "browsers/FolderLists.h"
#include "browsers/PinTable.h"
#include "browsers/StripeDelegate.h"
#include "platform/BrowserHostPort.h"
#include "platform/WinModule.h"
#include "prefs/Localize.h"
#include "prefs/PreferClass.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTableWidget>

namespace {
QPointer<PinWin> sPinWin;
constexpr int kTextRole = Qt::UserRole;
constexpr int kRowHeight = 16;
}  // namespace

namespace browsers {

int PinCellDelegate::textWidth(const QFont& font, const QString& text) const {
  // Widths are stored by text alone, so they hold for one font only. paint asks just for lead
  // cells, whose columns are not bold, so the bold body columns do not keep emptying the store.
  if (font != mWidthFont) {
    mWidths.clear();
    mWidthFont = font;
  }
  auto it = mWidths.constFind(text);
  if (it != mWidths.constEnd()) return *it;
  const int w = int(QFontMetricsF(font).horizontalAdvance(text));
  mWidths.insert(text, w);
  return w;
}

void PinCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const int row = index.row(), column = index.column();
  const QRect cell = option.rect;
  const QString text = index.data().toString();
  QFont font = option.font;
  font.setBold(pinBold(column));
  painter->save();
  // Body and leads depend on position alone, so the chip is drawn even while the cells are empty;
  // only the badge needs a text.
  switch (pinCellKind(row, column)) {
    case PinCellKind::Body:
      painter->fillRect(cell, kPinBody);
      break;
    case PinCellKind::Lead: {
      // leadRect and badgeRect measure from the cell's own corner, so their results are moved to
      // where the cell lies in the view.
      painter->fillRect(leadRect(cell.size()).translated(cell.topLeft()), kPinLead);
      if (!text.isEmpty()) {
        const QRect badge = badgeRect(column, cell.size(), textWidth(font, text)).translated(cell.topLeft());
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(signalColour(text));
        painter->drawRoundedRect(badge, 3, 3);
      }
      break;
    }
    case PinCellKind::Nothing:
      break;
  }
  if (!text.isEmpty()) {
    painter->setFont(font);
    painter->setPen(Qt::black);
    const int align = pinAlignment(column);
    // These insets go with badgeRect: on the right the badge ends 4 px from the edge and the text
    // 6, on the left they begin at 3 and 5. The badge thus shows 2 px on either side of the text;
    // change both places together.
    const QRect area = (align & Qt::AlignRight) ? cell.adjusted(0, 0, -6, 0) : cell.adjusted(5, 0, 0, 0);
    painter->drawText(area, align, text);
  }
  // Undoes the smoothing, pen, brush and font set above, which would otherwise carry over into the
  // next cell painted.
  painter->restore();
}

}  // namespace browsers

PinWin* PinWin::instance() {
  if (!sPinWin) {
    sPinWin = new PinWin;
    sPinWin->show();
  }
  return sPinWin;
}

PinWin* PinWin::existing() { return sPinWin; }

PinWin::PinWin() : QWidget(nullptr, Qt::Window) {
  WinModule::KeepOnScreen(this);
  setObjectName(QStringLiteral("PinWin"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(Localize::kPINAssign());
  setMinimumSize(64, 64);
  resize(634, 600);

  mVlb = new browsers::StripedList(20, this);
  mVlb->setObjectName(QStringLiteral("vlb"));
  mVlb->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  mVerST = new QLabel(QStringLiteral("Untitled"), this);
  mVerST->setObjectName(QStringLiteral("VerST"));
  QFont big = mVerST->font();
  big.setPointSize(16);
  big.setBold(true);
  mVerST->setFont(big);

  mPlb = new QTableWidget(browsers::kPinRows, browsers::kPinColumns, this);
  mPlb->setObjectName(QStringLiteral("plb"));
  mPlb->horizontalHeader()->hide();
  mPlb->verticalHeader()->hide();
  mPlb->setShowGrid(false);
  mPlb->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  mPlb->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  mPlb->setSelectionMode(QAbstractItemView::NoSelection);
  mPlb->setEditTriggers(QAbstractItemView::NoEditTriggers);
  mPlb->setFocusPolicy(Qt::NoFocus);
  mPlb->setFrameShape(QFrame::NoFrame);
  QFont cells = mPlb->font();
  cells.setPointSize(12);
  mPlb->setFont(cells);
  // The leads' columns are 10 px wide, less than a header's least section: without this the
  // header widens them and the last columns fall beyond the table.
  mPlb->horizontalHeader()->setMinimumSectionSize(1);
  mPlb->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // Rows must be exactly kRowHeight: resizeEvent makes the table 14 * 16 = 224 px high and its
  // scroll bars are off, so taller rows would push the last ones out of sight.
  mPlb->verticalHeader()->setMinimumSectionSize(kRowHeight);
  mPlb->verticalHeader()->setDefaultSectionSize(kRowHeight);
  for (int r = 0; r < browsers::kPinRows; ++r) mPlb->setRowHeight(r, kRowHeight);
  // The view does not own its delegate; the parent given here is what deletes it.
  mPlb->setItemDelegate(new browsers::PinCellDelegate(mPlb));
  QPalette pal = mPlb->palette();
  pal.setColor(QPalette::Base, Qt::white);
  mPlb->setPalette(pal);

  mRefEF = new QPlainTextEdit(this);
  mRefEF->setObjectName(QStringLiteral("RefEF"));
  mRefEF->setReadOnly(true);
  mRefEF->setFrameShape(QFrame::NoFrame);

  connect(mVlb, &QListWidget::itemSelectionChanged, this, [this] { vlb_Change(); });
  if (kw::BrowserHostPort* host = kw::browserHostPort()) host->setBrowserOpen(kw::Browser::Pin, true);
}

void PinWin::closeEvent(QCloseEvent* event) {
  if (kw::BrowserHostPort* host = kw::browserHostPort()) host->setBrowserOpen(kw::Browser::Pin, false);
  QWidget::closeEvent(event);
}

void PinWin::resizeEvent(QResizeEvent* event) {
  const int w = width(), h = height();
  mVlb->setGeometry(0, 0, 110, h);
  mVerST->setGeometry(120, 6, std::max(0, w - 130), 30);
  const int tableWidth = std::max(0, w - 110);
  mPlb->setGeometry(110, 42, tableWidth, browsers::kPinRows * kRowHeight);
  // The 80 px are the fixed columns, 10 + 10 + 30 + 30; the other seven share the rest. At the
  // starting width of 634 the table has 524 px, so each gets 444 / 7 = 63 and 3 px stay free at
  // the right.
  const int shared = std::max(0, tableWidth - 80) / 7;
  for (int c = 0; c < browsers::kPinColumns; ++c)
    mPlb->setColumnWidth(c, (c == 0 || c == 10) ? 10 : (c == 5 || c == 6) ? 30 : shared);
  const int top = 42 + browsers::kPinRows * kRowHeight + 8;
  mRefEF->setGeometry(110, top, tableWidth, std::max(0, h - top));
  QWidget::resizeEvent(event);
}

void PinWin::LoadPin() {
  const QString folder = AppModule::gPref ? AppModule::gPref->mPINFolder : QString();
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) return;
  for (const browsers::TextRow& row : browsers::loadPinFolder(folder)) {
    auto* item = new QListWidgetItem(row.text, mVlb);
    // The text is kept from this reading, so a file changed on disk later still shows its old
    // content when its row is chosen.
    item->setData(kTextRole, row.body);
    item->setSizeHint(QSize(0, 20));
  }
  // Selecting the row sends the selection signal, so the last file appears at once. With no rows
  // the title stays "Untitled" and the table empty.
  if (mVlb->count() > 0) mVlb->setCurrentRow(mVlb->count() - 1);
}

void PinWin::vlb_Change() {
  const QList<QListWidgetItem*> selected = mVlb->selectedItems();
  // A selection that was cleared sends the signal too; the sheet shown before then stays.
  if (selected.isEmpty()) return;
  const browsers::PinSheet sheet = browsers::parsePinSheet(selected.first()->data(kTextRole).toString());
  mVerST->setText(sheet.version);
  mRefEF->setPlainText(sheet.description);
  // Deletes the items of the former sheet; the table takes ownership of the new ones through
  // setItem.
  mPlb->clearContents();
  for (int r = 0; r < browsers::kPinRows; ++r)
    for (int c = 0; c < browsers::kPinColumns; ++c) {
      auto* item = new QTableWidgetItem(sheet.cells[r][c]);
      item->setTextAlignment(Qt::Alignment(browsers::pinAlignment(c)));
      if (browsers::pinBold(c)) {
        QFont f = mPlb->font();
        f.setBold(true);
        item->setFont(f);
      }
      mPlb->setItem(r, c, item);
    }
}
