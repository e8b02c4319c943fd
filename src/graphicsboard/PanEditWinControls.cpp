/*
 * Gives the window's own control classes their behaviour: lists, segments, a filtered text area
 * and clickable canvases. The list keeps a stored text beside each shown row, and the segmented
 * control lets a button group hold its choice. The text area sends typed and pasted text through
 * one filter. The canvases paint a stretched backdrop and turn presses into a callback result or a
 * cell number, which the window receives.
 */
#include "graphicsboard/PanEditWinControls.h"

#include "platform/Pictures.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <utility>

namespace {
// Item data slot for a row's stored text, kept apart from the display text and from Qt's own
// roles.
constexpr int kStoredRole = Qt::UserRole + 1;
}  // namespace

// ---- PanPopupMenu

PanPopupMenu::PanPopupMenu(QWidget* parent) : QComboBox(parent) { setEditable(false); }

void PanPopupMenu::addRow(const QString& stored) {
  // The new row is the last one, so count() - 1 in the next line addresses it.
  addItem(paneditwin::shownRow(stored));
  setItemData(count() - 1, stored, kStoredRole);
}

void PanPopupMenu::addRows(const QStringList& stored) {
  for (const QString& row : stored) addRow(row);
}

QString PanPopupMenu::rowText(int i) const {
  if (i < 0 || i >= count()) return {};
  const QVariant stored = itemData(i, kStoredRole);
  // A row added without stored text, by plain addItem(), falls back to what it shows.
  return stored.isValid() ? stored.toString() : itemText(i);
}

// ---- PanComboBox

PanComboBox::PanComboBox(QWidget* parent) : QComboBox(parent) {
  setEditable(true);
  // Typed text stays as typed: nothing completes it, and Return does not add it to the list.
  setCompleter(nullptr);
  setInsertPolicy(QComboBox::NoInsert);
}

// ---- PanSegmented

PanSegmented::PanSegmented(QWidget* parent) : QWidget(parent) {
  mGroup.setExclusive(true);
  // idClicked comes from a user's press only; setChecked by code stays silent.
  connect(&mGroup, &QButtonGroup::idClicked, this, &PanSegmented::Action);
}

void PanSegmented::addSegment(const QString& title, int width) {
  auto* b = new QToolButton(this);
  b->setObjectName(QStringLiteral("segment%1").arg(mButtons.size()));
  b->setText(title);
  b->setCheckable(true);
  b->setAutoRaise(false);
  b->setFocusPolicy(Qt::TabFocus);
  b->setFont(font());
  // QRect::right() is the last column inside, hence the + 1: a first segment 30 wide ends at 29
  // and the next starts at 30.
  const int left = mButtons.isEmpty() ? 0 : mButtons.back()->geometry().right() + 1;
  b->setGeometry(left, 0, width, height());
  // The group id equals the segment's index, so Action and selected() deliver segment numbers
  // directly.
  mGroup.addButton(b, int(mButtons.size()));
  mButtons.push_back(b);
  // The first segment starts checked, so a control with segments has a choice from the beginning.
  if (mButtons.size() == 1) b->setChecked(true);
}

// Sets the buttons edge to edge again at the present height, keeping their widths, and shrinks or
// widens the control to their sum.
void PanSegmented::sizeToFit() {
  int w = 0;
  for (QToolButton* b : mButtons) {
    b->setGeometry(w, 0, b->width(), height());
    w += b->width();
  }
  resize(w, height());
}

QString PanSegmented::title(int i) const {
  return i >= 0 && i < count() ? mButtons[i]->text() : QString();
}

int PanSegmented::segmentWidth(int i) const {
  return i >= 0 && i < count() ? mButtons[i]->width() : 0;
}

int PanSegmented::selected() const { return mGroup.checkedId(); }

void PanSegmented::setSelected(int i) {
  if (i >= 0 && i < count()) mButtons[i]->setChecked(true);
}

// ---- PanTextArea

PanTextArea::PanTextArea(QWidget* parent) : QPlainTextEdit(parent) {}

void PanTextArea::setSingleLine(bool single) {
  mSingleLine = single;
  setLineWrapMode(single ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
}

// Line breaks and masked characters go before the limit is applied, so dropped characters use up
// no room.
QString PanTextArea::fitting(QString text) const {
  if (mSingleLine) {
    text.remove(QLatin1Char('\r'));
    text.remove(QLatin1Char('\n'));
    text.remove(QChar::ParagraphSeparator);
    text.remove(QChar::LineSeparator);
  }
  if (!mMask.isEmpty()) {
    QString taken;
    for (const QChar ch : std::as_const(text)) {
      // An exact match wins; otherwise the other case is tried. With a mask of ABC, typing "bxC"
      // gives "BC".
      if (mMask.contains(ch)) taken += ch;
      else if (mMask.contains(ch.toUpper())) taken += ch.toUpper();
      else if (mMask.contains(ch.toLower())) taken += ch.toLower();
    }
    text = taken;
  }
  if (mLimit > 0) {
    // The document counts a final paragraph separator, hence the - 1, and selected text will be
    // replaced, so it frees its room. With a limit of 10, 9 characters and 3 of them selected, 6
    // are kept and 4 may come in.
    const int kept = document()->characterCount() - 1 - textCursor().selectedText().size();
    const int room = qMax(0, mLimit - kept);
    if (text.size() > room) text.truncate(room);
  }
  return text;
}

void PanTextArea::keyPressEvent(QKeyEvent* event) {
  const bool lineBreak = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (lineBreak && mSingleLine) {
    // Ignored, so the key passes on to the parent widget instead of breaking the line.
    event->ignore();
    return;
  }
  const QString typed = lineBreak ? QStringLiteral("\n") : event->text();
  // Control and Alt combinations and unprintable keys such as Backspace are left to the base
  // class.
  const bool inserts = !typed.isEmpty() && (lineBreak || typed.at(0).isPrint()) &&
                       !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
  if (inserts && (mLimit > 0 || !mMask.isEmpty())) {
    const QString taken = fitting(typed);
    if (taken != typed) {
      // Inserting through the cursor replaces the selection. When nothing is taken the key is
      // swallowed and the selection stays.
      if (!taken.isEmpty()) textCursor().insertText(taken);
      event->accept();
      return;
    }
  }
  QPlainTextEdit::keyPressEvent(event);
}

void PanTextArea::insertFromMimeData(const QMimeData* source) {
  if (!source || !source->hasText()) return;
  const QString text = fitting(source->text());
  if (!text.isEmpty()) textCursor().insertText(text);
}

// ---- PanCanvas

PanCanvas::PanCanvas(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::NoFocus);
  setAutoFillBackground(false);
}

void PanCanvas::setBackdrop(const QImage& image) {
  mBackdrop = image;
  update();
}

void PanCanvas::paintEvent(QPaintEvent*) {
  if (mBackdrop.isNull()) return;
  QPainter p(this);
  // Board pictures stay sharp squares: no smoothing when scaled.
  p.setRenderHint(QPainter::SmoothPixmapTransform, false);
  p.drawImage(rect(), mBackdrop);
}

void PanCanvas::mousePressEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  // A canvas without a callback counts as not handling the press, which then goes on to the
  // parent.
  const bool keep = MouseDown ? MouseDown(at.x(), at.y()) : false;
  if (keep)
    event->accept();
  else
    event->ignore();
}

// ---- pcpalcan

pcpalcan::pcpalcan(QWidget* parent) : PanCanvas(parent) {
  setCursor(Qt::PointingHandCursor);
  setBackdrop(kw::_x_pcpallete());
}

qint64 pcpalcan::colourAt(int x, int width) {
  // Sixteen equal columns: at width 320 each is 20 wide, so x 45 gives 2. Below 16 pixels the
  // column width is 0 and x itself is returned, avoiding a division by zero.
  const int w = width / 16;
  return w == 0 ? x : x / w;
}

void pcpalcan::mousePressEvent(QMouseEvent* event) {
  emit palclicked(colourAt(event->position().toPoint().x(), width()));
  event->ignore();
}

// ---- pcimgcan

pcimgcan::pcimgcan(QWidget* parent) : PanCanvas(parent) { setCursor(Qt::PointingHandCursor); }

// Numbers a grid of 4 columns and 2 rows from the top left. At 200 by 101 the cells are 50 by 50,
// so x 120, y 100 gives column 2 and row 2, held to 1: image 6.
qint64 pcimgcan::imageAt(int x, int y, int width, int height) {
  const int cw = width / 4;
  const int ch = height / 2;
  const int col = cw == 0 ? x : x / cw;
  // The bottom pixel row of an odd height lies below the second row of cells: it counts as
  // that row, not as a third one.
  const int row = std::min(ch == 0 ? y : y / ch, 1);
  return col + 4 * row;
}

void pcimgcan::mousePressEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  emit imgclicked(imageAt(at.x(), at.y(), width(), height()));
  event->ignore();
}
