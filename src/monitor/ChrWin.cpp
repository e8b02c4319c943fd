// The character palette window.
#include "monitor/ChrWin.h"

#include "monitor/MonWin.h"
#include "platform/BoardKeys.h"
#include "platform/RAZarWinPort.h"
#include "platform/WinModule.h"
#include "prefs/Localize.h"

#include <QCloseEvent>
#include <QKeyEvent>

namespace {

QPointer<ChrWin> gShared;

}  // namespace

ChrWin* ChrWin::existingShared() { return gShared; }

ChrWin* ChrWin::shared() {
  if (!gShared) gShared = new ChrWin;
  return gShared;
}

ChrWin::ChrWin(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  WinModule::KeepOnScreen(this);
  setObjectName(QStringLiteral("ChrWin"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(Localize::kCharSend());
  setFixedSize(400, 310);
  mPanel = new OVCharPanel(this);
  mPanel->setGeometry(0, 0, 400, 310);
  mPanel->mCw = this;  // opening: the panel's Close button closes this window
  setFocusPolicy(Qt::StrongFocus);
  setFocusProxy(nullptr);
  // Shown and raised beside the window that asked, the keyboard stays there: a click on the
  // monitor to type into it must not hand the keys to the palette. A click on the palette
  // itself gives it the keys.
  setAttribute(Qt::WA_ShowWithoutActivating);
}

void ChrWin::showBeside(QWidget* target) {
  placeBeside(target);
  WinModule::BringToFront(this, WinModule::FrontKeys::Leave);
}

void ChrWin::placeBeside(QWidget* target) {
  // 10 pixels right of the target's inside, else left of it, both whole where the screen holds
  // them, within the screen: the palette has no title-bar buttons to fetch it back with.
  WinModule::PlaceBeside(this, target, 10, WinModule::Tops::Keep);
}

void ChrWin::ChrWinShow(kw::RAZarWinPort* emulator) {
  if (!emulator) return;
  mPanel->setOVw(emulator);
  showBeside(emulator->window());
}

void ChrWin::ChrWinShow(MonWin* monitor) {
  mPanel->mMw = monitor;
  showBeside(monitor);
}

void ChrWin::ChrWinShowTerminal(QWidget* terminal) {
  mPanel->mTw = terminal;
  showBeside(terminal);
}

void ChrWin::keyPressEvent(QKeyEvent* event) {
  const QByteArray key = kw::boardKeyText(event);
  if (key.isEmpty()) {
    QWidget::keyPressEvent(event);
    return;
  }
  mPanel->Event_KeyDown(key);
  event->accept();
}

void ChrWin::closeEvent(QCloseEvent* event) {
  if (kw::RAZarWinPort* emulator = mPanel->mOVw()) emulator->setChrWinBool(false);
  event->accept();
}
