// The monitor's screen container and its bar.
#include "monitor/MonCC.h"

#include "controls/PopupLook.h"
#include "monitor/MonWin.h"
#include "monitor/MonitorLink.h"
#include "monitor/ScreenModes.h"
#include "platform/AppGlobals.h"
#include "platform/SequenceRunner.h"
#include "platform/TermSendPort.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>

namespace monitor {

// The paint function is held for the widget's life, so whatever it captures must live as long. The
// background is left to Qt here; a canvas whose function covers its whole area turns the opaque
// attribute on for itself.
PaintCanvas::PaintCanvas(Painter paint, QWidget* parent) : QWidget(parent), mPaint(std::move(paint)) {
  setAttribute(Qt::WA_OpaquePaintEvent, false);
  setFocusPolicy(Qt::NoFocus);
}

// The function gets the whole widget rectangle, not the exposed part, so it can scale to the
// canvas size. With no function set nothing is drawn.
void PaintCanvas::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (mPaint) mPaint(painter, rect());
}

// The item's display text may be shortened for the closed box; the whole caption stays under
// Qt::UserRole and replaces it in the list. An item without that data keeps its display text.
void WholeCaptionDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
  QStyledItemDelegate::initStyleOption(option, index);
  const QString whole = index.data(Qt::UserRole).toString();
  if (!whole.isEmpty()) option->text = whole;
}

}  // namespace monitor

namespace {

QFont pixelFont(int pixels) {
  QFont f;
  f.setPixelSize(pixels);
  return f;
}

}  // namespace

MonCC::MonCC(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("mcc"));
  setFocusPolicy(Qt::NoFocus);
  resize(514, 416);
  // From here the model's changes arrive at the paintCell, rebuildAll, blankScreen and modeChanged
  // calls below; the destructor takes the pointer back.
  sink = this;
  mInsert = true;  // the monitor's screen starts in insert mode

  mOvc = new monitor::PaintCanvas([this](QPainter& p, const QRect& r) { screen.DrawDiplay(p, r); }, this);
  mOvc->setObjectName(QStringLiteral("ovc"));
  // One pixel is left free on each side for the frame that paintEvent draws.
  mOvc->setGeometry(1, 31, 512, 384);
  mOvc->setAttribute(Qt::WA_OpaquePaintEvent);
  auto button = [this](const char* name, const char* caption, QRect place) {
    auto* b = new TxBBB(QString::fromLatin1(caption), this);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(place);
    b->setFont(pixelFont(11));
    b->setFocusPolicy(Qt::NoFocus);
    return b;
  };
  mResetBB = button("ResetBB", "Reset", {1, 4, 45, 22});
  mBlinkingTimer = new QTimer(this);
  mBlinkingTimer->setObjectName(QStringLiteral("BlinkingTimer"));
  // Each tick either shows or hides the cursor, so a full blink takes two ticks, 500 ms.
  mBlinkingTimer->setInterval(250);
  mCursorBB = button("CursorBB", "Direct", {45, 4, 50, 22});
  mCursorBB->setCheckable(true);
  mCursorBB->setChecked(true);
  mBcc = new monitor::PaintCanvas(
      [this](QPainter& p, const QRect& r) { screen.DrawCursor(p, r, vram(mXcp, mYcp)); }, this);
  mBcc->setObjectName(QStringLiteral("bcc"));
  mBcc->setGeometry(496, 8, 6, 16);
  mBcc->hide();
  mRunBB = button("RunBB", "RUN", {151, 4, 65, 22});
  mEscBB = button("EscBB", "ESC", {3, -30, 30, 22});
  mRunPU = new QComboBox(this);
  mRunPU->setObjectName(QStringLiteral("RunPU"));
  mRunPU->setGeometry(218, 5, 21, 20);
  mRunPU->setFont(pixelFont(10));
  mRunPU->setToolTip(QStringLiteral("プログラム番号"));
  mRunPU->setFocusPolicy(Qt::NoFocus);
  mRunPU->setStyleSheet(kw::popupLookSheet());
  mRunPU->addItems({QStringLiteral("RUN"), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
  // These follow RUN and 0 to 3, so row 5 is 100 and row 132 is 227.
  for (int n = 100; n <= 227; ++n) mRunPU->addItem(QString::number(n));
  // Nothing is selected while the list waits, so any row picked is a change and reaches
  // RunPU_Change.
  mRunPU->setCurrentIndex(-1);
  mInsBB = button("InsBB", "INS", {94, 4, 30, 22});
  mMSizePM = new QComboBox(this);
  mMSizePM->setObjectName(QStringLiteral("MSizePM"));
  mMSizePM->setGeometry(kModePopup);
  mMSizePM->setFont(pixelFont(11));
  mMSizePM->setFocusPolicy(Qt::NoFocus);
  for (const monitor::ScreenMode& mode : monitor::kScreenModes) {
    const QString caption = QString::fromLatin1(mode.caption);
    // The caption goes in twice: as the display text, which placeModePopup may shorten, and as the
    // user data that the list's delegate reads.
    mMSizePM->addItem(caption, caption);
  }
  // The open list always shows the whole captions, however short the closed box is.
  mMSizePM->view()->setItemDelegate(new monitor::WholeCaptionDelegate(mMSizePM->view()));
  int widest = 0;
  for (const monitor::ScreenMode& mode : monitor::kScreenModes)
    widest = std::max(widest, mMSizePM->fontMetrics().horizontalAdvance(QString::fromLatin1(mode.caption)));
  mMSizePM->view()->setMinimumWidth(widest + 24);
  mMSizePM->setCurrentIndex(0);
  mBtnModeCB = new QCheckBox(this);
  mBtnModeCB->setObjectName(QStringLiteral("BtnModeCB"));
  mBtnModeCB->setGeometry(129, 5, 20, 20);
  mBtnModeCB->setFocusPolicy(Qt::NoFocus);

  // Open: the pictures and glyphs of the default screen.
  screen.InitPic(mMx, mMy);
  SetPCG();
  MakeVramBic();
  mOvc->update();

  connect(mResetBB, &QToolButton::clicked, this, &MonCC::ResetBB_Action);
  connect(mCursorBB, &QToolButton::clicked, this, &MonCC::CursorBB_Action);
  connect(mRunBB, &QToolButton::clicked, this, &MonCC::RunBB_Action);
  connect(mEscBB, &QToolButton::clicked, this, &MonCC::EscBB_Action);
  connect(mInsBB, &QToolButton::clicked, this, &MonCC::InsBB_Action);
  connect(mRunPU, &QComboBox::currentIndexChanged, this, &MonCC::RunPU_Change);
  // Chosen, not changed: choosing the mode already shown still clears the screen.
  connect(mMSizePM, &QComboBox::activated, this, &MonCC::MSizePM_Change);
  connect(mBlinkingTimer, &QTimer::timeout, this, &MonCC::BlinkingTimer_Action);
  mBlinkingTimer->start();
}

// The sink is cleared first, so the model has no widget to call while this one is torn down.
MonCC::~MonCC() {
  sink = nullptr;
  Event_Close();
}

// ---- The sink of the model

void MonCC::paintCell(std::int64_t column, std::int64_t row, std::uint8_t code) { screen.paintCell(column, row, code); }

void MonCC::rebuildAll() {
  screen.markDirty(*this);
  mOvc->update();
}

void MonCC::repaintScreen() { mOvc->update(); }

void MonCC::blankScreen() {
  screen.MakeVramBic();
  mOvc->update();
}

void MonCC::modeChanged() { showMode(); }

// Brings timer, cursor and buttons in line with mCursor, which the caller has already set.
// setChecked does not emit clicked, so CursorBB_Action is not entered again from here.
void MonCC::showMode() {
  if (mCursor) {
    mBlinkingTimer->start();
    mCursorBB->setText(QStringLiteral("Direct"));
    mCursorBB->setChecked(true);
    mInsBB->setEnabled(true);
  } else {
    mBlinkingTimer->stop();
    mBcc->hide();
    mCursorBB->setText(QStringLiteral("ESC"));
    mCursorBB->setChecked(false);
    mInsBB->setEnabled(false);
  }
}

// ---- Rendering

void MonCC::SetPCG() { screen.SetPCG(); }

// A size below 1 falls back to 32 columns or 24 rows before the pictures are made, each leaving
// the other dimension as it was.
void MonCC::InitPic() {
  if (mMx < 1) setScreenSize(32, mMy, mShift);
  if (mMy < 1) setScreenSize(mMx, 24, mShift);
  screen.InitPic(mMx, mMy);
  update();
}

void MonCC::MakeVramBic() { screen.MakeVramBic(); }

// The 52 pixels are the 31 above the canvas, 1 for the frame below it and 20 for the bottom strip.
// The cursor is 3/8 of a cell wide and at least 1 pixel: at 512 by 384 with 32 by 24 cells it is 6
// by 16.
void MonCC::ResizeMonitor(double width, double height) {
  resize(static_cast<int>(2 + width), static_cast<int>(height + 52));
  mOvc->resize(static_cast<int>(width), static_cast<int>(height));
  mBcc->resize(static_cast<int>(std::max(3 * width / (8 * mMxd), 1.0)), static_cast<int>(height / mMyd));
  placeModePopup();
}

void MonCC::monitorRefresh() { refreshBoard(false); }

// Without mirroring the local screen is simply reset. While mirroring only the escape is sent, and
// mBoardClear is told once it has gone; asKey chooses between the terminal's key path and the
// queue of send sequences.
void MonCC::refreshBoard(bool asKey) {
  if (!mTermMonitor) {
    ResetDisplay();
    return;
  }
  QPointer<MonCC> self(this);
  auto went = [self] {
    if (self) self->mBoardClear.escapeSent();
  };
  if (asKey) typeKey(monitor::BoardClear::kEscape, std::move(went));
  else typeInTurn(monitor::BoardClear::kEscape, std::move(went));
}

void MonCC::clearBoard() {
  // Both screens are cleared by the same keys, as they go.
  QPointer<MonCC> self(this);
  // The reset also happens when nothing is mirrored: typeNow then sends nothing, but the follow-up
  // still runs.
  typeInTurn(monitor::BoardClear::kClearKeys, [self] {
    if (self) self->ResetDisplay();
  });
}

// The call may run long after this returns, so it holds a QPointer and drops both keys and
// follow-up if the widget is gone.
void MonCC::typeInTurn(const QByteArray& keys, std::function<void()> then) {
  QPointer<MonCC> self(this);
  kw::sequenceRunner().enqueue(kw::SendSequence().Call([self, keys, then = std::move(then)] {
    if (!self) return;
    self->typeNow(keys);
    if (then) then();
  }));
}

void MonCC::typeNow(const QByteArray& keys) {
  // Tested when the keys' turn comes, since mirroring may have ended while they were queued.
  if (!mTermMonitor) return;
  // The terminal's write draws them on the model as keys.
  if (kw::TermSendPort* term = kw::termSendPort()) term->SendData(keys, 0);
}

// Unlike typeInTurn, without mirroring this drops the key and never calls went.
void MonCC::typeKey(const QByteArray& key, std::function<void()> went) {
  if (!mTermMonitor) return;
  kw::BoardKey typed;
  typed.text = key;
  QPointer<MonCC> self(this);
  typed.went = [self, went = std::move(went)] {
    if (self && went) went();
  };
  if (kw::TermSendPort* term = kw::termSendPort()) term->TermKeyDown(typed);
}

// ---- Bar

void MonCC::ResetBB_Action() {
  // The user's reset is a key: its ESC stops the board at the next line end of a send.
  refreshBoard(true);
}

void MonCC::CursorBB_Action() {
  // The mode first: the terminal puts the screen into direct mode itself when its ESC goes.
  const bool wasDirect = mCursor;
  mCursor = !mCursor;
  showMode();
  // ESC goes out only when switching into direct mode; leaving it sends nothing.
  if (!wasDirect) typeKey(QByteArray(1, '\x1B'));
}

void MonCC::RunBB_Action() {
  DoRUN();
  if (!mTermMonitor) return;
  if (kw::TermSendPort* term = kw::termSendPort())
    term->DoSendPlain((mRunBB->text() + AppModule::gLF).toLatin1());
}

// Row 0 gives RUN, row 5 gives LRUN100. Setting the index back to -1 signals this slot again,
// which the first test ends, and lets the same row be picked twice running.
void MonCC::RunPU_Change(int row) {
  if (row < 0) return;
  mRunBB->setText(row == 0 ? QStringLiteral("RUN") : QStringLiteral("LRUN") + mRunPU->itemText(row));
  mRunPU->setCurrentIndex(-1);
}

void MonCC::EscBB_Action() {
  if (!mCursor) typeKey(QByteArray(1, '\x1B'));
  DoESC();
}

void MonCC::InsBB_Action() {
  // While mirroring the key's echo switches the model's typing mode, as the board reads it.
  if (mTermMonitor) typeKey(QByteArray(1, '\x11'));
  else DoINS();
}

void MonCC::BlinkingTimer_Action() {
  // A hidden cursor is placed afresh before it is shown, so a move of the cursor appears at the
  // next showing. With 16-pixel cells, column 5, row 2 lands at 81, 63.
  if (mBcc->isVisible() || mHidden) {
    mBcc->hide();
    return;
  }
  const int left = static_cast<int>(mOvc->x() + double(mXcp) * mOvc->width() / mMxd);
  const int top = static_cast<int>(mOvc->y() + double(mYcp) * mOvc->height() / mMyd);
  mBcc->move(left, top);
  mBcc->show();
  mBcc->raise();
}

void MonCC::MSizePM_Change(int row) {
  if (row < 0 || row >= static_cast<int>(monitor::kScreenModes.size())) return;
  const monitor::ScreenMode& mode = monitor::kScreenModes[static_cast<std::size_t>(row)];
  setScreenSize(mode.columns, mode.rows, mode.scrolls);
  screen.mFontBW = mode.lightGlyphs;
  // The top byte makes the mode's colour fully opaque.
  screen.mBackColor = 0xFF000000 | mode.back;
  SetPCG();
  InitPic();
  mBcc->hide();  // its place belonged to the old screen; the next tick shows it on the new one
  if (mPw) mPw->ResizedWindow();
  else resizeEvent(nullptr);
  ResetDisplay();
}

void MonCC::Event_Close() {
  // Runs once, however often it is called; the destructor calls it too.
  if (mClosed) return;
  mClosed = true;
  if (mTermMonitor) monitor::link().flag = false;
}

// ---- Events

void MonCC::resizeEvent(QResizeEvent*) {
  // The width rules and the height follows: 514 wide with 32 by 24 cells gives a 512 by 384 canvas
  // and a height of 436.
  const double d = width() - 2;
  const double h = d * mMyd / mMxd;
  mOvc->resize(static_cast<int>(d), static_cast<int>(h));
  mBcc->resize(static_cast<int>(std::max(3 * d / (8 * mMxd), 1.0)), static_cast<int>(h / mMyd));
  const int height = mOvc->height() + 52;
  // This resize brings another resizeEvent, but the width is unchanged, so it computes the same
  // height and stops there.
  if (this->height() != height) resize(width(), height);
  placeModePopup();
  update();
}

void MonCC::placeModePopup() {
  // Where the bar has no room for it (zoom x1), the popup takes the rest of the strip below the
  // screen, right of the zoom buttons, so it can always be reached; there its closed box shows
  // the mode's short caption, which fits, and its list the whole captions.
  const bool roomy = width() >= kModePopup.right() + 3;
  if (roomy) mMSizePM->setGeometry(kModePopup);
  else mMSizePM->setGeometry(kStripFree, height() - 20, std::max(width() - 2 - kStripFree, 21), 18);
  // setItemText changes only the display text, so the whole captions in the user data survive.
  for (int row = 0; row < mMSizePM->count() && row < int(monitor::kScreenModes.size()); ++row) {
    const monitor::ScreenMode& mode = monitor::kScreenModes[std::size_t(row)];
    mMSizePM->setItemText(row, QString::fromLatin1(roomy ? mode.caption : mode.shortCaption));
  }
}

void MonCC::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(Qt::black);
  // Qt's outline reaches one pixel beyond the given size, so it spans the canvas width plus 2 and
  // runs just outside the canvas.
  painter.drawRect(0, mOvc->y() - 1, mOvc->width() + 1, mOvc->height() + 1);
}
