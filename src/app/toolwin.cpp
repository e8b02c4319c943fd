// The tool window: its layout, its launchers, the fetch from the board, the link buttons, keys,
// paste, drops and the close that ends the run.
#include "app/toolwin.h"

#include "app/App.h"
#include "app/AppModule.h"
#include "app/Launchers.h"
#include "app/LinkTable.h"
#include "controls/TxBBB.h"
#include "app/FileDispatcher.h"
#include "formats/FileTypes1.h"
#include "formats/RAZarLink.h"
#include "platform/BoardKeys.h"
#include "platform/FileDispatchPort.h"
#include "platform/MenuPort.h"
#include "platform/Pictures.h"
#include "platform/PlatformServices.h"
#include "platform/Quitting.h"
#include "platform/TermSendPort.h"
#include "platform/UserLinks.h"
#include "platform/WebEmulatorPort.h"
#include "platform/WinModule.h"
#include "platform/WindowPorts.h"
#include "prefs/Localize.h"
#include "prefs/Questions.h"
#include "prefs/PreferClass.h"
#include "prefs/ShellHooks.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace {

toolwin* gToolWin = nullptr;

constexpr int kContentWidth = 140;
constexpr int kContentHeight = 654;

// The kinds of file the window takes as drops.
const QString kDropTypes = QStringLiteral("TXTBASIC;MEMTYPE;LFILE");

QFont pointFont(const QFont& base, int points, bool heading = false) {
  QFont font = base;
  font.setPointSize(points);
  if (heading) {
    font.setBold(true);
    font.setUnderline(true);
  }
  return font;
}

// A launcher button: caption right of its icon, no keyboard focus (typed keys go to the board).
template <typename Button>
Button* makeButton(QWidget* parent, const char* name, const QRect& place, const QString& caption,
                   QImage (*icon)() = nullptr) {
  auto* button = new Button(parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setGeometry(place);
  button->setText(caption);
  if (icon) button->setIcon(kw::pictures::icon(icon()));
  button->setFocusPolicy(Qt::NoFocus);
  return button;
}

// The width a button's caption and icon take: the text as shown (mnemonic marks and trailing
// blanks aside), the icon and its gap, the style's margins and frame. A push button's size hint
// cannot tell, as the style never hints less than a standard button's width.
int captionWidth(const QAbstractButton* button) {
  QString shown = button->text();
  shown.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
  shown.remove(QLatin1Char('&'));
  shown.replace(QStringLiteral("\x01"), QStringLiteral("&"));
  const QStyle* style = button->style();
  int width = button->fontMetrics().horizontalAdvance(shown.trimmed());
  if (!button->icon().isNull()) width += button->iconSize().width() + 4;
  width += 2 * style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
  width += 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
  // A tool button's hint is its true need.
  if (qobject_cast<const QToolButton*>(button)) width = std::max(width, button->sizeHint().width());
  return width;
}

// Shrinks a button's font, half a point at a time down to 7 points, until its caption and icon
// fit the button's width: the narrow column has no room to spare at every desktop font.
void fitCaption(QAbstractButton* button) {
  QFont font = button->font();
  while (captionWidth(button) > button->width() && font.pointSizeF() > 7.0) {
    font.setPointSizeF(font.pointSizeF() - 0.5);
    button->setFont(font);
  }
}

QLabel* heading(QWidget* parent, const char* name, int top, const char* caption) {
  auto* label = new QLabel(QString::fromUtf8(caption), parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setGeometry(5, top, 130, 20);
  label->setFont(pointFont(label->font(), 14, true));
  return label;
}

QComboBox* popup(QWidget* parent, const char* name, const QRect& place, const QStringList& rows) {
  auto* combo = new QComboBox(parent);
  combo->setObjectName(QString::fromLatin1(name));
  combo->setGeometry(place);
  combo->setFont(pointFont(combo->font(), 10));
  combo->setFocusPolicy(Qt::NoFocus);
  for (const QString& row : rows) {
    if (row == QStringLiteral("-"))
      combo->insertSeparator(combo->count());
    else
      combo->addItem(row);
  }
  return combo;
}

// The menus in as many bars as the narrow window needs, each bar filled from the left: a single
// bar would hide its last menus behind an overflow button, and the Help menu holds the only way
// to the pin viewer.
QWidget* menuRows(QWidget* parent, int width) {
  auto* rows = new QWidget(parent);
  rows->setObjectName(QStringLiteral("MenuRows"));
  auto* column = new QVBoxLayout(rows);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  QMenuBar measure;  // unparented: it lays out every menu it holds in one row
  QMenuBar* bar = nullptr;
  for (QMenu* menu : kw::menu::topMenus()) {
    measure.addMenu(menu);
    if (!bar || measure.sizeHint().width() > width) {
      bar = new QMenuBar(rows);
      bar->setObjectName(column->count() == 0 ? QStringLiteral("MainMenuBar")
                                              : QStringLiteral("MainMenuBar%1").arg(column->count() + 1));
      column->addWidget(bar);
      measure.clear();
      measure.addMenu(menu);
    }
    bar->addMenu(menu);
  }
  return rows;
}

QFrame* separator(QWidget* parent, const char* name, int top) {
  auto* line = new QFrame(parent);
  line->setObjectName(QString::fromLatin1(name));
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  line->setGeometry(0, top, kContentWidth, 4);
  return line;
}

}  // namespace

toolwin::LinkFanBB::LinkFanBB(int index, QWidget* parent) : QPushButton(parent), mIndex(index) {
  setObjectName(QStringLiteral("LinkFanBB"));
  setProperty("index", index);
}

toolwin* toolwin::instance() {
  if (!gToolWin) {
    gToolWin = new toolwin;
    gToolWin->Event_Open();
  }
  return gToolWin;
}

toolwin* toolwin::existing() {
  return gToolWin;
}

toolwin::toolwin() {
  WinModule::KeepOnScreen(this);
  setObjectName(QStringLiteral("toolwin"));
  setAttribute(Qt::WA_DeleteOnClose, false);
  setWindowTitle(Localize::kTool());
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::WindowMinimizeButtonHint);
  setFocusPolicy(Qt::StrongFocus);
  setMenuWidget(menuRows(this, kContentWidth));
  content = new QWidget;
  content->setObjectName(QStringLiteral("content"));
  content->setFixedSize(kContentWidth, kContentHeight);
  CreateControls();
  // As tall as its buttons, or as the screen lets it be (a small or scaled screen): it then
  // scrolls them, and is widened by the scroll bar (resizeEvent).
  auto* scroll = new QScrollArea(this);
  scroll->setObjectName(QStringLiteral("contentScroll"));
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setWidget(content);
  setCentralWidget(scroll);
  const int menus = menuWidget()->sizeHint().height();
  setMinimumHeight(menus + kContentHeight / 4);
  setMaximumHeight(menus + kContentHeight);
  setFixedWidth(kContentWidth);
  resize(kContentWidth, menus + kContentHeight);  // the size is known before the window is placed
  AddMenuHandlers();
  refreshLaunchers();
  kw::setToolWinPort(this);
}

toolwin::~toolwin() {
  if (kw::toolWinPort() == this) kw::setToolWinPort(nullptr);
  if (gToolWin == this) gToolWin = nullptr;
}

void toolwin::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  // The scroll bar takes its room beside the buttons, never out of them.
  const QScrollBar* bar = static_cast<QScrollArea*>(centralWidget())->verticalScrollBar();
  const int width = kContentWidth + (centralWidget()->height() < kContentHeight ? bar->sizeHint().width() : 0);
  if (minimumWidth() != width || maximumWidth() != width) setFixedWidth(width);
}

void toolwin::CreateControls() {
  QWidget* c = content;
  Label1 = heading(c, "Label1", 69, "Files / Edit:");
  Label2 = heading(c, "Label2", 383, "References:");
  Label3 = heading(c, "Label3", 458, "Web:");
  AcquirePU = popup(c, "AcquirePU", QRect(82, 265, 52, 20), {"0", "1", "2", "3"});
  AcquirePU->setToolTip(QStringLiteral("Select list number for acquisition..."));
  AcquirePU->setCurrentIndex(0);
  AcquirePU_Open();
  TermBtn = makeButton<QPushButton>(c, "TermBtn", QRect(5, 2, 130, 38), Localize::kTerminal(), &kw::_x_USB);
  TermBtn->setIconSize(QSize(32, 32));
  BevelButton2 = makeButton<QPushButton>(c, "BevelButton2", QRect(5, 94, 129, 22), Localize::kNewOrv(), &kw::_x_VuzazaRez);
  BevelButton3 = makeButton<QPushButton>(c, "BevelButton3", QRect(5, 191, 129, 22), Localize::kOpen(), &kw::_x_OpenFilesmall);
  ImportBB = makeButton<QPushButton>(c, "ImportBB", QRect(5, 263, 75, 24), Localize::kImportSS(), &kw::_x_upload);
  ImportBB->setToolTip(QStringLiteral("Import list from OV"));
  ImportBB->setStyleSheet(QStringLiteral("text-align: left;"));
  BevelButton4 = makeButton<TxBBB>(c, "BevelButton4", QRect(5, 407, 129, 22), Localize::kCommandList(),
                                   &kw::_x_LanguageReferencesmall);
  BevelButton4->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  BevelButton4->setFont(pointFont(BevelButton4->font(), 11));
  BevelButton5 = makeButton<QPushButton>(c, "BevelButton5", QRect(-148, 407, 129, 22), Localize::kPINAssign(), &kw::_x_OV);
  BevelButton6 = makeButton<QPushButton>(c, "BevelButton6", QRect(5, 589, 129, 30), Localize::kPreferences(),
                                         &kw::_x_BuildSettingssmall);
  BevelButton7 = makeButton<QPushButton>(c, "BevelButton7", QRect(5, 628, 129, 22), Localize::kQuit());
  connect(BevelButton7, &QPushButton::clicked, this, [this] { close(); });
  ImportTypePM = popup(c, "ImportTypePM", QRect(5, -60, 129, 20),
                       {QStringLiteral("テキストファイル保存"), QStringLiteral("画像ファイル保存"), QStringLiteral("-"),
                        QStringLiteral("エディタ読込み")});
  ImportTypePM->setCurrentIndex(3);
  BevelButton8 = makeButton<QPushButton>(c, "BevelButton8", QRect(5, 432, 129, 22), Localize::kReference(),
                                         &kw::_x_PageSource16);
  LinkBB = makeButton<QPushButton>(c, "LinkBB", QRect(5, 555, 129, 22), Localize::kOtherLinks());
  LinkBB->setMenu(new QMenu(LinkBB));
  connect(LinkBB->menu(), &QMenu::triggered, this, [this](QAction* row) { LinkBB_Action(row->data().toString()); });
  const QString designed[3] = {QStringLiteral("Orvane-FAN"), Localize::kOrvaneOfficial(), Localize::kOrvaneRecipe()};
  for (int i = 0; i < 3; ++i) {
    auto* button = new LinkFanBB(i, c);
    button->setGeometry(5, (i == 0 ? 481 : i == 1 ? 506 : 530), 129, 22);
    button->setText(kw::literalCaption(designed[i]));
    button->setFocusPolicy(Qt::NoFocus);
    mLinkFanBB[i] = button;
    connect(button, &QPushButton::clicked, this, [this, button] { LinkFanBB_Action(button); });
    LinkFanBB_Open(button);
  }
  LinkBB_Open();
  BevelButton9 = makeButton<QPushButton>(c, "BevelButton9", QRect(5, 215, 129, 22), Localize::kViewer(),
                                         &kw::_x_DatabaseQuery16);
  Separator1 = separator(c, "Separator1", 582);
  Separator2 = separator(c, "Separator2", 622);
  EEPROMBB = makeButton<QPushButton>(c, "EEPROMBB", QRect(5, 239, 129, 22), Localize::kEEPROM(), &kw::_x_EEPROM2);
  Label4 = heading(c, "Label4", 312, "Utilities:");
  BevelButton10 = makeButton<QPushButton>(c, "BevelButton10", QRect(5, 337, 129, 22), Localize::klpc21isp(), &kw::_x_OVup);
  BevelButton11 = makeButton<QPushButton>(c, "BevelButton11", QRect(5, 361, 129, 22), Localize::kMachineCode(),
                                          &kw::_x_bin2poke16);
  BevelButton12 = makeButton<QPushButton>(c, "BevelButton12", QRect(5, 143, 129, 22), Localize::kNewFen(), &kw::_x_FenCap);
  DownloadBB = makeButton<QPushButton>(c, "DownloadBB", QRect(5, 289, 129, 22), Localize::kDownload(), &kw::_x_LocationIcon);
  BevelButton13 = makeButton<QPushButton>(c, "BevelButton13", QRect(5, 167, 129, 22), Localize::kNewTov(), &kw::_x_TovSord);
  // The UDP link and the web-emulator menu come with their own subsystems; laid out only.
  UdpBtn = makeButton<QPushButton>(c, "UdpBtn", QRect(5, 42, 130, 22), QStringLiteral("UDP"),
                                   &kw::_x_BottomBarMessagesNormal32);
  UdpBtn1 = makeButton<QPushButton>(c, "UdpBtn1", QRect(152, 42, 15, 22), QString());
  UdpBtn1->setMenu(new QMenu(UdpBtn1));
  connect(UdpBtn, &QPushButton::clicked, this, [this] { UdpBtn_Action(); });
  // A drop-down button without rows: opening its (empty) menu is its click.
  connect(UdpBtn1->menu(), &QMenu::aboutToShow, this, [this] {
    QTimer::singleShot(0, UdpBtn1->menu(), &QMenu::close);
    UdpBtn1_Action();
  });
  RAZarBB = makeButton<QPushButton>(c, "RAZarBB", QRect(5, 118, 129, 22), Localize::kNewRAZar(), &kw::_x_Console16);
  RAZarBB->setMenu(new QMenu(RAZarBB));
  RAZarBB_Open();
  for (QAbstractButton* button : c->findChildren<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly))
    fitCaption(button);
  // The launchers' clicks, from the one table the menu binding reads too.
  for (const launchers::Launcher& l : launchers::all()) {
    if (!l.button) continue;
    auto* button = c->findChild<QAbstractButton*>(QString::fromLatin1(l.button), Qt::FindDirectChildrenOnly);
    Q_ASSERT(button);
    if (!button) continue;
    const launchers::Launcher* row = &l;
    connect(button, &QAbstractButton::clicked, this, [row] { row->action(); });
  }
}

void toolwin::refreshLaunchers() {
  for (const launchers::Launcher& l : launchers::all()) {
    if (!l.button) continue;
    if (QWidget* button = content->findChild<QWidget*>(QString::fromLatin1(l.button), Qt::FindDirectChildrenOnly))
      button->setEnabled(l.available());
  }
  const bool term = kw::termSendPort() != nullptr;
  UdpBtn->setEnabled(term);
  UdpBtn1->setEnabled(term);
  RAZarBB->setEnabled(kw::webEmulatorPort() != nullptr);
  setAcceptDrops(mOpened && kw::fileDispatchPort() != nullptr);
}

void toolwin::setTermConnected(bool connected) {
  TermBtn->setIcon(kw::pictures::icon(connected ? kw::_x_USBgreen() : kw::_x_USB()));
}

int toolwin::importTypeRow() const {
  return ImportTypePM->currentIndex();
}

void toolwin::placeTerminal(QWidget* terminal) {
  // The terminal's inside 8 pixels right of this window's inside, the tops level: placed again
  // once both have their real frames, wherever the window manager put this one.
  WinModule::PlaceBeside(terminal, this, 8, WinModule::Tops::Level);
}

void toolwin::rebuildLinks() {
  MakeLinkMenu();
  for (LinkFanBB* button : mLinkFanBB) LinkFanBB_Open(button);
  if (AppModule::gPref && AppModule::gSetHelpLinkCaptions)
    AppModule::gSetHelpLinkCaptions(AppModule::gPref->mLinkSite[0], AppModule::gPref->mLinkSite[1],
                                    AppModule::gPref->mLinkSite[2]);
}

void toolwin::AddMenuHandlers() {
  kw::menu::bindHandler(
      this, QStringLiteral("EditPaste"), [this] { return _EditPaste_Action(); },
      [] { return kw::termSendPort() != nullptr; });
  kw::menu::bindEnabler(this, [this] { Event_EnableMenuItems(); });
}

void toolwin::Event_EnableMenuItems() {}

bool toolwin::_EditPaste_Action() {
  const QString text = QApplication::clipboard()->text();
  if (!text.isEmpty() && kw::termSendPort()) kw::termSendPort()->DoSend(text);
  return true;
}

void toolwin::AcquirePU_Open() {
  for (int n = 4; n <= 14; ++n) AcquirePU->addItem(QString::number(n));
  for (int n = 100; n <= 227; ++n) AcquirePU->addItem(QString::number(n));
}

void toolwin::LinkBB_Open() {
  MakeLinkMenu();
}

void toolwin::LinkFanBB_Open(LinkFanBB* button) {
  if (!AppModule::gPref) return;
  button->setText(kw::literalCaption(AppModule::gPref->mLinkSite[button->mIndex]));
  button->setFont(QFont());  // a new name starts from the default size again
  fitCaption(button);
}

void toolwin::MakeLinkMenu() {
  QMenu* menu = LinkBB->menu();
  menu->clear();
  if (!AppModule::gPref) return;
  // The row's own name rides along as its data: the caption has its "&"s doubled.
  for (const QString& row : LinkTable::menuRows(AppModule::gPref->mLinkSite, AppModule::gPref->mLinkURL))
    menu->addAction(kw::literalCaption(row))->setData(row);
}

void toolwin::Event_Open() {
  PreferClass* pref = AppModule::gPref;
  if (pref && (pref->toolwinX != 0 || pref->toolwinY != 0)) {
    // A stored place may lie past a screen's edge, or on a screen that is gone.
    const QPoint stored(int(std::clamp<qint64>(pref->toolwinX, INT_MIN / 2, INT_MAX / 2)),
                        int(std::clamp<qint64>(pref->toolwinY, INT_MIN / 2, INT_MAX / 2)));
    WinModule::PlaceOnScreen(this, stored);
  }
  AppModule::gTargetOS = 0;
  show();
  if (kw::TermSendPort* term = kw::termSendPort()) {
    if (QWidget* terminal = term->TermWin()) {
      terminal->show();
      placeTerminal(terminal);
    }
  }
  mOpened = true;
  refreshLaunchers();
}

void toolwin::Event_Moved() {
  if (!mOpened || !AppModule::gPref) return;
  // The frame's place, as the window manager has framed the window: the place it is put back at.
  const QPoint frame = WinModule::FrameOf(this).topLeft();
  AppModule::gPref->toolwinX = frame.x();
  AppModule::gPref->toolwinY = frame.y();
}

bool toolwin::Event_CancelClose(bool quitting) {
  if (quitting) return false;
  kw::MessageSpec spec;
  spec.text = Localize::kWantQuit();
  spec.icon = kw::MsgIcon::Query;
  spec.actionCaption = QStringLiteral("Yes");
  spec.alternateCaption = QStringLiteral("No");
  return kw::platform().ask(spec) != kw::MsgResult::Action;
}

void toolwin::Event_Close() {
  if (mClosed) return;
  mClosed = true;
  // A move seen before the window manager had told the frame stored the place by a frame guessed.
  if (AppModule::gPref && (AppModule::gPref->toolwinX != 0 || AppModule::gPref->toolwinY != 0)) Event_Moved();
  if (AppModule::gPref) AppModule::gPref->WriteData();
  QCoreApplication::exit(0);
}

bool toolwin::Event_KeyDown(const kw::BoardKey& key) {
  kw::TermSendPort* term = kw::termSendPort();
  return term && term->TermKeyDown(key);
}

void toolwin::Event_DropObject(const QStringList& paths) {
  if (kw::FileDispatchPort* files = kw::fileDispatchPort()) files->ToolDropObject(paths);
}

namespace {

// Switches the terminal's UDP link from button: off when on, else on with the given ports and
// address (a beep, and off, when the port is taken or the address unusable). Only the pressed
// button's picture changes.
void toggleUdp(QPushButton* button, qint64 localPort, const QString& address, qint64 remotePort) {
  kw::TermSendPort* term = kw::termSendPort();
  if (!term) return;
  term->TermWin();
  const auto picture = [button](QImage (*image)(), const char* name) {
    button->setIcon(kw::pictures::icon(image()));
    button->setProperty("picture", QString::fromLatin1(name));
  };
  if (term->udpConnected()) {
    term->udpClose();
    picture(&kw::_x_BottomBarMessagesNormal32, "BottomBarMessagesNormal32");
    return;
  }
  // Ports from the preferences file are kept to the ports that exist.
  const auto port = [](qint64 p) { return quint16(std::clamp<qint64>(p, 0, 65535)); };
  if (term->udpConnect(port(localPort), address, port(remotePort)))
    picture(&kw::_x_BottomBarMessagesSelected32, "BottomBarMessagesSelected32");
  else
    kw::platform().beep();
}

}  // namespace

void toolwin::UdpBtn_Action() {
  if (const PreferClass* pref = AppModule::gPref)
    toggleUdp(UdpBtn, pref->mMjUdpLocalPort, pref->mMjUdpRemoteIP, pref->mMjUdpRemotePort);
}

void toolwin::UdpBtn1_Action() {
  if (const PreferClass* pref = AppModule::gPref) toggleUdp(UdpBtn1, 20000, pref->mMjUdpApIP, 20001);
}

void toolwin::ImportBB_Action() {
  kw::TermSendPort* term = kw::termSendPort();
  if (!term) return;
  term->TermWin();
  if (!term->mConnected()) {
    kw::platform().beep();
    kw::platform().message(Localize::kNotConnectedP(), kw::MsgIcon::Caution);
    return;
  }
  // The board's own program gives way to the one fetched, so the user says yes first.
  const QString number = AcquirePU->currentText();
  if (!Questions::confirmImport(number)) return;
  if (kw::TermSendPort* t = kw::termSendPort()) t->DoAcquireList(number);
}

void toolwin::LinkFanBB_Action(LinkFanBB* button) {
  if (!AppModule::gPref) return;
  kw::openUserLink(AppModule::gPref->mLinkURL[button->mIndex]);
}

void toolwin::LinkBB_Action(const QString& row) {
  if (!AppModule::gPref) return;
  if (const auto address = LinkTable::rowAddress(row, AppModule::gPref->mLinkSite, AppModule::gPref->mLinkURL);
      address)
    kw::openUserLink(*address);
}

void toolwin::closeEvent(QCloseEvent* event) {
  if (mClosed) {
    event->accept();
    return;
  }
  App* app = App::instance();
  const bool quitting = kw::quitting();
  if (Event_CancelClose(quitting)) {
    event->ignore();
    return;
  }
  if (!quitting) {
    // The close box's road to the quit: from here on windows that only hide close for real.
    kw::setQuitting(true);
    if (app && !app->closeOtherWindows(this)) {
      kw::setQuitting(false);
      event->ignore();
      return;
    }
  }
  event->accept();
  Event_Close();
}

void toolwin::moveEvent(QMoveEvent* event) {
  QMainWindow::moveEvent(event);
  Event_Moved();
}

void toolwin::keyPressEvent(QKeyEvent* event) {
  // Typed to the board exactly as in the terminal: cursor keys, Return, Delete and the others
  // that carry no text become their board codes.
  const kw::BoardKey key = kw::boardKey(event);
  if (kw::typesToBoard(key) && Event_KeyDown(key)) {
    event->accept();
    return;
  }
  QMainWindow::keyPressEvent(event);
}

QStringList toolwin::droppedPaths(const QMimeData* data) const {
  QStringList paths;
  if (!data) return paths;
  for (const QUrl& url : data->urls())
    if (url.isLocalFile()) paths << url.toLocalFile();
  return paths;
}

void toolwin::dragEnterEvent(QDragEnterEvent* event) {
  for (const QString& path : droppedPaths(event->mimeData())) {
    if (QFileInfo(path).isDir() || FileTypes1::matchType(path, kDropTypes)) {
      event->acceptProposedAction();
      return;
    }
  }
  event->ignore();
}

void toolwin::dropEvent(QDropEvent* event) {
  const QStringList paths = droppedPaths(event->mimeData());
  if (paths.isEmpty()) {
    event->ignore();
    return;
  }
  event->acceptProposedAction();
  Event_DropObject(paths);
}

void toolwin::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) refreshLaunchers();
}

// ---- The web emulator menu -------------------------------------------------------------------

void toolwin::RAZarBB_Open() {
  QMenu* menu = RAZarBB->menu();
  menu->clear();
  const QString newAt = Localize::kNew() + QStringLiteral(" @");
  const struct {
    QString caption;
    QImage picture;
  } rows[] = {
      {newAt + OVFDModule::RAZarAddress(0), kw::_x_LocationIcon()},
      {newAt + OVFDModule::RAZarAddress(1), kw::_x_LocationIcon()},
      {Localize::kOpenP(), kw::_x_OpenFilesmall()},
      {Localize::kViewer(), kw::_x_DatabaseQuery16()},
  };
  for (const auto& row : rows) {
    QAction* action = menu->addAction(kw::pictures::icon(row.picture), row.caption);
    action->setData(row.caption);  // the caption may gain a mnemonic "&"; the data stays whole
    const QString caption = row.caption;
    connect(action, &QAction::triggered, this, [this, caption] { RAZarBB_MenuSelected(caption); });
  }
  // The viewer row works once the list viewer is there.
  connect(menu, &QMenu::aboutToShow, this, [menu] {
    const QList<QAction*> actions = menu->actions();
    if (!actions.isEmpty()) actions.last()->setEnabled(bool(kw::gViewerPorts.DoData));
  });
}

void toolwin::RAZarBB_MenuSelected(const QString& row) {
  kw::WebEmulatorPort* port = kw::webEmulatorPort();
  if (!port) return;
  QString rest = row;
  const QString newAt = Localize::kNew() + QStringLiteral(" @");
  if (const qsizetype at = rest.indexOf(newAt); at >= 0) rest.remove(at, newAt.size());
  const QString base0 = OVFDModule::RAZarAddress(0), base1 = OVFDModule::RAZarAddress(1);
  int kind = -1;
  if (rest.compare(base0, Qt::CaseInsensitive) == 0) kind = 0;
  else if (rest.compare(base1, Qt::CaseInsensitive) == 0) kind = 1;
  if (kind >= 0) {
    kw::WebEmulatorWindow* window = port->newWindow();
    const QString link = OVFDModule::MakeRAZarData(QString(), kind, FileTypes1::OVWEBTXTTYPE().Name);
    window->setProgramLink(link);
    window->setEmulatorBase(kind == 0 ? base0 : base1);
    window->loadAddress(link);
    window->showWindow();
  } else if (rest == Localize::kOpenP()) {
    kw::OpenDialogSpec spec;
    spec.filter = FileTypes1::dialogFilter(QStringLiteral("BinHex;MEMTYPE;TXTBASIC;OVWEBTXTTYPE;URLTYPE;WEBLOCTYPE"));
    const auto chosen = kw::platform().openFile(spec);
    if (!chosen || chosen->isEmpty()) return;
    // The dispatcher's road to the web emulator: a window only for a file it took.
    if (FileDispatcher::instance().webRoute) FileDispatcher::instance().webRoute(*chosen);
  } else if (rest == Localize::kViewer()) {
    if (!kw::gViewerPorts.DoData) return;
    FileDispatcher::instance().mRAZarBool = true;
    kw::gViewerPorts.DoData();
  }
}
