/*
 * Turns a table layout into a window with a list, runs it as a blocking dialog and leaves the
 * answer in mHex. runList prepares the rows and stays inside exec while the event filter turns key
 * and mouse presses into lb_KeyDown and lb_CellClick. Those lead to a subclass's Action or to
 * backOut, which ends in closePicker and so lets runList return. A successor opened with openNext
 * from within Action runs while its opener is still on screen, and its answer comes back as the
 * return value.
 */
#include "tile/QPickerFrame.h"

#include "platform/ContextClick.h"
#include "platform/WinModule.h"
#include "tile/TovMenus.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QStyledItemDelegate>

namespace {

// Rows of one fixed height, whatever the font asks for.
class FixedRowDelegate : public QStyledItemDelegate {
public:
  FixedRowDelegate(int height, QObject* parent) : QStyledItemDelegate(parent), mHeight(height) {}
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return {QStyledItemDelegate::sizeHint(option, index).width(), mHeight};
  }

private:
  int mHeight;
};

// The character code a key stands for: its text's first character, or the code of the keys
// that bring none.
int keyCode(const QKeyEvent* event) {
  if (!event->text().isEmpty()) return event->text().at(0).unicode();
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Escape: return 27;
    default: return 0;
  }
}

// The name must have a layout in the tables: the assertion is checked in debug builds only, and
// the result is dereferenced either way.
const PickerTables::Layout& layoutOf(const QString& name) {
  const PickerTables::Layout* l = PickerTables::layout(name);
  Q_ASSERT(l);
  return *l;
}

}  // namespace

// The layout pointer is set before the body runs because both build steps read it. _Layout comes
// first, since CreateControls sizes the list from the window's width and height.
QPickerFrame::QPickerFrame(const QString& name, QWidget* parent)
    : QDialog(parent), mLayout(&layoutOf(name)), mFactory(&realPickers()) {
  WinModule::KeepOnScreen(this);
  _Layout();
  CreateControls();
}

QPickerFrame::~QPickerFrame() = default;

void QPickerFrame::_Layout() {
  setObjectName(QString::fromLatin1(mLayout->name));
  setWindowTitle(QString::fromUtf8(mLayout->title));
  Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  // A layout's buttons count only in a modal frame. The same flag decides below whether the user
  // can resize the window.
  const bool buttons = mLayout->frame == PickerTables::Frame::Modal && mLayout->buttons;
  if (buttons) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint;
  setWindowFlags(flags);
  setSizeGripEnabled(false);
  setMinimumSize(PickerTables::kMinSide, PickerTables::kMinSide);
  setMaximumSize(32000, 32000);
  const QSize size(qMax(mLayout->width, PickerTables::kMinSide), qMax(mLayout->height, PickerTables::kMinSide));
  resize(size);
  // Fixing the size replaces the minimum and maximum set above, so those limits matter only to
  // windows with buttons.
  if (!buttons) setFixedSize(size);
}

void QPickerFrame::CreateControls() {
  if (mLayout->rowHeight <= 0) return;  // the number and DRAW pickers have no list
  mLb = new QListWidget(this);
  mLb->setObjectName(QStringLiteral("lb"));
  mLb->setGeometry(0, 0, width(), height());
  mLb->setSelectionMode(QAbstractItemView::SingleSelection);
  mLb->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  mLb->setVerticalScrollBarPolicy(mLayout->scrollBar ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  mLb->setAttribute(Qt::WA_MacShowFocusRect, false);
  mLb->setDragEnabled(false);
  mLb->setUniformItemSizes(true);
  mLb->setFont(PickerTables::boardFont(mLayout->fontPoints));
  // The view does not take ownership of its delegate, so the list is made its parent and deletes
  // it.
  mLb->setItemDelegate(new FixedRowDelegate(mLayout->rowHeight, mLb));
  mLb->addItems(mLayout->rows);
  // Key presses reach the list itself but mouse presses reach its viewport, so the filter has to
  // watch both.
  mLb->installEventFilter(this);
  mLb->viewport()->installEventFilter(this);
}

int QPickerFrame::selectedRow() const {
  // This asks for the selection, not the current row: a list can have a current row with nothing
  // selected, and Action must then do nothing.
  if (!mLb) return -1;
  const QList<QListWidgetItem*> selected = mLb->selectedItems();
  return selected.isEmpty() ? -1 : mLb->row(selected.first());
}

QString QPickerFrame::rowText(int row) const {
  const QListWidgetItem* item = mLb ? mLb->item(row) : nullptr;
  return item ? item->text() : QString();
}

QString QPickerFrame::rowTag(int row) const {
  const QListWidgetItem* item = mLb ? mLb->item(row) : nullptr;
  return item ? item->data(Qt::UserRole).toString() : QString();
}

bool QPickerFrame::lb_KeyDown(const QString& key) {
  const int code = key.isEmpty() ? 0 : key.at(0).unicode();
  if (code == 13 || code == 10)
    Action();
  else if (code == 27)
    backOut();
  return false;
}

bool QPickerFrame::lb_CellClick(int row, int, int, int, bool contextual) {
  if (contextual) {
    backOut();
    return true;
  }
  // The filter sees the press before the list does, so the row is selected here; otherwise Action
  // would read the previous selection.
  mLb->setCurrentRow(row);
  Action();
  return false;
}

void QPickerFrame::backOut() {
  // Emptying the result makes backing out give "" even if an earlier run left an answer in mHex.
  mHex.clear();
  closePicker();
}

void QPickerFrame::closePicker() {
  // Set before done, so that a close event arising from it is not taken for the frame's close
  // button.
  mClosing = true;
  done(QDialog::Accepted);
}

void QPickerFrame::relabel() {
  if (!mLb) return;
  for (const PickerTables::Relabel& r : mLayout->relabel) {
    const QStringList& words = TovLanguage::gQWords[std::size_t(r.words)];
    if (r.partially)
      TovLanguage::SetReplaceMenuPartially(mLb, words);
    else
      TovLanguage::SetReplaceMenu(mLb, words);
  }
}

void QPickerFrame::placeBeside(QWidget* caller) {
  // Right of the caller, the tops level, where both show whole.
  WinModule::PlaceBeside(this, caller, 0, WinModule::Tops::Level);
}

void QPickerFrame::showModal() {
  if (mLb) mLb->setFocus();
  // Cleared before exec, since a window shown a second time would otherwise still count as closing
  // and closeEvent would skip frameClosed.
  mClosing = false;
  exec();
}

QString QPickerFrame::runList(QWidget* caller) {
  relabel();
  // With a row selected from the start, Return acts at once without an arrow key first.
  if (mLb && mLb->count() > 0) mLb->setCurrentRow(0);
  placeBeside(caller);
  showModal();
  return mHex;
}

QString QPickerFrame::openNext(const PickerCall& call) { return mFactory->open(this, call); }

bool QPickerFrame::eventFilter(QObject* watched, QEvent* event) {
  if (mLb && watched == mLb && event->type() == QEvent::KeyPress) {
    const int code = keyCode(static_cast<QKeyEvent*>(event));
    // A key without a code is passed as empty text, which lb_KeyDown reads as 0 and ignores; the
    // false result then leaves the key to the list.
    return lb_KeyDown(code ? QString(QChar(char16_t(code))) : QString());
  }
  if (mLb && watched == mLb->viewport() && event->type() == QEvent::MouseButtonPress) {
    auto* press = static_cast<QMouseEvent*>(event);
    const QPoint at = press->position().toPoint();
    const QModelIndex index = mLb->indexAt(at);
    // A press below the last row hits no item and is left to the list, so it neither acts nor
    // backs out.
    if (!index.isValid()) return false;
    return lb_CellClick(index.row(), 0, at.x(), at.y(), kw::isContextualClick(*press));
  }
  return QDialog::eventFilter(watched, event);
}

void QPickerFrame::closeEvent(QCloseEvent* event) {
  if (!mClosing) frameClosed();
  QDialog::closeEvent(event);
}
