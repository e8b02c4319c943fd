// The micro:bit window.
#include "microbit/microbitWin.h"

#include "controls/Anchors.h"
#include "platform/AppLinks.h"
#include "platform/MenuPort.h"
#include "platform/PlatformServices.h"
#include "platform/WinModule.h"
#include "prefs/Localize.h"

#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>

// Makes and shows the one micro:bit window on demand and builds its contents. The constructor
// places the text area, label and button by fixed coordinates, hands the text area to the anchors,
// and ties the button and the FileClose menu entry to their actions. The shared state is
// sInstance, a QPointer: closing deletes the window, which empties the pointer, so the next
// instance() call builds a new one.
microbitWin* microbitWin::instance(QWidget* opener) {
  if (!sInstance) {
    sInstance = new microbitWin;
    sInstance->setAttribute(Qt::WA_DeleteOnClose);
    // Beside the editor it was copied from, where both show; where the screen has no room for
    // both, as near beside it as fits, never right over it.
    if (opener) WinModule::PlaceBeside(sInstance, opener, 8, WinModule::Tops::Level);
    sInstance->show();
  }
  return sInstance;
}

microbitWin::microbitWin(QWidget* parent) : QMainWindow(parent) {
  WinModule::KeepOnScreen(this);
  setWindowTitle(QStringLiteral("micro:bit"));
  setMenuBar(kw::menu::makeMenuBar(this));
  auto* content = new QWidget(this);
  content->setObjectName(QStringLiteral("content"));
  content->resize(500, 400);  // the layout's size: the anchors measure the edges in it
  setCentralWidget(content);

  mJsEF = new QPlainTextEdit(content);
  mJsEF->setObjectName(QStringLiteral("JsEF"));
  // Ends at y 380, leaving 20 of the content's 400 pixels free below it.
  mJsEF->setGeometry(0, 32, 500, 348);
  // Tab moves on to the button, as the tab order below sets it, instead of typing a tab character.
  mJsEF->setTabChangesFocus(true);
  mJsEF->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  QFont small = mJsEF->font();
  small.setPixelSize(11);
  mJsEF->setFont(small);

  mLabel1 = new QLabel(Localize::kMicroBitCopy(), content);
  mLabel1->setObjectName(QStringLiteral("Label1"));
  mLabel1->setGeometry(11, 3, 284, 20);
  QFont strong = mLabel1->font();
  strong.setBold(true);
  strong.setUnderline(true);
  mLabel1->setFont(strong);

  mPushButton1 = new QPushButton(QStringLiteral("micro:bit"), content);
  mPushButton1->setObjectName(QStringLiteral("PushButton1"));
  mPushButton1->setGeometry(411, 6, 80, 20);
  mPushButton1->setAutoDefault(false);
  mPushButton1->setFont(small);
  setTabOrder(mJsEF, mPushButton1);

  // Only the text area follows the window's edges.
  auto* anchors = new Anchors(content);
  anchors->anchor(mJsEF, Anchors::All);

  connect(mPushButton1, &QPushButton::clicked, this, &microbitWin::PushButton1_Action);
  kw::menu::bindHandler(this, QStringLiteral("FileClose"), [this] { return _FileClose_Action(); });

  // The menu bar takes its height from the window, so it is added on top: with a bar of 22, the
  // window is 422 high and the content keeps its 400. Without a bar nothing is added.
  const int bar = menuWidget() ? menuWidget()->sizeHint().height() : 0;
  setMinimumSize(64, 64);
  setMaximumSize(32000, 32000);
  resize(500, 400 + bar);
}

QSize microbitWin::contentSize() const { return centralWidget()->size(); }

// The list included below expands these into one accessor per entry; the entry's name, turned into
// a string, is also its lookup key.
#define KW_EDITWIN_MENU(name) \
  QMenu* microbitWin::name() const { return kw::menu::menu(QStringLiteral(#name)); }
#define KW_EDITWIN_ITEM(name) \
  QAction* microbitWin::name() const { return kw::menu::item(QStringLiteral(#name)); }
// Just index 0 is looked up; other indexes give nullptr.
#define KW_EDITWIN_INDEXED(name) \
  QAction* microbitWin::name(int index) const { return index == 0 ? kw::menu::item(QStringLiteral(#name)) : nullptr; }
#include "editor/EditWinMenuNames.h"
#undef KW_EDITWIN_MENU
#undef KW_EDITWIN_ITEM
#undef KW_EDITWIN_INDEXED

void microbitWin::PushButton1_Action() { kw::platform().openUrl(QUrl(AppLinks::kMicroBitEditor)); }

bool microbitWin::_FileClose_Action() {
  // Deletion is deferred to the event loop, so returning from here is still valid.
  close();
  return true;
}
