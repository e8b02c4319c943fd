/*
 * Edits one number and turns it into an operand. The OK button, Return in the field and Action all
 * end in DoAction, which either stores the hex text in mHex and closes or corrects the field and
 * stays open. The arrows rewrite the field without accepting it. DoCmd sets mRange before showing
 * the window, since both the arrows and DoAction depend on it.
 */
#include "tile/QNumWin.h"

#include "controls/UpDownArrows.h"
#include "platform/ContextClick.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

QNumWin::QNumWin(QWidget* parent) : QPickerFrame(QStringLiteral("QNumWin"), parent) {
  mNum = new QLineEdit(QStringLiteral("0"), this);
  mNum->setObjectName(QStringLiteral("num"));
  mNum->setGeometry(20, 18, 105, 24);
  mNum->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  mNum->setFont(PickerTables::boardFont(16));
  mNum->setFrame(false);
  QPalette pal = mNum->palette();
  // Fixed colours keep the digits readable whatever the desktop theme.
  pal.setColor(QPalette::Base, Qt::white);
  pal.setColor(QPalette::Text, Qt::black);
  mNum->setPalette(pal);
  // The filter sees the field's keys before the field does, so Return and Escape work while the
  // focus is in it.
  mNum->installEventFilter(this);

  mArrows = new UpDownArrows(this);
  mArrows->setObjectName(QStringLiteral("UpDownArrows1"));
  mArrows->setGeometry(129, 17, 13, 23);
  connect(mArrows, &UpDownArrows::Up, this, &QNumWin::UpDownArrows1_Up);
  connect(mArrows, &UpDownArrows::Down, this, &QNumWin::UpDownArrows1_Down);

  mBtn = new QPushButton(QStringLiteral("OK"), this);
  mBtn->setObjectName(QStringLiteral("DBtn"));
  mBtn->setGeometry(37, 55, 80, 20);
  QFont system = mBtn->font();
  system.setPointSize(11);
  mBtn->setFont(system);
  // Neither the default nor the cancel button: Return belongs to the field's own handler.
  mBtn->setAutoDefault(false);
  mBtn->setDefault(false);
  connect(mBtn, &QPushButton::clicked, this, &QNumWin::DBtn_Action);
  DBtn_Open();

  setTabOrder(mNum, mBtn);
}

bool QNumWin::num_KeyDown(const QString& key) {
  const int code = key.isEmpty() ? 0 : key.at(0).unicode();
  if (code == 13 || code == 10) {
    DoAction();
  } else if (code == 27) {
    mHex.clear();
    closePicker();
  }
  // False in every case, so the field still gets the key and digits are typed as usual.
  return false;
}

// Steps from the text as it stands, even if it was never accepted. With a range of 0 to 255, a
// step down from 0 stays at 0.
void QNumWin::UpDownArrows1_Down() { mNum->setText(PickerLogic::stepNumber(mNum->text(), -1, mRange)); }

void QNumWin::UpDownArrows1_Up() { mNum->setText(PickerLogic::stepNumber(mNum->text(), 1, mRange)); }

void QNumWin::DBtn_Action() { DoAction(); }

void QNumWin::DBtn_Open() {
  if (TovLanguage::gQLn > 0) mBtn->setText(QStringLiteral("けってい"));
}

bool QNumWin::Event_MouseDown(int, int, bool contextual) {
  if (!contextual) return false;
  // An empty mHex is what tells the caller that the picker was cancelled.
  mHex.clear();
  closePicker();
  return true;
}

void QNumWin::DoAction() {
  const PickerLogic::NumAccept accepted = PickerLogic::acceptNumber(mNum->text(), mRange);
  if (!accepted.accepted) {
    // With a range of 0 to 255, typing 300 puts 255 in the field; a second OK then accepts it.
    mNum->setText(accepted.fieldText);
    return;
  }
  mHex = accepted.hex;
  closePicker();
}

QString QNumWin::DoCmd(QWidget* caller, std::optional<PickerLogic::NumRange> range) {
  mRange = range;
  placeBeside(caller);
  mNum->setFocus();
  // With the old number selected, the first digit typed replaces it.
  mNum->selectAll();
  showModal();
  return mHex;
}

bool QNumWin::eventFilter(QObject* watched, QEvent* event) {
  if (watched == mNum && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    QString text = key->text();
    // Gives Return and Escape their characters when the event has no text, because num_KeyDown
    // tests the character.
    if (text.isEmpty() && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) text = QStringLiteral("\r");
    if (text.isEmpty() && key->key() == Qt::Key_Escape) text = QStringLiteral("\x1b");
    return num_KeyDown(text);
  }
  return QPickerFrame::eventFilter(watched, event);
}

void QNumWin::mousePressEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  if (!Event_MouseDown(at.x(), at.y(), kw::isContextualClick(*event))) QPickerFrame::mousePressEvent(event);
}
