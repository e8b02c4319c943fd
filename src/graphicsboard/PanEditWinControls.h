// The kinds of control the RevIdoz command assistant is made of, and its control-set classes.
//
// A control set is one class per set name, made from one template over the set's base kind: a
// member carries the index it was made with (fixed for its life) and an objectName such as
// "xySld(7)". Members of different sets are different classes even where the kind is the same,
// so a checked cast tells an xyEF member from a CmdEF member.
#pragma once

#include "controls/UpDownArrows.h"
#include "controls/TxBBB.h"
#include "graphicsboard/PanEditWinTables.h"
#include "graphicsboard/RevIdozCan.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>

#include <functional>

// A popup menu: a non-editable combo box whose rows keep their stored text ("&&", trailing tabs)
// beside the text they show. No row chosen is index -1.
class PanPopupMenu : public QComboBox {
  Q_OBJECT
public:
  explicit PanPopupMenu(QWidget* parent = nullptr);

  void addRow(const QString& stored);
  void addRows(const QStringList& stored);
  // The stored text of row i ("" outside the rows) and of the chosen row.
  QString rowText(int i) const;
  QString text() const { return rowText(currentIndex()); }
};

// An editable combo box: the user may choose a row or type any text. It completes nothing and
// adds nothing typed to its rows.
class PanComboBox : public QComboBox {
  Q_OBJECT
public:
  explicit PanComboBox(QWidget* parent = nullptr);
};

// A segmented control: a row of titled segments of which one is chosen. A user's press raises
// Action with the segment's index; a segment chosen by code raises nothing.
class PanSegmented : public QWidget {
  Q_OBJECT
public:
  explicit PanSegmented(QWidget* parent = nullptr);

  void addSegment(const QString& title, int width);
  // Makes the control exactly as wide as its segments and as high as it is.
  void sizeToFit();
  int count() const { return int(mButtons.size()); }
  QString title(int i) const;
  int segmentWidth(int i) const;
  // The chosen segment (-1 none); choosing one by code raises no Action.
  int selected() const;
  void setSelected(int i);
  QToolButton* segment(int i) const { return mButtons.value(i); }

signals:
  void Action(int segment);

private:
  QButtonGroup mGroup;
  QList<QToolButton*> mButtons;
};

// A text area: plain text with an optional character limit that holds for typing and pasting
// alike, and a single-line mode that takes no line break.
class PanTextArea : public QPlainTextEdit {
  Q_OBJECT
public:
  explicit PanTextArea(QWidget* parent = nullptr);

  void setLimit(int limit) { mLimit = limit; }
  int limit() const { return mLimit; }
  void setSingleLine(bool single);
  bool singleLine() const { return mSingleLine; }
  // The characters the area takes: typed and pasted text keeps only these, a letter matching
  // one in the other case taken in the mask's case. Empty: any character.
  void setMask(const QString& mask) { mMask = mask; }
  QString mask() const { return mMask; }

protected:
  void keyPressEvent(QKeyEvent* event) override;
  void insertFromMimeData(const QMimeData* source) override;

private:
  // What of text fits in the room the limit leaves, with line breaks gone in single-line mode
  // and characters outside the mask left out.
  QString fitting(QString text) const;

  int mLimit = 0;
  bool mSingleLine = false;
  QString mMask;
};

// A canvas: paints its backdrop picture scaled to its whole size, pixels kept square and sharp,
// and nothing else of its own. A press asks the MouseDown hook, which answers whether the canvas
// keeps the press.
class PanCanvas : public QWidget {
  Q_OBJECT
public:
  explicit PanCanvas(QWidget* parent = nullptr);

  void setBackdrop(const QImage& image);
  const QImage& backdrop() const { return mBackdrop; }

  std::function<bool(int x, int y)> MouseDown;

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

private:
  QImage mBackdrop;
};

// The palette picker: the board palette's sixteen colours across its width. A press raises
// palclicked with the colour under it.
class pcpalcan : public PanCanvas {
  Q_OBJECT
public:
  explicit pcpalcan(QWidget* parent = nullptr);
  // The colour of a press at x on a picker of that width.
  static qint64 colourAt(int x, int width);

signals:
  void palclicked(qint64 colour);

protected:
  void mousePressEvent(QMouseEvent* event) override;
};

// The background-image picker: the sheet of eight images, 4 columns by 2 rows. A press raises
// imgclicked with the image under it.
class pcimgcan : public PanCanvas {
  Q_OBJECT
public:
  explicit pcimgcan(QWidget* parent = nullptr);
  static qint64 imageAt(int x, int y, int width, int height);

signals:
  void imgclicked(qint64 image);

protected:
  void mousePressEvent(QMouseEvent* event) override;
};

namespace paneditwin {

// The class of each kind of control.
template <Kind K> struct KindClass;
template <> struct KindClass<Kind::Label> { using type = QLabel; };
template <> struct KindClass<Kind::Slider> { using type = QSlider; };
template <> struct KindClass<Kind::UpDownArrows> { using type = UpDownArrows; };
template <> struct KindClass<Kind::TextField> { using type = QLineEdit; };
template <> struct KindClass<Kind::PopupMenu> { using type = PanPopupMenu; };
template <> struct KindClass<Kind::ComboBox> { using type = PanComboBox; };
template <> struct KindClass<Kind::SegmentedControl> { using type = PanSegmented; };
template <> struct KindClass<Kind::PushButton> { using type = QPushButton; };
template <> struct KindClass<Kind::CheckBox> { using type = QCheckBox; };
template <> struct KindClass<Kind::TextArea> { using type = PanTextArea; };
template <> struct KindClass<Kind::Canvas> { using type = PanCanvas; };
template <> struct KindClass<Kind::PcPalCan> { using type = pcpalcan; };
template <> struct KindClass<Kind::PcImgCan> { using type = pcimgcan; };
template <> struct KindClass<Kind::PagePanel> { using type = QStackedWidget; };
template <> struct KindClass<Kind::RevIdozCan> { using type = RevIdozCan; };
template <> struct KindClass<Kind::TxBBB> { using type = TxBBB; };
template <> struct KindClass<Kind::Timer> { using type = QTimer; };

template <Kind K> using KindClassT = typename KindClass<K>::type;

// What every set member answers, whatever its kind.
class SetMemberBase {
public:
  virtual ~SetMemberBase() = default;
  virtual qint64 index() const = 0;
  virtual const char* setName() const = 0;
};

// A member of the set named by Tag, of base kind Base. It applies no property, registers nothing
// and binds no handler: the window's layout does that after making it.
template <class Base, class Tag>
class SetMember : public Base, public SetMemberBase {
public:
  explicit SetMember(qint64 index, QWidget* parent = nullptr) : Base(parent), mIndex(index) {
    this->setObjectName(QStringLiteral("%1(%2)").arg(QLatin1String(Tag::kName)).arg(index));
  }
  qint64 index() const override { return mIndex; }
  const char* setName() const override { return Tag::kName; }

private:
  const qint64 mIndex;
};

}  // namespace paneditwin

// The 34 set classes, PanEditSets::xyEF and so on, in directory order.
namespace PanEditSets {
#define KW_SET_NONE(name, kind)
#define KW_SET_CLASS(name, kind, n)                                    \
  struct name##_tag {                                                  \
    static constexpr const char* kName = #name;                        \
  };                                                                   \
  using name = paneditwin::SetMember<paneditwin::KindClassT<paneditwin::Kind::kind>, name##_tag>;
KW_PANEDIT_DIRECTORY(KW_SET_NONE, KW_SET_CLASS)
#undef KW_SET_NONE
#undef KW_SET_CLASS
}  // namespace PanEditSets
