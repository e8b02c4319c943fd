// The terminal window: controls from the layout table, their events, the views, drops, menus,
// hiding on close and the quit work.
#include "terminal/TermWin.h"

#include "platform/RevIdozMonitorPort.h"

#include "charset/OVFDModule.h"
#include "controls/Anchors.h"
#include "controls/PopupLook.h"
#include "controls/TextAreaEx.h"
#include "controls/TxBBB.h"
#include "formats/FileTypes1.h"
#include "formats/ProgramLines.h"
#include "formats/ProgramLoad.h"
#include "platform/PlatformServices.h"
#include "monitor/ChrWin.h"
#include "panels/ComFenFunkCC.h"
#include "panels/ComFunkCC.h"
#include "panels/ComTovFunkCC.h"
#include "panels/KeyTypeA.h"
#include "panels/NaviCC.h"
#include "panels/PadCommands.h"
#include "platform/AppPlaces.h"
#include "platform/BoardKeys.h"
#include "platform/FileDispatchPort.h"
#include "platform/MenuPort.h"
#include "platform/Pictures.h"
#include "platform/Quitting.h"
#include "platform/SerialLink.h"
#include "platform/TermSendPort.h"
#include "platform/ToolWinPort.h"
#include "platform/WinModule.h"
#include "platform/WindowPorts.h"
#include "prefs/Localize.h"
#include "prefs/PreferClass.h"
#include "terminal/RazIvozi.h"
#include "terminal/HexView.h"
#include "terminal/TermLayout.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSlider>
#include <QTabWidget>
#include <QTextBlock>
#include <QTimer>
#include <QUrl>

#include <algorithm>

namespace {

// Builds the terminal window from the layout table and passes what the user does in it to a
// TermCore object, which holds the connection and the sending. Text flows back through Views, the
// TermViews implementation here: it collects received text and writes it to the receive view in
// batches. An event filter takes keys, input method text and drops from the views before they
// handle these themselves. The order of creation matters: controls, then views, then TermCore,
// then the controls' opening state, and last Event_Open, which binds the side panel and shows the
// window. Closing hides the window; quitWork ends the connection and stores the place once per
// run.
TermWin* gTermWin = nullptr;

// The kinds of file the window and its receive view take as drops.
const QString kWindowDropTypes = QStringLiteral("TXTBASIC;MEMTYPE;LFILE");

// The layout's sizes are points of a 72-dpi screen, where a point is a pixel: taken as pixels,
// captions fit the places the layout gives them at any screen resolution.
QFont sized(QFont font, int points) {
  // A layout size of 11 gives a 12-pixel font. A size of 0 or less leaves the widget's own font
  // size as it is.
  if (points > 0) font.setPixelSize(points + 1);
  return font;
}

// Returns the paths of local files only. Web links are skipped and null data gives an empty list,
// so callers can take an empty result as "no files here".
QStringList localFiles(const QMimeData* data) {
  QStringList files;
  if (!data) return files;
  for (const QUrl& url : data->urls())
    if (url.isLocalFile()) files << url.toLocalFile();
  return files;
}

}  // namespace

// ---- The views ---------------------------------------------------------------------------------

// Both views are written in batches, at most every 30 ms, so a board streaming at full speed
// costs one layout per batch instead of one per read. The receive view is editable (typed keys
// land in it too): what waits is written before a key reaches it. The hex view paints only the
// rows in sight.
class TermWin::Views final : public TermViews {
public:
  // The timer is a member, so its connection ends with this object and the captured this cannot
  // outlive it. Single shot means an idle terminal causes no wake-ups: schedule starts the timer
  // again when text arrives.
  Views(QPlainTextEdit* res, HexView* hex) : mRes(res), mHex(hex) {
    mFlush.setSingleShot(true);
    mFlush.setInterval(30);
    QObject::connect(&mFlush, &QTimer::timeout, [this] { flush(); });
  }

  // A QTextDocument counts its closing paragraph mark, so an empty one reports 1; hence the minus
  // 1. With "abc" shown and "de" waiting this gives 4 - 1 + 2 = 5, the length of what resText
  // returns.
  qsizetype resLength() const override { return mRes->document()->characterCount() - 1 + mResPending.size(); }
  // Waiting text is written first, so that n counts over the whole text and not just the shown
  // part. With 5 characters shown, 3 waiting and n = 6, the document grows to 8 and keeps its last
  // 2. An n beyond the length is held to the length, since a cursor position outside the document
  // would not be taken.
  void resCutFront(qsizetype n) override {
    flushRes();
    QTextCursor cursor(mRes->document());
    cursor.setPosition(0);
    cursor.setPosition(int(std::min(n, resLength())), QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
  }
  // Only queues the text; the document changes at the next flush. Anything that reads the document
  // directly must flush first or it misses the waiting part.
  void resAppend(const QString& text) override {
    mResPending += text;
    schedule();
  }
  // The waiting text goes too, otherwise the next batch would put old text into the emptied view.
  // A timer already running may stay: it will find nothing to write.
  void resClear() override {
    mResPending.clear();
    mRes->clear();
  }
  QString resText() const override { return mRes->toPlainText() + mResPending; }

  qsizetype hexLength() const override { return mHex->length(); }
  void hexCutFront(qsizetype n) override { mHex->cutFront(n); }
  // Unlike the receive view, the hex view gets its text at once, so hexLength and hexText need no
  // pending part. Only the scrolling to the end waits for the timer.
  void hexAppend(const QString& text) override {
    mHex->appendText(text);
    schedule();
  }
  void hexClear() override { mHex->clear(); }
  QString hexText() const override { return mHex->toPlainText(); }

  // Runs from the timer and, through flushViews, on request. Stopping the timer first keeps a
  // requested flush from being followed by a needless second one.
  void flush() {
    mFlush.stop();
    flushRes();
    mHex->scrollToEnd();
  }
  // Writes through a cursor of its own placed at the document's end, so received text is appended
  // wherever the user's caret stands. With nothing waiting it returns early and leaves caret and
  // scroll position alone. It does not stop the timer, which later still scrolls the hex view.
  void flushRes() {
    if (mResPending.isEmpty()) return;
    QTextCursor cursor(mRes->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(mResPending);
    mResPending.clear();
    // Caret to the end and the end in sight.
    mRes->setTextCursor(cursor);
    mRes->ensureCursorVisible();
  }

private:
  // A running timer is not started again. Restarting it at each append would push the flush back
  // for as long as reads come closer together than 30 ms, and a streaming board would show
  // nothing.
  void schedule() {
    if (!mFlush.isActive()) mFlush.start();
  }

  // Neither view is owned here; both are children of the window's content widget.
  QPlainTextEdit* mRes;
  HexView* mHex;
  // Text received but not yet in the document. It comes after all shown text, and resLength and
  // resText count it in.
  QString mResPending;
  QTimer mFlush;
};

// ---- Creation ----------------------------------------------------------------------------------

TermWin* TermWin::instance() {
  // The pointer is set before Event_Open runs, so a call to instance() made during the opening
  // gets this window instead of building a second one.
  if (!gTermWin) {
    gTermWin = new TermWin;
    gTermWin->Event_Open();
  }
  return gTermWin;
}

// Never creates the window: it gives null until instance() has been called and again after the
// window is destroyed, so callers must check.
TermWin* TermWin::existing() {
  return gTermWin;
}

// The order of steps is fixed by what each one needs. Views takes ResEF and HexEF from
// buildControls, TermCore takes the views, and the signals are connected before openControls so
// that what TermCore reports during the opening reaches the controls.
TermWin::TermWin() {
  WinModule::KeepOnScreen(this);
  setObjectName(QStringLiteral("TermWin"));
  setWindowTitle(Localize::kTerminalCenter());
  // The window must survive being closed, since closing only hides it and gTermWin goes on
  // pointing to it.
  setAttribute(Qt::WA_DeleteOnClose, false);
  if (!kw::menu::topMenus().isEmpty()) setMenuBar(kw::menu::makeMenuBar(this));
  buildControls();
  mViews = std::make_unique<Views>(ResEF, HexEF);
  mCore = new TermCore(*mViews, this);
  connect(mCore, &TermCore::connectedChanged, this, [this] { refreshConnection(); });
  connect(mCore, &TermCore::portListChanged, this, [this] { refreshPortList(); });
  connect(mCore, &TermCore::appButtonChanged, this, [this](bool pressed) {
    const QSignalBlocker quiet(AppModeBB);
    AppModeBB->setChecked(pressed);
  });
  connect(mCore, &TermCore::appTermModeChanged, this, [this](bool routed) {
    // Setting a style sheet replaces the former one whole, so the text colour is given again along
    // with the background: pink while routed, white otherwise.
    ResEF->setStyleSheet(QStringLiteral("QPlainTextEdit { background: %1; color: black; }")
                             .arg(routed ? QStringLiteral("#FEEBF7") : QStringLiteral("#FFFFFF")));
  });
  connect(&mCore->MJ(), &kw::RazIvozi::logChanged, this, [this] { RazIvoziBB->setToolTip(mCore->MJ().toolTip()); });
  // TermCore asks for the machine at each use, so it sees the side panel's present choice and not
  // a copy from creation time.
  mCore->naviTargetOS = [this] { return int(Navi->mTargetOS); };
  openControls();
  AddMenuHandlers();
  // A hidden terminal still closes its port and stores its place when the run ends.
  connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { quitWork(); });
}

TermWin::~TermWin() {
  if (gTermWin == this) gTermWin = nullptr;
}

// Works in four passes: create a widget for each table row, look the widgets up by name into the
// members, set their start state, and only then connect the events. mCore does not exist yet while
// this runs, so nothing here may call it outside the event handlers.
void TermWin::buildControls() {
  using termlayout::Kind;
  auto* content = new QWidget(this);
  content->setObjectName(QStringLiteral("TermContent"));
  content->resize(termlayout::kDesignSize);
  auto* anchors = new Anchors(content);

  for (const termlayout::Control& row : termlayout::controls()) {
    const QString name = QString::fromLatin1(row.name);
    const QString caption = row.caption ? QString::fromUtf8(row.caption) : QString();
    QWidget* w = nullptr;
    switch (row.kind) {
      case Kind::PopupMenu: {
        auto* combo = new QComboBox(content);
        // Popups and tool buttons refuse keyboard focus, so using them leaves the focus in the
        // view and the next typed key still goes to the board.
        combo->setFocusPolicy(Qt::NoFocus);
        w = combo;
        break;
      }
      case Kind::PushButton: w = new QPushButton(caption, content); break;
      case Kind::BevelButton: {
        auto* b = new QToolButton(content);
        b->setText(caption);
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setCheckable(row.toggle);
        b->setFocusPolicy(Qt::NoFocus);
        w = b;
        break;
      }
      case Kind::TxBBB: {
        auto* b = new TxBBB(caption, content);
        b->setCheckable(row.toggle);
        b->setFocusPolicy(Qt::NoFocus);
        w = b;
        break;
      }
      case Kind::CheckBox: w = new QCheckBox(caption, content); break;
      case Kind::Label: w = new QLabel(caption, content); break;
      case Kind::TextField: w = new QLineEdit(content); break;
      case Kind::TextArea: w = new HexView(content); break;
      case Kind::TextAreaEx: w = new TextAreaEx(content); break;
      case Kind::TabPanel: w = new QTabWidget(content); break;
      case Kind::Slider: w = new QSlider(Qt::Horizontal, content); break;
      case Kind::Navi: {
        // The side panel: no machine until the window's opening binds it.
        auto* navi = new NaviCC(content);
        navi->mOsChange = false;
        navi->mTargetOS = 0;
        w = navi;
        break;
      }
      case Kind::Serial:
      case Kind::Timer:
      case Kind::Shell:
      // These rows have no widget. The jump to the next row is needed because w is still null and
      // the lines below the switch use it.
      case Kind::UdpSocket: continue;  // objects of the logic (TermCore)
    }
    w->setObjectName(name);
    // Tells apart controls that share one name, such as the three UARTBB buttons; get() below
    // reads it back.
    if (row.index >= 0) w->setProperty("index", row.index);
    w->setFont(sized(w->font(), row.fontSize));
    w->setEnabled(row.enabled);
    w->setGeometry(row.place);
    // Parked above the window: never in view at any size, values kept.
    if (row.place.top() < 0) w->hide();
    if (row.anchors) anchors->anchor(w, int(row.anchors));
  }
  setCentralWidget(content);

  // Finds a direct child of the content by name and, if asked, by index. A control without the
  // property reads as index 0. With no match the result is null, and the casts below also give
  // null when the table's kind differs from the member's type, so names and kinds here must agree
  // with the layout table.
  const auto get = [content](const char* name, int index = -1) {
    for (QWidget* w : content->findChildren<QWidget*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly))
      if (index < 0 || w->property("index").toInt() == index) return w;
    return static_cast<QWidget*>(nullptr);
  };
  PortPM = qobject_cast<QComboBox*>(get("PortPM"));
  ConnectPB = qobject_cast<QPushButton*>(get("ConnectPB"));
  ScanBtn = qobject_cast<QPushButton*>(get("ScanBtn"));
  BaudPM = qobject_cast<QComboBox*>(get("BaudPM"));
  StaticText3 = qobject_cast<QLabel*>(get("StaticText3"));
  BitsPM = qobject_cast<QComboBox*>(get("BitsPM"));
  ParityPM = qobject_cast<QComboBox*>(get("ParityPM"));
  StopPM = qobject_cast<QComboBox*>(get("StopPM"));
  XonCB = qobject_cast<QCheckBox*>(get("XonCB"));
  CtsCB = qobject_cast<QCheckBox*>(get("CtsCB"));
  DtrCB = qobject_cast<QCheckBox*>(get("DtrCB"));
  EOLCodePM = qobject_cast<QComboBox*>(get("EOLCodePM"));
  ClearBB = qobject_cast<TxBBB*>(get("ClearBB"));
  TabPanel1 = qobject_cast<QTabWidget*>(get("TabPanel1"));
  ResEF = qobject_cast<TextAreaEx*>(get("ResEF"));
  HexEF = qobject_cast<HexView*>(get("HexEF"));
  EchoCh = qobject_cast<QCheckBox*>(get("EchoCh"));
  HexSndBB = qobject_cast<TxBBB*>(get("HexSndBB"));
  HexSndEF = qobject_cast<QLineEdit*>(get("HexSndEF"));
  StaticText611 = qobject_cast<QLabel*>(get("StaticText611"));
  for (int i = 0; i < 3; ++i) {
    UARTBB[i] = qobject_cast<TxBBB*>(get("UARTBB", i));
    TLSBB[i] = qobject_cast<TxBBB*>(get("TLSBB", i));
  }
  CharSndBB = qobject_cast<QToolButton*>(get("CharSndBB"));
  PushButton1 = qobject_cast<QPushButton*>(get("PushButton1"));
  Navi = qobject_cast<NaviCC*>(get("Navi"));
  Slider1 = qobject_cast<QSlider*>(get("Slider1"));
  ClipSndBB = qobject_cast<TxBBB*>(get("ClipSndBB"));
  SSpeedPU = qobject_cast<QComboBox*>(get("SSpeedPU"));
  Label1 = qobject_cast<QLabel*>(get("Label1"));
  MonitorBB = qobject_cast<QToolButton*>(get("MonitorBB"));
  TTCh = qobject_cast<QCheckBox*>(get("TTCh"));
  AppModeBB = qobject_cast<TxBBB*>(get("AppModeBB"));
  AppLinkBB = qobject_cast<QToolButton*>(get("AppLinkBB"));
  PanMonBB = qobject_cast<QToolButton*>(get("PanMonBB"));
  RazIvoziBB = qobject_cast<QToolButton*>(get("RazIvoziBB"));

  // Localised captions.
  ConnectPB->setText(Localize::kConnect());
  ScanBtn->setText(Localize::kScan());
  ClearBB->setText(Localize::kClear());
  HexSndBB->setText(Localize::kHexSend());
  ClipSndBB->setText(Localize::kSendClip());
  CharSndBB->setText(Localize::kCharSend());

  // Rows, pictures and the rest of each row's start state.
  // Popups as compact as their places: a narrow arrow, little padding.
  content->setStyleSheet(kw::popupLookSheet() + QStringLiteral("QToolButton, QPushButton { padding: 0px 2px; }"));
  for (const char* rate : TermCore::kBaudRows) BaudPM->addItem(QString::fromLatin1(rate));
  // A start value only: openControls replaces it with the row TermCore holds.
  BaudPM->setCurrentIndex(10);
  for (const char* row : TermCore::kEolRows) EOLCodePM->addItem(QString::fromLatin1(row));
  EOLCodePM->setCurrentIndex(2);
  BitsPM->addItems({QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8")});
  BitsPM->setCurrentIndex(3);
  // No row is chosen here or for the stop bits: a combo box selects its first item when it is
  // filled, so they start at "No" and "1".
  ParityPM->addItems({QStringLiteral("No"), QStringLiteral("Odd"), QStringLiteral("Even")});
  StopPM->addItems({QStringLiteral("1"), QStringLiteral("1.5"), QStringLiteral("2")});
  SSpeedPU->addItems({QStringLiteral("50"), QStringLiteral("100"), QStringLiteral("150"), QStringLiteral("200"),
                      QStringLiteral("250"), QStringLiteral("300"), QStringLiteral("400"), QStringLiteral("500")});
  // Row 3 counts from 0, so the start choice is "200".
  SSpeedPU->setCurrentIndex(3);
  StaticText3->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  StaticText611->setAlignment(Qt::AlignCenter);
  Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  Slider1->setRange(0, 100);
  Slider1->setValue(10);
  Slider1->setSingleStep(1);
  Slider1->setPageStep(20);
  HexSndEF->setPlaceholderText(QStringLiteral("例：0F 00 4E 32 ... スペースは必要ない"));
  TTCh->setChecked(true);
  TLSBB[1]->setCheckable(true);
  for (TxBBB* b : TLSBB) {
    b->setCheckable(true);
    // These three can be reached with the Tab key, unlike the other tool buttons, but a click on
    // them does not take the focus from the view.
    b->setFocusPolicy(Qt::TabFocus);
  }
  TLSBB[1]->setChecked(true);
  MonitorBB->setIcon(kw::pictures::icon(kw::_x_Console16()));
  MonitorBB->setToolTip(QStringLiteral("Orvane monitor...."));
  QFont bold = AppModeBB->font();
  bold.setBold(true);
  AppModeBB->setFont(bold);
  AppModeBB->setStyleSheet(QStringLiteral("color: #FF0080;"));
  AppModeBB->setToolTip(QStringLiteral("Launch Orvane Ap..."));
  AppLinkBB->setIcon(kw::pictures::icon(kw::_x_UNLINK()));
  AppLinkBB->setToolButtonStyle(Qt::ToolButtonIconOnly);
  AppLinkBB->setToolTip(QStringLiteral("UART/APP LINK..."));
  PanMonBB->setIcon(kw::pictures::icon(kw::_x_pcicon()));
  PanMonBB->setToolTip(QStringLiteral("RevIdoz Simulator..."));
  RazIvoziBB->setIcon(kw::pictures::icon(kw::_x_razivozi16()));
  RazIvoziBB->setToolTip(QString::fromLatin1(kw::RazIvozi::kToolTip));
  for (QToolButton* b : {MonitorBB, PanMonBB, RazIvoziBB}) b->setIconSize(QSize(16, 16));
  // The tab panel shows only its tabs; the two views lie over its body at their own places.
  TabPanel1->addTab(new QWidget, QStringLiteral("ASCII"));
  TabPanel1->addTab(new QWidget, QStringLiteral("HEX"));
  // The views are siblings of the tab panel, not its pages, so they must lie above it in the
  // stacking order or its body would cover them.
  ResEF->raise();
  HexEF->raise();
  ResEF->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  // What the board sends is no edit of the user's: nothing of it goes on an undo stack.
  ResEF->setUndoRedoEnabled(false);
  ResEF->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Sample text that openControls clears again before the window is shown.
  ResEF->setPlainText(QStringLiteral("01234567890123456789012345678901\n1\n2\n3\n4\n5\n6\n7\n8\n9"));
  QPalette hexColours = HexEF->palette();
  hexColours.setColor(QPalette::Base, QColor(0xE3, 0xFF, 0xEB));
  hexColours.setColor(QPalette::Text, Qt::black);
  HexEF->setPalette(hexColours);
  ResEF->setStyleSheet(QStringLiteral("QPlainTextEdit { background: #FFFFFF; color: black; }"));
  // Matches the first tab, ASCII, being current. From here on the currentChanged handler keeps one
  // of the two views visible.
  HexEF->hide();
  // Needed for the handlers below: clicked passes the button's checked state, and for a button
  // that cannot be checked that is false at every click.
  for (QToolButton* b : {static_cast<QToolButton*>(AppModeBB), AppLinkBB, RazIvoziBB}) b->setCheckable(true);

  // Events.
  connect(PortPM, &QComboBox::currentIndexChanged, this, [this](int row) {
    mCore->setPortIndex(row);
    refreshConnection();
  });
  // The connections come after the start values were set, so filling the popups and setting the
  // boxes above calls no handler.
  connect(ConnectPB, &QPushButton::clicked, this, [this] { ConnectPB_Action(); });
  connect(ScanBtn, &QPushButton::clicked, this, [this] { ScanBtn_Action(); });
  connect(BaudPM, &QComboBox::currentIndexChanged, this, [this](int row) { mCore->setBaudRow(row); });
  connect(EOLCodePM, &QComboBox::currentIndexChanged, this, [this](int row) { mCore->EOLCodePM_Change(row); });
  connect(ClearBB, &QToolButton::clicked, this, [this] { ClearBB_Action(); });
  connect(TabPanel1, &QTabWidget::currentChanged, this, [this](int page) {
    // Page 0 is ASCII and page 1 is HEX. The focus moves along with the visible view, since keys
    // are taken for the board only when a view has them.
    ResEF->setVisible(page == 0);
    HexEF->setVisible(page == 1);
    (page == 0 ? static_cast<QWidget*>(ResEF) : HexEF)->setFocus();
  });
  // toggled also fires when openControls sets the box from the preferences; that just writes the
  // same value back.
  connect(EchoCh, &QCheckBox::toggled, this, [](bool on) {
    if (AppModule::gPref) AppModule::gPref->mEchoBack = on;
  });
  connect(TTCh, &QCheckBox::toggled, this, [this](bool on) { mCore->mTermTreat = on; });
  connect(HexSndEF, &QLineEdit::textChanged, this, [this] { HexSndEF_TextChange(); });
  connect(HexSndBB, &QToolButton::clicked, this, [this] { mCore->HexSndBB_Action(); });
  connect(ClipSndBB, &QToolButton::clicked, this, [this] { ClipSndBB_Action(); });
  connect(CharSndBB, &QToolButton::clicked, this, [this] { CharSndBB_Action(); });
  for (int i = 0; i < 3; ++i) {
    connect(UARTBB[i], &QToolButton::clicked, this, [this, i] { mCore->UARTBB_Action(i); });
    connect(TLSBB[i], &QToolButton::clicked, this, [this, i] { TLSBB_Action(i); });
  }
  connect(MonitorBB, &QToolButton::clicked, this, [this] { MonitorBB_Action(); });
  connect(PanMonBB, &QToolButton::clicked, this, [this] { mCore->PanMonBB_Action(); });
  connect(RazIvoziBB, &QToolButton::clicked, this, [this](bool on) { mCore->RazIvoziBB_Action(on); });
  connect(AppModeBB, &QToolButton::clicked, this, [this](bool on) { mCore->AppModeBB_Action(on); });
  connect(AppLinkBB, &QToolButton::clicked, this, [this](bool on) {
    mCore->AppLinkBB_Action(on);
    AppLinkBB->setIcon(kw::pictures::icon(on ? kw::_x_LINK() : kw::_x_UNLINK()));
  });
  ResEF->installEventFilter(this);
  // The viewport needs the filter as well, because a scroll area receives its drag and drop events
  // there, while keys arrive at the text area itself.
  ResEF->viewport()->installEventFilter(this);
  ResEF->setAcceptDrops(true);
  HexEF->installEventFilter(this);
}

// The controls' opening events, in creation order, then the window's own.
void TermWin::openControls() {
  mCore->MakeSerialPortPopupMenu();  // PortPM
  mCore->BaudPM_Open();
  {
    // Showing TermCore's row must not come back to it through setBaudRow as if the user had chosen
    // it.
    QSignalBlocker block(BaudPM);
    BaudPM->setCurrentIndex(mCore->baudRow());
  }
  mCore->EOLCodePM_Open();
  // ResEF: size, font and spacing from the preferences, the sample text gone.
  QFont font = ResEF->font();
  if (const PreferClass* pref = AppModule::gPref) {
    if (!pref->mOrvaneFont[0].isEmpty()) font.setFamily(pref->mOrvaneFont[0]);
  }
  font.setPointSize(resFontSize());
  ResEF->setFont(font);
  if (AppModule::gPref) {
    // moveEvent records nothing until mOpened is set, so the starting position is noted here.
    AppModule::gPref->termwinX = pos().x();
    AppModule::gPref->termwinY = pos().y();
  }
  TLSBB_Action(1);
  ResEF->clear();
  // EchoCh
  EchoCh->setChecked(AppModule::gPref && AppModule::gPref->mEchoBack);
  // The monitor and simulator buttons are usable only if the program has supplied those windows.
  MonitorBB->setEnabled(bool(kw::gWindowPorts.MonWin));
  PanMonBB->setEnabled(kw::revIdozMonitorPort() != nullptr);
}

// Missing preferences or text that is not a number give 11. Otherwise the fraction is dropped and
// the result held to 6 to 72: "14.7" gives 14, "3" gives 6 and "200" gives 72.
int TermWin::resFontSize() const {
  bool ok = false;
  const double size = AppModule::gPref ? AppModule::gPref->mFontSize[0].toDouble(&ok) : 0;
  // A size read from the preferences file is kept to sizes a view can show.
  return ok ? std::clamp(int(size), 6, 72) : 11;
}

void TermWin::SetResEFTextSize(qint64 points) {
  QFont font = ResEF->font();
  // Zero or less selects the application font's size. Other values are limited while still 64 bits
  // wide, so a huge number becomes 72 instead of wrapping when narrowed to int.
  font.setPointSize(points <= 0 ? QApplication::font().pointSize() : int(std::clamp<qint64>(points, 6, 72)));
  ResEF->setFont(font);
  if (mLineHeight > 0) TLSBB_Action(0);  // the fixed line height follows the size
}

// Called once, by instance(), after the constructor has finished. The side panel is bound here and
// not in buildControls because it needs the send port as well as the finished ResEF.
void TermWin::Event_Open() {
  setAcceptDrops(true);
  // Beside the tool window; the stored place is not used for placing.
  if (kw::ToolWinPort* tool = kw::toolWinPort()) tool->placeTerminal(this);
  // The side panel types to the board through the terminal, and only here switches machines.
  kw::TermSendPort* self = kw::termSendPort();
  Navi->InitNavi(ResEF, self);
  Navi->ChrPP()->setCurrentIndex(0);
  Navi->CmdFnCC()->mTw = self;
  Navi->CmdLtFnCC()->mTw = self;
  Navi->CmdQtFnCC()->mTw = self;
  Navi->KeyTypeAc()->mTw = self;
  // No program text to renumber here: RENUM goes to the board like the pad's other commands.
  Navi->CmdFnCC()->mEF = nullptr;
  Navi->CmdFnCC()->StepEF()->hide();
  // buildControls left this false; it is turned on before the ChangeOS call that follows.
  Navi->mOsChange = true;
  if (AppModule::gPref && AppModule::gPref->mMainOS == 1) Navi->ChangeOS(2);
  // The layout's sizes cover only the content, so the menu bar's height is added. Without it the
  // bar would take its room from the controls.
  resize(termlayout::kDesignSize.width(), termlayout::kDesignSize.height() + (menuBar() ? menuBar()->sizeHint().height() : 0));
  setMinimumSize(termlayout::kMinimumSize.width(),
                 termlayout::kMinimumSize.height() + (menuBar() ? menuBar()->sizeHint().height() : 0));
  setMaximumSize(32000, 32000);
  show();
  // Set last, so that moves handled while the window is being placed and shown are not recorded by
  // moveEvent.
  mOpened = true;
}

// ---- Connection row ----------------------------------------------------------------------------

void TermWin::ScanBtn_Action() {
  // The popup is not touched here: refreshPortList rebuilds it when TermCore signals
  // portListChanged.
  mCore->MakeSerialPortPopupMenu();
}

void TermWin::refreshPortList() {
  // clear() and setCurrentIndex() would otherwise report row changes, the first of them row -1,
  // and the popup's handler would pass these to TermCore as the user's choice of port.
  QSignalBlocker block(PortPM);
  PortPM->clear();
  PortPM->addItems(mCore->portRows());
  PortPM->setCurrentIndex(mCore->portIndex());
  // The popup's own handler normally does this, but its signal was blocked above.
  refreshConnection();
}

void TermWin::refreshConnection() {
  ConnectPB->setText(mCore->mConnected ? Localize::kDisconnect() : Localize::kConnect());
}

// ---- Views -------------------------------------------------------------------------------------

void TermWin::flushViews() {
  // For callers that need the receive view's document up to date now instead of at the next batch.
  mViews->flush();
}

// Index 0 sets a fixed line height, 1 sets 125 % and 2 sets 150 % of the normal height.
// mLineHeight doubles as the mode: above 0 the height is fixed, 0 means proportional.
void TermWin::TLSBB_Action(int index) {
  if (index == 0) {
    mLineSpacing = 1.0;
    // In points; it is turned into pixels below. A font size of 11 gives 11.1 points, which is
    // 14.8 pixels at 96 dpi.
    mLineHeight = resFontSize() + 0.1;
  } else {
    mLineSpacing = index == 1 ? 1.25 : 1.5;
    mLineHeight = 0;
  }
  QTextBlockFormat format;
  if (mLineHeight > 0)
    format.setLineHeight(mLineHeight * ResEF->logicalDpiY() / 72.0, QTextBlockFormat::FixedHeight);
  else
    format.setLineHeight(mLineSpacing * 100, QTextBlockFormat::ProportionalHeight);
  QTextCursor all(ResEF->document());
  all.select(QTextCursor::Document);
  // This reaches the blocks present now. Lines inserted later take the format of the block they
  // are inserted in, so the spacing carries on through new text.
  all.mergeBlockFormat(format);
  ResEF->viewport()->update();
  // Each button toggles by itself, so a click on the active one would switch it off. Setting all
  // three leaves exactly the chosen one checked.
  for (int i = 0; i < 3; ++i) TLSBB[i]->setChecked(i == index);
}

void TermWin::MonitorBB_Action() {
  if (!kw::gWindowPorts.MonWin) return;
  // Read before the monitor is brought to the front, as afterwards an open monitor and one just
  // opened could not be told apart. Only a newly opened one is refreshed.
  const bool wasOpen = TermCore::mTermMonitor();
  WinModule::BringToFront(kw::gWindowPorts.MonWin());
  if (!wasOpen && kw::gWindowPorts.monitorRefresh) kw::gWindowPorts.monitorRefresh();
}

bool TermWin::_OptOrvaneMonitorItem_Action() {
  MonitorBB_Action();
  return true;
}

// ---- Send controls -----------------------------------------------------------------------------

void TermWin::HexSndEF_TextChange() {
  bool enable = false;
  const QString text = HexSndEF->text();
  // TermCore decides both which part of the text may stay and whether there is something to send.
  // The field is rewritten only if the text differs, so ordinary typing leaves caret and selection
  // alone.
  const QString kept = mCore->HexSndEF_TextChange(text, &enable);
  if (kept != text) {
    const int caret = HexSndEF->cursorPosition();
    // Without the block, setText would emit textChanged and enter this method again.
    QSignalBlocker block(HexSndEF);
    HexSndEF->setText(kept);
    // setText moves the caret to the end, so it is put back, but not past the shorter text: with
    // the caret at 5 and 4 characters kept, it lands at 4.
    HexSndEF->setCursorPosition(std::min(caret, int(kept.size())));
  }
  HexSndBB->setEnabled(enable);
}

void TermWin::CharSndBB_Action() { ChrWin::shared()->ChrWinShowTerminal(this); }

void TermWin::ClipSndBB_Action() {
  mCore->ClipSndBB_Action(QApplication::clipboard()->text());
}

// ---- Drops -------------------------------------------------------------------------------------

void TermWin::ResEF_DropObject(const QStringList& files, const QString& text) {
  for (const QString& path : files) {
    // The check is repeated for each file because the drag was accepted if just one of its files
    // matched. Here and below, a file that is turned away is skipped and the rest still get their
    // turn.
    if (!FileTypes1::matchType(path, QStringLiteral("TXTBASIC")) || QFileInfo(path).isDir()) continue;
    const OVFDModule::ProgramText program = OVFDModule::LoadProgram(path, 0);
    if (!program.status.ok()) {
      // Not an empty program: a break and nothing after it would only stop the board.
      kw::platform().message(OVFDModule::refusedMessage(path, program.status), kw::MsgIcon::Caution);
      continue;
    }
    // Typed as the editor reads the file: what the board lacks is left out and named.
    const OVFDModule::BoardReading reading = OVFDModule::ReadForBoard(program.text);
    // Only lines the board keeps as they stand are typed; else nothing, not even the break.
    const OVFDModule::TypedProgram typed = OVFDModule::TypedLines(reading.text);
    if (!typed.ok()) {
      kw::platform().message(typed.refusal, kw::MsgIcon::Caution);
      continue;
    }
    // How a text that could be read two ways was read is said once: before what was left out,
    // or alone.
    const QString note = OVFDModule::readingNote(program);
    if (!reading.leftOut.isEmpty())
      PadCommands::sayLeftOut(reading.leftOut, note);
    else if (const QString said = OVFDModule::readingMessage(QFileInfo(path).fileName(), note); !said.isEmpty())
      kw::platform().message(said, kw::MsgIcon::Note);
    // Reached only after all checks have passed, so a refused file sends nothing to the board.
    mCore->DoSendAfterBreak(typed.bytes());
  }
  // Plain text is typed only when no files came with the drop.
  if (files.isEmpty() && !text.isEmpty()) mCore->DoSendPlain(text);
}

void TermWin::dragEnterEvent(QDragEnterEvent* event) {
  for (const QString& path : localFiles(event->mimeData())) {
    // One folder or one file of a known type is enough to accept the whole drag.
    if (QFileInfo(path).isDir() || FileTypes1::matchType(path, kWindowDropTypes)) {
      event->acceptProposedAction();
      return;
    }
  }
}

void TermWin::dropEvent(QDropEvent* event) {
  const QStringList files = localFiles(event->mimeData());
  if (files.isEmpty()) return;
  // The complete list is handed over, including files whose type did not match when the drag
  // entered.
  if (kw::FileDispatchPort* dispatch = kw::fileDispatchPort()) dispatch->ToolDropObject(files);
  event->acceptProposedAction();
}

// ---- Keys and the receive view's drops ---------------------------------------------------------

bool TermWin::eventFilter(QObject* watched, QEvent* event) {
  // Drag events come in at the viewport and keys at the view, so the drag branches test both
  // objects while the key branches test only the views.
  const bool onRes = watched == ResEF || watched == ResEF->viewport();
  if (event->type() == QEvent::KeyPress && (watched == ResEF || watched == HexEF)) {
    mViews->flushRes();  // received text first, then what the view echoes of the key
    // True swallows the key, so the view never sees it; false lets the view treat it as usual.
    // TermCore makes that choice for board keys.
    return viewKey(static_cast<QKeyEvent*>(event));
  }
  if (event->type() == QEvent::InputMethod && (watched == ResEF || watched == HexEF)) {
    mViews->flushRes();
    return viewInput(static_cast<QInputMethodEvent*>(event));
  }
  if (onRes && event->type() == QEvent::DragEnter) {
    auto* drag = static_cast<QDragEnterEvent*>(event);
    const QMimeData* data = drag->mimeData();
    // Dragged links often carry their address as text too. Text counts only when there are no
    // URLs, so an address is not typed to the board.
    bool take = data->hasText() && !data->hasUrls();
    for (const QString& path : localFiles(data))
      take = take || FileTypes1::matchType(path, QStringLiteral("TXTBASIC"));
    if (take) drag->acceptProposedAction(); else drag->ignore();
    // Returning true in the drag branches keeps the text area's own drop handling out; it would
    // insert the text into the view as an edit.
    return true;
  }
  if (onRes && event->type() == QEvent::DragMove) {
    // The decision was made when the drag entered, so moves are accepted without looking at the
    // data again.
    static_cast<QDragMoveEvent*>(event)->acceptProposedAction();
    return true;
  }
  if (onRes && event->type() == QEvent::Drop) {
    auto* drop = static_cast<QDropEvent*>(event);
    const QMimeData* data = drop->mimeData();
    ResEF_DropObject(localFiles(data), data->hasUrls() ? QString() : data->text());
    drop->acceptProposedAction();
    return true;
  }
  return QMainWindow::eventFilter(watched, event);
}

bool TermWin::viewKey(QKeyEvent* event) {
  // Edit shortcuts are no board keys: they go through the menu route.
  const kw::BoardKey key = kw::boardKey(event);
  // Returning false passes the key on to the view and its normal handling.
  if (!kw::typesToBoard(key)) return false;
  return mCore->TermKeyDown(key);
}

// While a word is still being composed the commit text is empty; those events go on to the view so
// that it can show the composition.
bool TermWin::viewInput(QInputMethodEvent* event) {
  // Text an input method commits (kana) is typed to the board like keys; the view shows its echo.
  if (event->commitString().isEmpty()) return false;
  kw::BoardKey key;
  // Only the text is filled in, as UTF-8. A commit may hold several characters, and they go to
  // TermCore as one key.
  key.text = event->commitString().toUtf8();
  return mCore->TermKeyDown(key);
}

// ---- Menus -------------------------------------------------------------------------------------

void TermWin::AddMenuHandlers() {
  kw::menu::bindHandler(this, QStringLiteral("OptOrvaneAppItem"), [this] { return _OptOrvaneAppItem_Action(); },
                        [this] { return bool(mCore->hooks.LaunchOVApp); });
  kw::menu::bindHandler(this, QStringLiteral("OptOrvaneMonitorItem"),
                        [this] { return _OptOrvaneMonitorItem_Action(); },
                        [] { return bool(kw::gWindowPorts.MonWin); });
  kw::menu::bindEnabler(this, [this] { Event_EnableMenuItems(); });
}

void TermWin::Event_EnableMenuItems() {
  QAction* app = kw::menu::item(QStringLiteral("OptOrvaneAppItem"));
  // The program's menus may not contain this item.
  if (!app) return;
  // Looked up at every pass: installing the app or choosing it takes effect at once.
  const QString preferred = AppModule::gPref ? AppModule::gPref->mOVApFile : QString();
  // The hook and mAppWork are tested first, so the search for the app file is skipped when the
  // item would be disabled anyway.
  app->setEnabled(mCore->hooks.LaunchOVApp && !mCore->mAppWork &&
                  kw::places::GetOrvaneAppFile(preferred).has_value());
}

bool TermWin::_OptOrvaneAppItem_Action() {
  // The conditions are tested again because they may have changed since the menu was last enabled.
  if (mCore->hooks.LaunchOVApp && !mCore->mAppWork) mCore->_OptOrvaneAppItem_Action();
  return true;
}

// ---- Window events -----------------------------------------------------------------------------

void TermWin::closeEvent(QCloseEvent* event) {
  if (kw::quitting()) {
    // During a quit the port is closed and the place stored before the close is accepted. The
    // later aboutToQuit call then finds the work done.
    quitWork();
    event->accept();
    return;
  }
  // Closing only hides the terminal: the port, its timers and what it receives go on.
  event->ignore();
  hide();
}

void TermWin::moveEvent(QMoveEvent* event) {
  QMainWindow::moveEvent(event);
  // Moves before the opening is complete are ignored, so placing the window does not count as the
  // user's move.
  if (!mOpened || !AppModule::gPref) return;
  AppModule::gPref->termwinX = pos().x();
  AppModule::gPref->termwinY = pos().y();
}

// Reached from closeEvent and from aboutToQuit, whichever comes first. The flag is set before the
// work starts, so a second call, even one made during that work, does nothing.
void TermWin::quitWork() {
  if (mQuitDone) return;
  mQuitDone = true;
  mCore->releaseApp();
  mCore->RbPortClose();
  if (AppModule::gPref) {
    // The place is taken before WriteData, so that what is written includes it.
    AppModule::gPref->termwinX = pos().x();
    AppModule::gPref->termwinY = pos().y();
    AppModule::gPref->WriteData();
  }
}
