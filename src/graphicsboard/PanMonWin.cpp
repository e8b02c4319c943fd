#include "graphicsboard/PanMonWin.h"

#include "controls/TxBBB.h"
#include "graphicsboard/RevIdozFeed.h"
#include "graphicsboard/RevIdozModule.h"
#include "graphicsboard/RevIdozMonitorLink.h"
#include "panels/PadCommands.h"
#include "platform/AppGlobals.h"
#include "platform/BoardKeys.h"
#include "platform/PlatformServices.h"
#include "platform/SequenceRunner.h"
#include "platform/TermSendPort.h"
#include "platform/WinModule.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>

namespace {

QPointer<PanMonWin> gWindow;

// Lit lamp colours, bit 0 to 7.
constexpr QRgb kLit[8] = {qRgb(255, 0, 0),   qRgb(255, 191, 0), qRgb(128, 255, 0), qRgb(0, 255, 64),
                          qRgb(0, 255, 255), qRgb(0, 64, 255),  qRgb(128, 0, 255), qRgb(255, 0, 191)};

TxBBB* bevel(const QString& caption, const QString& name, int x, QWidget* parent) {
  auto* b = new TxBBB(caption, parent);
  b->setObjectName(name);
  b->setGeometry(x, 6, 60, 22);
  QFont f = b->font();
  f.setPixelSize(11);
  b->setFont(f);
  b->setFocusPolicy(Qt::NoFocus);
  return b;
}

}  // namespace

OutLamp::OutLamp(QWidget* parent) : QWidget(parent) {}

void OutLamp::setFill(const QColor& c) {
  mFill = c;
  update();
}

void OutLamp::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(mFill);
  p.drawEllipse(QRectF(0.5, 0.5, width() - 1, height() - 1));
}

QColor PanMonWin::lampColor(int i) { return QColor::fromRgb(kLit[i & 7]); }

PanMonWin* PanMonWin::existing() { return gWindow.data(); }

PanMonWin* PanMonWin::instance() {
  if (!gWindow) {
    gWindow = new PanMonWin();
    gWindow->Event_Open();
    gWindow->show();
  }
  return gWindow.data();
}

PanMonWin::PanMonWin() : QWidget(nullptr, Qt::Window) {
  WinModule::KeepOnScreen(this);
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName(QStringLiteral("PanMonWin"));
  setWindowTitle(QStringLiteral("RevIdoz"));
  resize(500, 315);
  setMinimumSize(64, 64);

  pcv = new RevIdozCan(this);
  pcv->setObjectName(QStringLiteral("pcv"));
  pcv->setGeometry(11, 35, 480, 270);
  EscBB = bevel(QStringLiteral("ESC"), QStringLiteral("EscBB"), 14, this);
  RunBB = bevel(QStringLiteral("RUN"), QStringLiteral("RunBB"), 78, this);
  RunPU = new QComboBox(this);
  RunPU->setObjectName(QStringLiteral("RunPU"));
  RunPU->setGeometry(142, 6, 21, 20);
  RunPU->setFocusPolicy(Qt::NoFocus);
  {
    QFont f = RunPU->font();
    f.setPixelSize(10);
    RunPU->setFont(f);
  }
  RunPU->addItems({QStringLiteral("RUN"), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"),
                   QStringLiteral("3")});
  RunPU->setCurrentIndex(-1);
  for (int i = 0; i < 8; ++i) {
    OutOval[std::size_t(i)] = new OutLamp(this);
    OutOval[std::size_t(i)]->setObjectName(QStringLiteral("OutOval(%1)").arg(i));
    OutOval[std::size_t(i)]->setGeometry(316 - 20 * i, 10, 14, 14);
  }
  ResetBB = bevel(QStringLiteral("Reset"), QStringLiteral("ResetBB"), 429, this);

  connect(pcv, &RevIdozCan::Out, this, &PanMonWin::pcv_Out);
  connect(EscBB, &QToolButton::clicked, this, &PanMonWin::EscBB_Action);
  connect(RunBB, &QToolButton::clicked, this, &PanMonWin::RunBB_Action);
  connect(ResetBB, &QToolButton::clicked, this, &PanMonWin::ResetBB_Action);
  RunPU_Open();
  connect(RunPU, &QComboBox::currentIndexChanged, this, &PanMonWin::RunPU_Change);
  // The canvas's own opening: sixteen sprites, a reset, all lamps white.
  pcv->Open();
}

PanMonWin::~PanMonWin() = default;

void PanMonWin::Event_Open() {
  if (!revidozmodule::gPcInited) {
    try {
      revidozmodule::pcinit();
    } catch (const std::exception& e) {
      // One message; the next opening tries again.
      kw::platform().message(QString::fromUtf8(e.what()), kw::MsgIcon::Caution);
    }
    pcv->Reset();  // the sprite pictures are there now
  }
  if (kw::TermSendPort* term = kw::termSendPort()) term->setPanMonitor(true);
}

void PanMonWin::Event_Close() {
  // Lines still queued would open the window again on the feed's next turn: they go with it.
  graphicsboard::monitorFeed().clear();
  if (kw::TermSendPort* term = kw::termSendPort()) term->setPanMonitor(false);
}

void PanMonWin::closeEvent(QCloseEvent* event) {
  Event_Close();
  event->accept();
}

bool PanMonWin::Event_KeyDown(QKeyEvent* key) {
  // The terminal's key road with the key's modifiers and place (Option with a digit types E0-E9).
  const kw::BoardKey typed = kw::boardKey(key);
  if (!kw::typesToBoard(typed)) return false;
  kw::TermSendPort* term = kw::termSendPort();
  return term && term->TermKeyDown(typed);
}

void PanMonWin::keyPressEvent(QKeyEvent* event) {
  if (!Event_KeyDown(event)) QWidget::keyPressEvent(event);
}

void PanMonWin::pcv_Out(std::array<bool, 8> bits) {
  for (int i = 0; i < 8; ++i) OutOval[std::size_t(i)]->setFill(bits[std::size_t(i)] ? lampColor(i) : QColor(Qt::white));
}

void PanMonWin::EscBB_Action() {
  graphicsboard::monitorFeed().clear();
  // A key: it stops the board at the next line end of a send, not after it.
  if (kw::TermSendPort* term = kw::termSendPort()) term->TermKeyDown(QByteArray(1, '\x1B'));
}

void PanMonWin::RunBB_Action() {
  // A restart, as the command pad's RUN makes it: typed plainly, the caption would go into
  // whatever the board runs (an INPUT's answer, a game's keys).
  if (kw::TermSendPort* term = kw::termSendPort())
    kw::sequenceRunner().enqueue(PadCommands::classicCommand(term, RunBB->text(), true));
}

void PanMonWin::ResetBB_Action() {
  graphicsboard::monitorFeed().clear();
  pcv->Reset();
}

void PanMonWin::RunPU_Open() {
  for (int n = 100; n <= 227; ++n) RunPU->addItem(QString::number(n));
}

void PanMonWin::RunPU_Change(int row) {
  if (row < 0) return;
  RunBB->setText(row == 0 ? QStringLiteral("RUN") : QStringLiteral("LRUN") + RunPU->itemText(row));
  RunPU->setCurrentIndex(-1);
}
