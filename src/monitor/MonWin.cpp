// The monitor window.
#include "monitor/MonWin.h"

#include "monitor/ChrWin.h"
#include "monitor/MonCC.h"
#include "monitor/MonitorLink.h"
#include "platform/BoardKeys.h"
#include "platform/MenuPort.h"
#include "platform/PlatformServices.h"
#include "platform/SequenceRunner.h"
#include "platform/TermSendPort.h"
#include "platform/WinModule.h"

#include <QCloseEvent>
#include <QMenuBar>
#include <QPainter>

namespace {

QPointer<MonWin> gMonWin;

constexpr int kBarAndStrip = 52;  // the bar above the screen and the zoom strip below it

}  // namespace

MonWin* MonWin::existing() { return gMonWin; }

MonWin* MonWin::instance() {
  if (!gMonWin) {
    gMonWin = new MonWin;
    gMonWin->show();
  }
  return gMonWin;
}

MonWin::MonWin(QWidget* parent) : QWidget(parent, Qt::Window) {
  WinModule::KeepOnScreen(this);
  setObjectName(QStringLiteral("MonWin"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Monitor (x2)"));
  setFocusPolicy(Qt::StrongFocus);
  mMenuBar = kw::menu::makeMenuBar(this);
  mMenuBar->setVisible(!mMenuBar->actions().isEmpty());
  mContent = new QWidget(this);
  mContent->setObjectName(QStringLiteral("MonWinContent"));
  mContent->installEventFilter(this);
  mMcc = new MonCC(mContent);
  mMcc->setGeometry(0, 0, 514, 416);
  mLabel1 = new QLabel(QStringLiteral("Size:"), mContent);
  mLabel1->setObjectName(QStringLiteral("Label1"));
  QFont small;
  small.setPixelSize(11);
  mLabel1->setFont(small);
  for (int i = 0; i < 5; ++i) {
    auto* b = new TxBBB(QStringLiteral("x%1").arg(i + 1), mContent);
    b->setObjectName(QStringLiteral("SizeBB%1").arg(i));
    b->setFont(small);
    b->setFocusPolicy(Qt::NoFocus);
    mSizeBB[static_cast<std::size_t>(i)] = b;
    connect(b, &QToolButton::clicked, this, [this, i] { SizeBB_Action(i); });
  }
  setMinimumSize(128, 100 + menuHeight());
  setContentSize(514, 436);
  // Without a window manager there is no close box: File > Close is then the only way out.
  kw::menu::bindHandler(this, QStringLiteral("FileClose"), [this] { return close(); });

  // Opening: the model's back reference, then the mirroring flag of the terminal and the model.
  mMcc->mPw = this;
  monitor::link().window = this;
  monitor::link().flag = true;
  mMcc->mTermMonitor = true;
}

MonWin::~MonWin() {
  if (mMcc) mMcc->Event_Close();
}

// Asked before the window is first shown too, when no child counts as visible yet.
int MonWin::menuHeight() const { return mMenuBar->isHidden() ? 0 : mMenuBar->sizeHint().height(); }

void MonWin::setContentSize(int width, int height) {
  const bool outer = !mFitting;
  mFitting = true;
  const int top = menuHeight();
  resize(width, height + top);
  mMenuBar->setGeometry(0, 0, width, top);
  mContent->setGeometry(0, top, width, height);
  mLabel1->setGeometry(2, height - 20, 26, 20);  // ends where the first zoom button begins
  for (int i = 0; i < 5; ++i) SizeBB(i)->setGeometry(28 + 25 * i, height - 18, 25, 16);
  if (outer) {
    ResizedWindow();
    mFitting = false;
  }
}

void MonWin::SizeBB_Action(int index) {
  const int n = index + 1;
  setContentSize(256 * n + 2, mContent->height());
  setWindowTitle(QStringLiteral("Monitor (x%1)").arg(n));
}

void MonWin::ResizedWindow() {
  const double W = mContent->width(), H = mContent->height();
  const QList<QRect> screens = kw::platform().screens();
  const double S = screens.isEmpty() ? 1e9 : screens.first().height();
  int left = 0;
  double w = W - 2;
  double h = mMcc->mMyd * w / mMcc->mMxd;
  if (kBarAndStrip + h > S - 40) {
    h = H - kBarAndStrip;
    w = mMcc->mMxd * h / mMcc->mMyd;
    left = static_cast<int>((W - w) / 2);
  }
  mMcc->move(left, 0);
  mMcc->ResizeMonitor(w, h);
  const int height = mMcc->ovc()->height() + kBarAndStrip;
  if (height != mContent->height()) {
    const bool outer = !mFitting;
    mFitting = true;  // the size set here fits already: no second fit
    setContentSize(mContent->width(), height);
    if (outer) mFitting = false;
  }
  mContent->update();
  mMcc->ovc()->update();
}

bool MonWin::Event_KeyDown(const kw::BoardKey& key) {
  if (!mMcc->mTermMonitor || !kw::typesToBoard(key)) return false;
  const auto first = key.text.isEmpty() ? 0 : static_cast<unsigned char>(key.text[0]);
  const bool twice = mMcc->BtnModeCB()->isChecked() && !mMcc->mCursor && first >= 28 && first <= 32;
  typeKey(key);
  if (twice) {
    QPointer<MonWin> self(this);
    kw::sequenceRunner().clock().callAfter(50, [self, key] {
      if (self) self->typeKey(key);
    });
  }
  return true;
}

void MonWin::typeKey(const kw::BoardKey& key) {
  // The terminal's key road: during a send the key may go later. The terminal's write draws it
  // on the model as a key when it goes.
  if (kw::TermSendPort* term = kw::termSendPort()) term->TermKeyDown(key);
}

void MonWin::keyPressEvent(QKeyEvent* event) {
  // Edit shortcuts (Copy, Paste, Select All) are no board keys: boardKey leaves them out.
  if (Event_KeyDown(kw::boardKey(event))) event->accept();
  else QWidget::keyPressEvent(event);
}

void MonWin::mousePressEvent(QMouseEvent* event) {
  ChrWin::shared()->ChrWinShow(this);
  QWidget::mousePressEvent(event);
}

void MonWin::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (mFitting) return;
  mFitting = true;
  const int top = menuHeight();
  mMenuBar->setGeometry(0, 0, width(), top);
  mContent->setGeometry(0, top, width(), height() - top);
  mLabel1->move(2, mContent->height() - 20);
  for (int i = 0; i < 5; ++i) SizeBB(i)->move(28 + 25 * i, mContent->height() - 18);
  ResizedWindow();
  mFitting = false;
}

void MonWin::closeEvent(QCloseEvent* event) {
  mMcc->Event_Close();
  event->accept();
}

bool MonWin::eventFilter(QObject* watched, QEvent* event) {
  if (watched == mContent && event->type() == QEvent::Paint && mMcc->x() > 0) {
    QPainter painter(mContent);
    const int left = mMcc->x(), cw = mMcc->width(), ch = mMcc->height();
    painter.fillRect(0, 30, left - 1, ch - 50, QColor(0x20, 0x20, 0x20));
    painter.fillRect(left + cw + 1, 30, left + 10, ch - 50, QColor(0x20, 0x20, 0x20));
  }
  return QWidget::eventFilter(watched, event);
}
