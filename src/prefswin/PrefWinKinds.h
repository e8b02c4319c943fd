// The control kinds of the preferences window: thin classes over the Qt widgets, one per declared
// kind, so the window's directory can check a control's kind; the control-set members, which carry
// a fixed index; and the list delegates that paint cell backgrounds and mask passwords.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>

#include <functional>
#include <stdexcept>

namespace PrefWinKinds {

// The dynamic property holding a set member's index, for code that has only the QWidget.
inline constexpr char kIndexProperty[] = "kwIndex";
// The member index of a control-set member; -1 for any other control.
qint64 memberIndex(const QObject* control);

// A directory lookup that found a control of another kind than asked for.
class KindMismatch : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

class Label : public QLabel {
public:
  explicit Label(QWidget* parent = nullptr) : QLabel(parent) {}
};

// A text field without the toolkit's length limit: QLineEdit would silently cut at 32,767.
class TextField : public QLineEdit {
public:
  explicit TextField(QWidget* parent = nullptr);
};

// A push button that is never the default button: Return presses none of the window's buttons.
class PushButton : public QPushButton {
public:
  explicit PushButton(QWidget* parent = nullptr);
};

// A list of choices the user cannot type into.
class PopupMenu : public QComboBox {
public:
  explicit PopupMenu(QWidget* parent = nullptr) : QComboBox(parent) {}
};

class CheckBox : public QCheckBox {
public:
  explicit CheckBox(QWidget* parent = nullptr) : QCheckBox(parent) {}
};

// A list of choices the user may also type into; typing neither completes nor adds rows.
class ComboBox : public QComboBox {
public:
  explicit ComboBox(QWidget* parent = nullptr);
};

// Paints a cell through a hook before the list draws it; the hook answers true when it drew the
// whole cell. Cells of a masked column show one bullet per character of the secret held in
// Qt::UserRole and are edited in a password field; the secret is never display, tooltip or
// accessible text.
class CellDelegate : public QStyledItemDelegate {
public:
  using PaintHook = std::function<bool(QPainter& g, int row, int column)>;
  CellDelegate(QObject* parent, bool masked) : QStyledItemDelegate(parent), mMasked(masked) {}
  PaintHook paintHook;

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
  bool mMasked;
};

// A list box: rows of cells under a heading row, dotted grid, single selection, no horizontal
// scroll bar.
class Listbox : public QTableWidget {
public:
  explicit Listbox(QWidget* parent = nullptr);
  // Routes every cell's background paint through hook (nullptr: none).
  void setPaintHook(CellDelegate::PaintHook hook);
  // Makes the cells of column show and edit their text masked.
  void setMaskedColumn(int column);
  bool isMaskedColumn(int column) const;
  // The text of a cell: the secret of a masked column, else the displayed text.
  QString cellText(int row, int column) const;
  // Sets a cell's text (its secret in a masked column), creating the cell when missing.
  void setCellText(int row, int column, const QString& text);

private:
  CellDelegate* mPlain;
  QList<int> mMaskedColumns;
  CellDelegate::PaintHook mHook;
};

// A container showing one of its numbered pages; it draws no tabs.
class PagePanel : public QStackedWidget {
public:
  explicit PagePanel(QWidget* parent = nullptr) : QStackedWidget(parent) {}
  // Page n's widget, the parent of the page's controls.
  QWidget* page(int n) const { return widget(n); }
};

// A canvas that shows a backdrop picture and draws nothing else; transparent where the picture
// has no pixels.
class Canvas : public QWidget {
public:
  explicit Canvas(QWidget* parent = nullptr);
  void setBackdrop(const QImage& picture);
  const QImage& backdrop() const { return mBackdrop; }

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  QImage mBackdrop;
};

// A spinning wheel that tells the user something is being waited for; it animates only while
// it is shown.
class ProgressWheel : public QWidget {
public:
  explicit ProgressWheel(QWidget* parent = nullptr);
  bool isAnimating() const { return mTimer.isActive(); }

protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

private:
  QTimer mTimer;
  int mStep = 0;
};

// A member of a control set: a control of the set's base kind whose index is fixed when it is
// made. Its objectName reads like "FncLV(6)".
template <typename Base, typename Tag>
class SetMember : public Base {
public:
  // Constructor(index): the index is fixed before the member joins the window.
  static SetMember* Constructor(qint64 index, QWidget* parent = nullptr) { return new SetMember(index, parent); }
  explicit SetMember(qint64 index, QWidget* parent = nullptr) : Base(parent), mIndex(index) {
    this->setObjectName(QStringLiteral("%1(%2)").arg(QLatin1String(Tag::kName)).arg(index));
    this->setProperty(kIndexProperty, index);
  }
  qint64 index() const { return mIndex; }

private:
  const qint64 mIndex;
};

#define KW_PREFWIN_SET(name, base)                             \
  struct name##Tag {                                           \
    static constexpr char kName[] = #name;                     \
  };                                                           \
  using name = SetMember<base, name##Tag>;
KW_PREFWIN_SET(FncLV, Label)
KW_PREFWIN_SET(UserEF, TextField)
KW_PREFWIN_SET(BasicBtn, PushButton)
KW_PREFWIN_SET(BasicEF, TextField)
KW_PREFWIN_SET(FontSizePU, PopupMenu)
KW_PREFWIN_SET(FontPM, PopupMenu)
KW_PREFWIN_SET(SyntaxEF, TextField)
#undef KW_PREFWIN_SET

}  // namespace PrefWinKinds
