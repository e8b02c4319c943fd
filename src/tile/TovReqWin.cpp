/*
 * Polls the terminal port's hex text from a modal dialog and, once 1024 digits are there, converts
 * them into the editor's views. StartWaitingData blocks in exec while a 100 ms timer runs
 * TovRequestTimer_Action, which gives up when gone() says so, and otherwise moves the progress bar
 * until the text is long enough for ConvHexTo. ConvHexTo fills the views and leaves the closing to
 * finish after a short delay. Both check mEw again, because the editor can go away between events.
 */
#include "tile/TovReqWin.h"

#include "editor/EditWin.h"
#include "platform/TermSendPort.h"
#include "platform/WinModule.h"
#include "prefs/Localize.h"
#include "tile/TovHex.h"
#include "tile/TovToOrv.h"
#include "tile/TovToTov.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

namespace {

// Goes back to null by itself when the dialog is destroyed, so StartWaitingData need not reset it
// after exec.
QPointer<TovReqWin> gCurrent;

// How long the converted views settle before the window closes.
constexpr int kSettleMs = 500;

}  // namespace

TovReqWin::TovReqWin(kw::TermSendPort* terminal, QWidget* terminalWindow, EditWin* editor, QWidget* parent)
    : QDialog(parent), mTwPort(terminal), mTw(terminalWindow), mHadTw(terminalWindow != nullptr), mEw(editor) {
  WinModule::KeepOnScreen(this);
  setObjectName(QStringLiteral("TovReqWin"));
  setWindowTitle(QStringLiteral("Tov Request"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint);
  setModal(true);
  resize(400, 140);
  setMinimumSize(64, 64);
  setMaximumSize(32000, 32000);
  QFont small = font();
  small.setPointSize(11);

  mLabel1 = new QLabel(Localize::kWaitTovRequest(), this);
  mLabel1->setObjectName(QStringLiteral("Label1"));
  mLabel1->setFont(small);
  mLabel1->setGeometry(20, 10, 255, 20);
  mTovPB = new QProgressBar(this);
  mTovPB->setObjectName(QStringLiteral("TovPB"));
  mTovPB->setGeometry(20, 30, 360, 20);
  mTovPB->setRange(0, 100);
  mTovPB->setValue(0);
  mConvLV = new QLabel(Localize::kConvert(), this);
  mConvLV->setObjectName(QStringLiteral("ConvLV"));
  mConvLV->setFont(small);
  mConvLV->setGeometry(20, 53, 255, 20);
  mConvLV->hide();
  mConvPB = new QProgressBar(this);
  mConvPB->setObjectName(QStringLiteral("ConvPB"));
  mConvPB->setGeometry(20, 74, 360, 20);
  mConvPB->setValue(0);
  mConvPB->hide();
  mPushButton1 = new QPushButton(QStringLiteral("Cancel"), this);
  mPushButton1->setObjectName(QStringLiteral("PushButton1"));
  mPushButton1->setFont(small);
  mPushButton1->setGeometry(300, 100, 80, 20);
  // Keeps Enter from pressing Cancel, since a push button in a dialog is otherwise an auto-default
  // one.
  mPushButton1->setAutoDefault(false);
  connect(mPushButton1, &QPushButton::clicked, this, &TovReqWin::PushButton1_Action);

  mTimer = new QTimer(this);
  mTimer->setObjectName(QStringLiteral("TovRequestTimer"));
  mTimer->setInterval(100);
  connect(mTimer, &QTimer::timeout, this, &TovReqWin::TovRequestTimer_Action);
  mTimer->start();
  // Escape and the close box end the wait as Cancel does (QDialog's reject).
  connect(this, &QDialog::rejected, mTimer, &QTimer::stop);
}

void TovReqWin::StartWaitingData(kw::TermSendPort* terminal, QWidget* terminalWindow, EditWin* editor) {
  TovReqWin window(terminal, terminalWindow, editor, editor);
  gCurrent = &window;
  window.exec();
}

TovReqWin* TovReqWin::current() { return gCurrent.data(); }

// mTwPort is a plain pointer, so it is compared with the port in use now and must not be
// dereferenced before this check passes. mHadTw tells a terminal window that has been destroyed
// from one that was never given; mTw is null in both cases.
bool TovReqWin::gone() const {
  return !mEw || (mHadTw && !mTw) || !mTwPort || kw::termSendPort() != mTwPort;
}

void TovReqWin::TovRequestTimer_Action() {
  if (gone()) {
    mTimer->stop();
    reject();
    return;
  }
  const QString hex = mTwPort->HexEFText();
  const qsizetype n = hex.size();
  // The bar keeps its 0-100 range until the first digits arrive; from then on 256 digits show as a
  // quarter.
  if (n > 0) mTovPB->setMaximum(TovModule::kImageDigits);
  mTovPB->setValue(int(std::min<qsizetype>(n, TovModule::kImageDigits)));
  mTovPB->repaint();
  if (n < TovModule::kImageDigits) return;
  // Stopped before converting, or the ticks during the settling delay would convert the same text
  // again.
  mTimer->stop();
  mConvLV->show();
  mConvPB->show();
  ConvHexTo(hex);
}

void TovReqWin::ConvHexTo(const QString& hex) {
  if (!mEw) return reject();
  mEw->QHexEF()->setPlainText(hex);
  mEw->QPrgEF()->setPlainText(TovModule::ConvHextoTov(hex, mEw->mShowTovProg(), mEw->mShowTovStep()));
  const QString basic = TovModule::ConvHextoOrv(hex, [this](qsizetype maximum, qsizetype value) {
    mConvPB->setMaximum(int(maximum));
    mConvPB->setValue(int(value));
    // The conversion runs without returning to the event loop, so the bar is painted here
    // directly.
    mConvPB->repaint();
  });
  mEw->setListingText(basic);
  // The window is the context object, so the call is dropped if the window is destroyed within the
  // delay. A Cancel in that time leaves the views written but skips finish.
  QTimer::singleShot(kSettleMs, this, &TovReqWin::finish);
}

void TovReqWin::finish() {
  if (mEw) {
    if (mEw->SyntaxBB()->isChecked()) {
      mEw->SyntaxTimer()->stop();
      mEw->ChangeSyntaxColor(true, -1, -1);
    }
    mEw->SyntaxAnalizeTimer()->setSingleShot(true);
    mEw->SyntaxAnalizeTimer()->start();
  }
  accept();
}

void TovReqWin::PushButton1_Action() {
  mTimer->stop();
  reject();
}
