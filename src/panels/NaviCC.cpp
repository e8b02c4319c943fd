// The side panel.
#include "panels/NaviCC.h"

#include "panels/ChrBtnCC.h"
#include "panels/ComFenFunkCC.h"
#include "panels/ComFunkCC.h"
#include "panels/ComTovFunkCC.h"
#include "panels/KeyTypeA.h"
#include "panels/PadCommands.h"
#include "platform/AppGlobals.h"
#include "platform/Pictures.h"
#include "platform/TermSendPort.h"
#include "prefs/Localize.h"
#include "prefs/PreferClass.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <QWheelEvent>

#include <algorithm>

namespace {

// Builds the side panel: function pads on page 0 of a stack, eight character pads on pages 1 to 4,
// tabs and arrows to change page, and a machine icon. The machine number ties these together, held
// in mTargetOS and shared through AppModule::gTargetOS. The constructor takes the opening machine
// from that global; InitNavi then binds a text area and terminal, and ChangeOS switches machine.
// Both go through bind(), which passes the machine to the pads on page 0 and shows those that fit
// it.
constexpr int kPageLeft = 30;  // the page panel's left: page children are placed in panel terms

// Where each character page sits: page panel page and top, by first code / 32.
struct CharacterPlace {
  int page, top;
};
// Pages 3 and 4 are not in code order: page 3 holds 0x80 and 0xE0, page 4 holds 0xA0 and 0xC0.
// Entry 6, for example, covers codes 192 to 223 and sits on page 4 at top 45. ChangeNavi repeats
// this pairing, so the two must change together.
constexpr CharacterPlace kCharacterPlaces[8] = {
    {1, 1}, {1, 45}, {2, 1}, {2, 45}, {3, 1}, {4, 1}, {4, 45}, {3, 45},
};
// The order in which the panel creates them: 0x80, 0xA0, 0xE0, 0xC0, 0x00, 0x20, 0x60, 0x40.
constexpr int kCreationOrder[8] = {4, 5, 7, 6, 0, 1, 3, 2};

}  // namespace

NaviCC::NaviCC(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Navi"));
  setFixedSize(470, 114);
  setFocusPolicy(Qt::NoFocus);

  mChrPP = new QStackedWidget(this);
  mChrPP->setObjectName(QStringLiteral("ChrPP"));
  mChrPP->setGeometry(kPageLeft, 0, 410, 90);
  for (int p = 0; p < 5; ++p) {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("ChrPPPage%1").arg(p));
    mChrPP->addWidget(page);
  }
  auto page = [this](int p) { return mChrPP->widget(p); };
  for (int i : kCreationOrder) {
    auto* pad = new ChrBtnCC(page(kCharacterPlaces[i].page));
    // Names the pad by its first code in two hex digits: 0 gives ChrBtn00c, and 5 gives 160, so
    // ChrBtnA0c.
    pad->setObjectName(QStringLiteral("ChrBtn%1c").arg(QString::number(i * 32, 16).toUpper().rightJustified(2, u'0')));
    // Page children are placed from the page's own left edge at 30, so 35 - 30 = 5 puts the pad at
    // x 35 of the panel.
    pad->move(35 - kPageLeft, kCharacterPlaces[i].top);
    // Looks ListEF up at each call, so the pad follows a later change of text area.
    pad->TargetEF = [this]() -> QPlainTextEdit* { return ListEF; };
    mChr[static_cast<std::size_t>(i)] = pad;
  }
  mKeyTypeAc = new KeyTypeA(page(0));
  mKeyTypeAc->move(35 - kPageLeft, 68);
  mCmdFnCC = new ComFunkCC(page(0));
  mCmdFnCC->move(35 - kPageLeft, 0);
  mCmdLtFnCC = new ComFenFunkCC(page(0));
  mCmdLtFnCC->move(35 - kPageLeft, 12);
  mCmdLtFnCC->hide();
  mCmdQtFnCC = new ComTovFunkCC(page(0));
  mCmdQtFnCC->move(34 - kPageLeft, 4);

  const QString tabs[5] = {Localize::kFunction(), Localize::kCharNum(), Localize::kAlphabet(), Localize::kCharacter(),
                           Localize::kKataKana()};
  QFont tabFont;
  tabFont.setPixelSize(11);
  for (int i = 0; i < 5; ++i) {
    auto* tab = new TxBBB(tabs[i], this);
    tab->setObjectName(QStringLiteral("ChrPPBB%1").arg(i));
    // Five tabs of 89 starting at 25 end exactly at the panel's width: 25 + 89 * 4 + 89 = 470.
    tab->setGeometry(25 + 89 * i, 92, 89, 22);
    tab->setFont(tabFont);
    tab->setFocusPolicy(Qt::NoFocus);
    mChrPPBB[static_cast<std::size_t>(i)] = tab;
    connect(tab, &QToolButton::clicked, this, [this, i] { ChrPPBB_Action(i); });
  }
  QFont arrowFont(QStringLiteral("Orvane-for-Display 1.4"));
  arrowFont.setPixelSize(16);
  mLeftBB = new TxBBB(PadCommands::displayCaption(0xE0), this);
  mLeftBB->setObjectName(QStringLiteral("LeftBB"));
  mLeftBB->setGeometry(1, 2, 30, 86);
  mRightBB = new TxBBB(PadCommands::displayCaption(0xE1), this);
  mRightBB->setObjectName(QStringLiteral("rightBB"));
  mRightBB->setGeometry(439, 2, 30, 86);
  for (TxBBB* arrow : {mLeftBB, mRightBB}) {
    arrow->setFont(arrowFont);
    arrow->setFocusPolicy(Qt::NoFocus);
  }
  connect(mLeftBB, &QToolButton::clicked, this, &NaviCC::LeftBB_Action);
  connect(mRightBB, &QToolButton::clicked, this, &NaviCC::rightBB_Action);
  mTargetOSCV = new QLabel(this);
  mTargetOSCV->setObjectName(QStringLiteral("TargetOSCV"));
  mTargetOSCV->setGeometry(5, 95, 16, 16);
  mTargetOSCV->setScaledContents(true);
  // A QLabel has no clicked signal, so the press is picked up in eventFilter.
  mTargetOSCV->installEventFilter(this);
  // Shows a picture from the start; it stays if TargetOSCV_Open finds no reason for another.
  setIcon(1);

  // Opening: the page panel first (the arrows and the icon read the target it sets).
  ChrPP_Open();
  const QString family = machineFontFamily();
  for (TxBBB* arrow : {mLeftBB, mRightBB}) {
    QFont f = arrow->font();
    if (!family.isEmpty()) f.setFamily(family);
    arrow->setFont(f);
  }
  TargetOSCV_Open();
  // Replaces the tops of 12 and 4 given at creation, lining both pads up with mCmdFnCC at the top
  // of the page.
  mCmdLtFnCC->move(mCmdLtFnCC->x(), 0);
  mCmdQtFnCC->move(mCmdQtFnCC->x(), 0);

  mChrPP->installEventFilter(this);
  connect(mChrPP, &QStackedWidget::currentChanged, this, &NaviCC::ChangeNavi);
}

// The clamp keeps the index within 0 to 3: machine -1 reads entry 0 and machine 5 reads entry 3.
// Without preferences the result is empty, which the constructor and ChangeOS take as keeping the
// present font.
QString NaviCC::machineFontFamily() const {
  const PreferClass* prefs = AppModule::gPref;
  if (!prefs) return {};
  return prefs->mOrvaneFont[static_cast<std::size_t>(std::clamp<qint64>(mTargetOS, 0, 3))];
}

void NaviCC::initCharacterPages() {
  // Each pad starts at 32 times its index, so pad 7 begins at 224.
  for (int i = 0; i < 8; ++i) mChr[static_cast<std::size_t>(i)]->InitBtn(mTargetOS, 32 * i, ListEF, mTw);
}

// Gives the function and key pads their terminal. bind() hands its own terminal to the character
// pads alone, so these four keep the port taken here.
void NaviCC::ChrPP_Open() {
  mTargetOS = AppModule::gTargetOS;
  initCharacterPages();
  // The terminal port, never its window: asking for the window would build it, and the
  // terminal builds its own panel.
  kw::TermSendPort* terminal = kw::termSendPort();
  mCmdFnCC->mTw = terminal;
  mCmdLtFnCC->mTw = terminal;
  mCmdQtFnCC->mTw = terminal;
  mKeyTypeAc->mTw = terminal;
  if (mTargetOS == 3) {
    mCmdFnCC->hide();
    mKeyTypeAc->hide();
  }
}

void NaviCC::setIcon(int machine) {
  QImage picture;
  switch (machine) {
    case 2: picture = kw::_x_FenCap(); break;
    case 3: picture = kw::_x_TovSord(); break;
    // A number without a picture falls back to machine 1, and machine is rewritten so that
    // mShownIcon records what is really shown.
    default: picture = kw::_x_VuzazaRez(); machine = 1;
  }
  mShownIcon = machine;
  mTargetOSCV->setPixmap(QPixmap::fromImage(picture));
}

void NaviCC::TargetOSCV_Open() {
  if (mTargetOS == 2 || mTargetOS == 3) {
    setIcon(static_cast<int>(mTargetOS));
  } else if (mTargetOS == 0 && AppModule::gPref) {
    // The main machine counts one lower than the icon, so 1 shows icon 2 and 2 shows icon 3. For
    // other values the icon set earlier stays.
    const qint64 main = AppModule::gPref->mMainOS;
    if (main == 1 || main == 2) setIcon(static_cast<int>(main) + 1);
  }
}

void NaviCC::InitNavi(QPlainTextEdit* textArea, kw::TermSendPort* terminal, QObject*) {
  bind(textArea, terminal, true);
}

// Swaps the text area alone; machine, terminal and visible pads stay as they are.
void NaviCC::pointAt(QPlainTextEdit* textArea) {
  ListEF = textArea;
  for (ChrBtnCC* pad : mChr) pad->setTextArea(textArea);
}

void NaviCC::bind(QPlainTextEdit* textArea, kw::TermSendPort* terminal, bool mainMachineFallback) {
  ListEF = textArea;
  mTw = terminal;
  mTargetOS = AppModule::gTargetOS;
  // Lets the main machine stand in for a machine of 0: main 0 gives 1 and main 1 gives 2. This
  // changes the panel's own mTargetOS and not the global.
  if (mainMachineFallback && mTargetOS == 0 && AppModule::gPref) {
    if (AppModule::gPref->mMainOS == 0) mTargetOS = 1;
    else if (AppModule::gPref->mMainOS == 1) mTargetOS = 2;
  }
  // Runs after mTargetOS is settled, because the last tab's caption depends on that machine's
  // font.
  for (int i = 0; i < 5; ++i) InitChrPPBB(i);
  for (ChrBtnCC* pad : mChr) pad->mTw = mTw;
  mKeyTypeAc->mTargetOS = mTargetOS;
  mCmdFnCC->mTargetOS = mTargetOS;
  mCmdLtFnCC->mTargetOS = mTargetOS;
  mCmdQtFnCC->mTargetOS = mTargetOS;
  switch (mTargetOS) {
    case 1:
      mKeyTypeAc->show();
      mKeyTypeAc->HomeBB()->setText(QStringLiteral("Home"));
      mKeyTypeAc->PupBB()->setText(QStringLiteral("PageUp"));
      mKeyTypeAc->PdwnBB()->setText(QStringLiteral("PageDown"));
      break;
    case 2:
      mKeyTypeAc->show();
      mKeyTypeAc->HomeBB()->setText(QStringLiteral("Ctrl+D"));
      mKeyTypeAc->PupBB()->setText(QStringLiteral("vi"));
      mKeyTypeAc->PdwnBB()->setText(QStringLiteral("ms"));
      break;
    case 3: mKeyTypeAc->hide(); break;
    default: break;
  }
  mKeyTypeAc->EndBB()->setVisible(mTargetOS == 1);
  mKeyTypeAc->IndBB()->setVisible(mTargetOS == 1);
  // Comparing one number three ways shows at most one function pad. Machine 0 hides all three,
  // while the key pad's own visibility is left alone by the switch above.
  mCmdFnCC->setVisible(mTargetOS == 1);
  mCmdLtFnCC->setVisible(mTargetOS == 2);
  mCmdQtFnCC->setVisible(mTargetOS == 3);
  update();
}

void NaviCC::ChangeOS(qint64 machine) {
  // The global has to be set before bind(), which reads mTargetOS back from it and would otherwise
  // restore the old machine.
  AppModule::gTargetOS = machine;
  mTargetOS = machine;
  if (machine >= 1 && machine <= 3) setIcon(static_cast<int>(machine));
  // The machine chosen here holds, 0 included: the main machine only stands in when a window
  // binds a panel with no machine yet.
  bind(ListEF, mTw, false);
  // bind() gives the character pads a terminal but no machine, so they are set up again here.
  initCharacterPages();
  const QString family = machineFontFamily();
  if (family.isEmpty()) return;
  QList<QWidget*> targets{mLeftBB, mRightBB};
  // The text area takes the new font along with the arrows, when there is one.
  if (ListEF) targets.prepend(ListEF.data());
  for (QWidget* w : targets) {
    QFont f = w->font();
    f.setFamily(family);
    w->setFont(f);
  }
}

// Gives the two character pads of the page coming into view their help tags, each tag being the
// pad's first code. Page 3 shows pads 4 and 7, hence 128 and 224. Page 0 has no character pads.
void NaviCC::ChangeNavi(int page) {
  switch (page) {
    case 1: mChr[0]->SetHelpTag(0); mChr[1]->SetHelpTag(32); break;
    case 2: mChr[2]->SetHelpTag(64); mChr[3]->SetHelpTag(96); break;
    case 3: mChr[4]->SetHelpTag(128); mChr[7]->SetHelpTag(224); break;
    case 4: mChr[5]->SetHelpTag(160); mChr[6]->SetHelpTag(192); break;
    default: break;
  }
}

void NaviCC::InitChrPPBB(int index) {
  // The other four tabs keep the captions set in the constructor.
  if (index != 4) return;
  mChrPPBB[4]->setText(PadCommands::kanaTabCaption(machineFontFamily()));
}

void NaviCC::ChrPPBB_Action(int index) { mChrPP->setCurrentIndex(index); }

// Adding 4 modulo 5 steps back one page without going negative: page 0 goes to 4, and page 3 to 7
// % 5 = 2.
void NaviCC::LeftBB_Action() { mChrPP->setCurrentIndex((mChrPP->currentIndex() + 4) % 5); }

void NaviCC::rightBB_Action() { mChrPP->setCurrentIndex((mChrPP->currentIndex() + 1) % 5); }

// Switches between machines 1 and 2, with 3 going to 2; any other number is kept. Does nothing
// unless mOsChange is set.
void NaviCC::TargetOSCV_MouseDown() {
  if (!mOsChange) return;
  if (mTargetOS == 1 || mTargetOS == 3) mTargetOS = 2;
  else if (mTargetOS == 2) mTargetOS = 1;
  AppModule::gTargetOS = mTargetOS;
  ChangeOS(AppModule::gTargetOS);
}

bool NaviCC::eventFilter(QObject* watched, QEvent* event) {
  if (watched == mChrPP && event->type() == QEvent::Wheel) {
    // Only sideways movement turns pages. The threshold of 30 ignores small drifts, and a purely
    // vertical wheel gives 0 and changes nothing.
    const int dx = static_cast<QWheelEvent*>(event)->angleDelta().x();
    if (dx > 30) rightBB_Action();
    else if (dx < -30) LeftBB_Action();
    event->ignore();  // not consumed: the wheel goes on to the window
    return false;
  }
  if (watched == mTargetOSCV && event->type() == QEvent::MouseButtonPress) {
    TargetOSCV_MouseDown();
    // Returning false lets the label still receive the press.
    return false;
  }
  return QWidget::eventFilter(watched, event);
}
