/*
 * Lets the user draw a pattern by clicking dots and turns it into one command. Each click changes
 * both the dot's colour and its bit in mV; OK packs mV into mHex and closes, and DoCmd returns
 * mHex once showModal is over. Keys reach the same OK and cancel paths through Event_KeyDown.
 */
#include "tile/QDrawWin.h"

#include "controls/OvalShape.h"
#include "platform/ContextClick.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>

QDrawWin::QDrawWin(QWidget* parent) : QPickerFrame(QStringLiteral("QDrawWin"), parent) {
  for (int i = 0; i < 25; ++i) {
    auto* dot = new OvalShape(this);
    dot->setObjectName(QStringLiteral("qd%1").arg(i));
    // Columns run from right to left: dot 0 is at (140, 20), dot 4 at (20, 20) and dot 24 at (20,
    // 140).
    dot->setGeometry(140 - 30 * (i % 5), 20 + 30 * (i / 5), 20, 20);
    // White means off, which agrees with mV starting as all zeros.
    dot->setFillColor(Qt::white);
    dot->setBorderColor(Qt::black);
    dot->setBorderWidth(1);
    connect(dot, &OvalShape::mouseDown, this, [this, i](QMouseEvent* e) {
      const QPoint at = e->position().toPoint();
      qd_MouseDown(i, at.x(), at.y());
    });
    mDots[std::size_t(i)] = dot;
  }
  mBtn = new QPushButton(QStringLiteral("OK"), this);
  mBtn->setObjectName(QStringLiteral("DBtn"));
  mBtn->setGeometry(52, 171, 80, 20);
  QFont system = mBtn->font();
  system.setPointSize(11);
  mBtn->setFont(system);
  // Keeps the dialog from pressing OK by itself on Return, which keyPressEvent handles.
  mBtn->setAutoDefault(false);
  mBtn->setDefault(false);
  connect(mBtn, &QPushButton::clicked, this, &QDrawWin::DBtn_Action);
  DBtn_Open();
}

bool QDrawWin::qd_MouseDown(int index, int, int) {
  OvalShape* dot = qd(index);
  // The fill colour tells the state, so the colour and the bit always agree.
  const bool on = dot->fillColor() == QColor(Qt::white);
  dot->setFillColor(on ? Qt::black : Qt::white);
  // Here on is the new state. Dot 13, for example, is bit 3 of word 1.
  mV = PickerLogic::drawSet(mV, index, on);
  return false;
}

void QDrawWin::DBtn_Action() {
  mHex = PickerLogic::drawResult(mID, mV);
  closePicker();
}

void QDrawWin::DBtn_Open() {
  if (TovLanguage::gQLn > 0) mBtn->setText(QStringLiteral("けってい"));
}

bool QDrawWin::Event_KeyDown(const QString& key) {
  // An empty key becomes 0, which matches neither case below.
  const int code = key.isEmpty() ? 0 : key.at(0).unicode();
  if (code == 27) {
    mHex.clear();
    closePicker();
  } else if (code == 13 || code == 10) {
    DBtn_Action();
  }
  return false;
}

bool QDrawWin::Event_MouseDown(int, int, bool contextual) {
  if (!contextual) return false;
  closePicker();
  return true;
}

QString QDrawWin::DoCmd(QWidget* caller, const QString& id) {
  mID = id;
  placeBeside(caller);
  setFocus();
  showModal();
  return mHex;
}

void QDrawWin::keyPressEvent(QKeyEvent* event) {
  QString text = event->text();
  // Some key events carry no text, so Return and Escape are given their characters here;
  // Event_KeyDown looks at characters only.
  if (text.isEmpty() && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) text = QStringLiteral("\r");
  if (text.isEmpty() && event->key() == Qt::Key_Escape) text = QStringLiteral("\x1b");
  Event_KeyDown(text);
}

void QDrawWin::mousePressEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  if (!Event_MouseDown(at.x(), at.y(), kw::isContextualClick(*event))) QPickerFrame::mousePressEvent(event);
}
