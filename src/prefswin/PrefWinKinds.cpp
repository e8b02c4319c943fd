// The control kinds of the preferences window.
#include "prefswin/PrefWinKinds.h"

#include <QHeaderView>
#include <QPainter>
#include <QtMath>

#include <limits>

namespace PrefWinKinds {

// Adapts Qt widgets to the window: index lookup for set members, a list with maskable columns, a
// picture canvas and a waiting wheel. Listbox gives its columns one plain CellDelegate and each
// masked column its own. A masked cell keeps its text in Qt::UserRole, and painting, editing,
// cellText and setCellText must agree on that role. Canvas and ProgressWheel change a small state,
// call update() and draw from it in paintEvent. memberIndex reads the property SetMember sets and
// gives -1 for null or a control without it.
qint64 memberIndex(const QObject* control) {
  if (control == nullptr) return -1;
  const QVariant v = control->property(kIndexProperty);
  return v.isValid() ? v.toLongLong() : -1;
}

TextField::TextField(QWidget* parent) : QLineEdit(parent) { setMaxLength(std::numeric_limits<int>::max()); }

PushButton::PushButton(QWidget* parent) : QPushButton(parent) {
  // Qt turns autoDefault on for buttons inside a QDialog, where a focused one would then answer
  // Return, so clearing the default flag alone is not enough.
  setAutoDefault(false);
  setDefault(false);
}

ComboBox::ComboBox(QWidget* parent) : QComboBox(parent) {
  setEditable(true);
  // Must follow setEditable(true), which creates the line edit together with its completer.
  setCompleter(nullptr);
  setInsertPolicy(QComboBox::NoInsert);
}

// ---- List cells

namespace {
constexpr QChar kBullet(0x2022);
}

void CellDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
  QStyledItemDelegate::initStyleOption(option, index);
  // Set after the base call, which fills the text from the display role. A secret of four
  // characters shows four bullets.
  if (mMasked) option->text = QString(index.data(Qt::UserRole).toString().size(), kBullet);
}

void CellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  if (paintHook) {
    painter->save();
    // The clip is set before the translation because option.rect is in the list's coordinates. The
    // hook then sees its cell at (0, 0), and restore() brings back the coordinates the base
    // painting needs.
    painter->setClipRect(option.rect);
    painter->translate(option.rect.topLeft());
    const bool drewAll = paintHook(*painter, index.row(), index.column());
    painter->restore();
    if (drewAll) return;
  }
  QStyledItemDelegate::paint(painter, option, index);
}

QWidget* CellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
  if (auto* field = qobject_cast<QLineEdit*>(editor); field != nullptr && mMasked) field->setEchoMode(QLineEdit::Password);
  // The editor is a plain QLineEdit with its usual length limit, so a long text would be cut on
  // editing without this.
  if (auto* field = qobject_cast<QLineEdit*>(editor)) field->setMaxLength(std::numeric_limits<int>::max());
  return editor;
}

void CellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  auto* field = qobject_cast<QLineEdit*>(editor);
  if (mMasked && field != nullptr) {
    field->setText(index.data(Qt::UserRole).toString());
    return;
  }
  QStyledItemDelegate::setEditorData(editor, index);
}

void CellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
  auto* field = qobject_cast<QLineEdit*>(editor);
  if (mMasked && field != nullptr) {
    // The base version would write the edit role, which QTableWidgetItem shares with the display
    // role, and the secret would become displayed text.
    model->setData(index, field->text(), Qt::UserRole);
    return;
  }
  QStyledItemDelegate::setModelData(editor, model, index);
}

Listbox::Listbox(QWidget* parent) : QTableWidget(parent), mPlain(new CellDelegate(this, false)) {
  // A view does not own its delegates; their parent, this list, deletes them.
  setItemDelegate(mPlain);
  verticalHeader()->hide();
  setGridStyle(Qt::DotLine);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setWordWrap(false);
  // Tab leaves the list instead of walking its cells.
  setTabKeyNavigation(false);
}

void Listbox::setPaintHook(CellDelegate::PaintHook hook) {
  // Each delegate holds its own copy of the hook, so all are updated here. The list keeps one too,
  // for columns masked later, so the two setters can be called in either order.
  mHook = std::move(hook);
  mPlain->paintHook = mHook;
  for (int column : mMaskedColumns)
    if (auto* d = dynamic_cast<CellDelegate*>(itemDelegateForColumn(column))) d->paintHook = mHook;
}

void Listbox::setMaskedColumn(int column) {
  // A second call would add another delegate and a duplicate entry. Text already in the column is
  // not moved to the hidden role, so mask a column before filling it.
  if (isMaskedColumn(column)) return;
  auto* masked = new CellDelegate(this, true);
  masked->paintHook = mHook;
  setItemDelegateForColumn(column, masked);
  mMaskedColumns.append(column);
}

bool Listbox::isMaskedColumn(int column) const { return mMaskedColumns.contains(column); }

QString Listbox::cellText(int row, int column) const {
  const QTableWidgetItem* cell = item(row, column);
  if (cell == nullptr) return {};
  return isMaskedColumn(column) ? cell->data(Qt::UserRole).toString() : cell->text();
}

void Listbox::setCellText(int row, int column, const QString& text) {
  QTableWidgetItem* cell = item(row, column);
  // setItem hands the new cell to the table, which deletes it.
  if (cell == nullptr) {
    cell = new QTableWidgetItem;
    setItem(row, column, cell);
  }
  if (isMaskedColumn(column))
    cell->setData(Qt::UserRole, text);
  else
    cell->setText(text);
}

// ---- Canvas and progress wheel

Canvas::Canvas(QWidget* parent) : QWidget(parent) { setFocusPolicy(Qt::NoFocus); }

void Canvas::setBackdrop(const QImage& picture) {
  mBackdrop = picture;
  update();
}

void Canvas::paintEvent(QPaintEvent*) {
  if (mBackdrop.isNull()) return;
  QPainter g(this);
  // The picture is stretched to the whole widget, whatever its proportions.
  g.drawImage(rect(), mBackdrop);
}

namespace {
constexpr int kSpokes = 12;
// Twelve steps of 80 ms make one turn last 960 ms.
constexpr int kTickMs = 80;
}  // namespace

ProgressWheel::ProgressWheel(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::NoFocus);
  mTimer.setInterval(kTickMs);
  QObject::connect(&mTimer, &QTimer::timeout, this, [this] {
    mStep = (mStep + 1) % kSpokes;
    update();
  });
}

void ProgressWheel::paintEvent(QPaintEvent*) {
  QPainter g(this);
  g.setRenderHint(QPainter::Antialiasing);
  const QPointF centre = QRectF(rect()).center();
  const qreal outer = qMin(width(), height()) / 2.0 - 1, inner = outer / 2.0;
  for (int i = 0; i < kSpokes; ++i) {
    // Adding kSpokes keeps the remainder from going negative: step 2 and spoke 5 give 9.
    const int age = (mStep - i + kSpokes) % kSpokes;  // the newest spoke darkest
    QColor c = palette().color(QPalette::WindowText);
    // Opacity falls from 1.0 at age 0 to about 0.27 at age 11.
    c.setAlphaF(1.0 - 0.8 * age / kSpokes);
    g.setPen(QPen(c, qMax<qreal>(1.5, outer / 5.0), Qt::SolidLine, Qt::RoundCap));
    // Angle 0 points up and spokes run clockwise, since y grows downwards: spoke 3 points right.
    const qreal a = 2 * M_PI * i / kSpokes;
    g.drawLine(centre + QPointF(qSin(a), -qCos(a)) * inner, centre + QPointF(qSin(a), -qCos(a)) * outer);
  }
}

// mStep is kept while hidden, so the wheel goes on from where it stopped.
void ProgressWheel::showEvent(QShowEvent*) { mTimer.start(); }
void ProgressWheel::hideEvent(QHideEvent*) { mTimer.stop(); }

}  // namespace PrefWinKinds
