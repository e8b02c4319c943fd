// A page of 32 character buttons.
#include "panels/ChrBtnCC.h"

#include "panels/PadCommands.h"
#include "platform/SequenceRunner.h"
#include "prefs/PreferClass.h"

#include <QEvent>
#include <QShowEvent>
#include <QTextCursor>

#include <algorithm>

namespace {

// Placeholders until the first InitBtn, in display-font form.
int placeholderCode(int index) {
  if (index == 0) return -1;
  if (index <= 6) return 0x80 + index;
  if (index <= 15) return 0x81;
  if (index == 16) return 0x90;
  return 0x91;
}

// Whether the window hides w (a view laid in its place): w or a container of it inside its
// window is hidden. A window not shown yet hides nothing of what it will show.
bool hiddenInItsWindow(const QWidget* w) {
  for (; w && !w->isWindow(); w = w->parentWidget())
    if (w->isHidden()) return true;
  return false;
}

}  // namespace

ChrBtnCC::ChrBtnCC(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::NoFocus);
  resize(400, 44);
  QFont design(QStringLiteral("Orvane-for-Display 1.4"));
  design.setPixelSize(13);
  for (int i = 0; i < 32; ++i) {
    const int code = placeholderCode(i);
    auto* b = new TxBBB(code < 0 ? QString() : PadCommands::displayCaption(code), this);
    b->setObjectName(QStringLiteral("Chr80BB%1").arg(i));
    b->setGeometry(25 * (i % 16), i < 16 ? 0 : 22, 25, 22);
    b->setFont(design);
    // Reachable with Tab, but a click leaves the keyboard where the user types: a button that
    // took it would turn the next Space into another click and swallow the letters.
    b->setFocusPolicy(Qt::TabFocus);
    mButtons[static_cast<std::size_t>(i)] = b;
    connect(b, &QToolButton::clicked, this, [this, i] { Chr80BB_Action(i); });
    Chr80BB_Open(i);
  }
}

QFont ChrBtnCC::machineFont() const {
  QString family;
  if (const PreferClass* prefs = AppModule::gPref)
    family = prefs->mOrvaneFont[static_cast<std::size_t>(std::clamp<qint64>(mTargetOS, 0, 3))];
  QFont f = Chr80BB(0) ? Chr80BB(0)->font() : QFont();
  if (!family.isEmpty()) f.setFamily(family);
  f.setPixelSize(13);
  return f;
}

void ChrBtnCC::Chr80BB_Open(int index) {
  if (AppModule::gPref) Chr80BB(index)->setFont(machineFont());
}

void ChrBtnCC::InitBtn(qint64 machine, qint64 firstCode, QPlainTextEdit* textArea, kw::TermSendPort* terminal) {
  m80 = firstCode;
  mEF = textArea;
  mTargetOS = machine;
  mTw = terminal;
  followTextArea();
  if (firstCode == 0) Chr80BB(0)->setEnabled(false);
  if (firstCode == 96) Chr80BB(31)->setEnabled(false);
  const QFont font = machineFont();
  for (int i = 0; i < 32; ++i) {
    const int code = static_cast<int>(firstCode) + i;
    Chr80BB(i)->setFont(font);
    Chr80BB(i)->setText(PadCommands::displayCaption(code));
    Chr80BB(i)->setToolTip(PadCommands::helpTag(code));
  }
}

void ChrBtnCC::SetHelpTag(qint64 firstCode) {
  for (int i = 0; i < 32; ++i) {
    Chr80BB(i)->setToolTip(QString());
    Chr80BB(i)->setToolTip(PadCommands::helpTag(static_cast<int>(firstCode) + i));
  }
}

void ChrBtnCC::setTextArea(QPlainTextEdit* textArea) {
  mEF = textArea;
  followTextArea();
}

bool ChrBtnCC::editsHiddenText() const {
  return !mTw && mEF && hiddenInItsWindow(mEF);
}

void ChrBtnCC::followTextArea() {
  QObject* area = mEF.data();
  if (mWatched != area) {
    if (mWatched) mWatched->removeEventFilter(this);
    mWatched = area;
    if (mWatched) mWatched->installEventFilter(this);
  }
  setEnabled(!editsHiddenText());
}

void ChrBtnCC::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  followTextArea();  // the terminal may have been bound since
}

bool ChrBtnCC::eventFilter(QObject* watched, QEvent* event) {
  // The area is taken only for what it still is: one being destroyed is no text area any more,
  // and is not looked at as one.
  if (watched == mWatched && (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent) &&
      qobject_cast<QPlainTextEdit*>(watched))
    followTextArea();
  return QWidget::eventFilter(watched, event);
}

void ChrBtnCC::Chr80BB_Action(int index) {
  if (!mEF && TargetEF) {
    mEF = TargetEF();
    followTextArea();
  }
  QPlainTextEdit* area = mEF;
  if (!area) return;  // nowhere to put it: also with a terminal, the click is ignored
  const int code = static_cast<int>(m80) + index;
  if (mTw) {
    // Queued behind any command still going out, so the code never lands inside one.
    kw::sequenceRunner().enqueue(PadCommands::characterKey(mTw, code));
    return;
  }
  // A text the window does not show is never changed unseen: the buttons are off meanwhile.
  if (editsHiddenText()) return;
  QTextCursor cursor = area->textCursor();
  cursor.insertText(PadCommands::clickedText(code));
  area->setTextCursor(cursor);  // the caret behind the character
}
