// The web emulator window: controls, menus, life cycle and the handlers of its four parts.
#include "webemu/RAZarWin.h"

#include "charset/OVFDModule.h"
#include "charset/RbtModule.h"
#include "controls/Anchors.h"
#include "controls/TxBBB.h"
#include "formats/FileTypes1.h"
#include "formats/FormatSettings.h"
#include "formats/ProgramLoad.h"
#include "formats/ProgramSave.h"
#include "formats/RAZarLink.h"
#include "monitor/ChrWin.h"
#include "platform/AppGlobals.h"
#include "platform/FileDispatchPort.h"
#include "platform/ListingEditor.h"
#include "platform/MenuPort.h"
#include "platform/Pictures.h"
#include "platform/PlatformServices.h"
#include "platform/SafeSave.h"
#include "platform/SendSequence.h"
#include "platform/SequenceRunner.h"
#include "platform/TermSendPort.h"
#include "platform/WinModule.h"
#include "platform/WindowPorts.h"
#include "prefs/Localize.h"
#include "prefs/Questions.h"
#include "webemu/ClockTimer.h"
#include "webemu/PageBridge.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QProgressBar>
#include <QToolButton>
#include <QVBoxLayout>

using RAZarLogic::FileKind;

namespace {

// CreateControls hands each row's edges straight to Anchors::anchor, so a row that writes 5 means
// left (1) plus right (4). If the enum were renumbered the controls would move wrongly when the
// window is resized; this stops the build instead.
static_assert(Anchors::Left == 1 && Anchors::Top == 2 && Anchors::Right == 4 && Anchors::Bottom == 8,
              "the control table writes the anchor edges as these bits");

QString base0() { return OVFDModule::RAZarAddress(0); }
QString base1() { return OVFDModule::RAZarAddress(1); }

// A QPointer turns null when its widget is destroyed, and the dynamic cast gives null for a widget
// that is not a ListingEditor. Callers therefore need one null test for both an editor that is
// gone and one that never was a listing editor.
kw::ListingEditor* editorOf(const QPointer<QWidget>& w) {
  return w ? dynamic_cast<kw::ListingEditor*>(w.data()) : nullptr;
}

void styleBevel(QToolButton* b, int points, bool bold) {
  QFont f = b->font();
  f.setPointSize(points);
  f.setBold(bold);
  b->setFont(f);
  b->setAutoRaise(false);
}

}  // namespace

// The three calls at the end depend on their order. AddMenuHandlers binds the edit items to the
// page's view, which exists once CreateControls has made the bridge, and Event_Open fills menus
// that CreateControls made. With WA_DeleteOnClose the window deletes itself when closed, so code
// that makes one with new keeps no owner for it, and callbacks that may come late hold a QPointer
// to it.
RAZarWin::RAZarWin(QWidget* parent) : QWidget(parent) {
  WinModule::KeepOnScreen(this);
  setObjectName(QStringLiteral("RAZarWin"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowFlag(Qt::Window);
  setWindowTitle(QString());
  setMinimumSize(64, 64);
  setMaximumSize(32000, 32000);
  setAcceptDrops(true);
  CreateControls();
  AddMenuHandlers();
  Event_Open();
}

// Covers a window that is deleted without being closed, as _FileOpen_Action does after a refused
// file. After a normal close mClosed is already set and this call does nothing. The timers are
// child objects and still exist here, because Qt deletes children after this body has run.
RAZarWin::~RAZarWin() { Event_Close(); }

QWidget* RAZarWin::hv() const { return mBridge ? mBridge->view() : nullptr; }

QString RAZarWin::reloadTimeoutMessage() {
  return QStringLiteral("The emulator page did not reload within 5 seconds, so its program could not be read. "
                        "Nothing was transferred.");
}

void RAZarWin::CreateControls() {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  mMenuBar = kw::menu::makeMenuBar(this);
  layout->setMenuBar(mMenuBar);
  mContent = new QWidget(this);
  mContent->setObjectName(QStringLiteral("content"));
  mContent->resize(RAZarLogic::kWidth, RAZarLogic::kHeight);
  layout->addWidget(mContent);
  auto* anchors = new Anchors(mContent);

  // The bridge has to exist before the loop, since the table's WebView row takes its view as the
  // widget to place.
  mBridge = webemu::bridgeFactory()(mContent);
  for (const RAZarLogic::ControlRow& row : RAZarLogic::controls()) {
    const QString name = QString::fromLatin1(row.name);
    const QString caption = QString::fromUtf8(row.caption);
    // Each control kind must set w in the switch, because the lines after it use w without a test.
    // A new ControlKind needs its own case here.
    QWidget* w = nullptr;
    switch (row.kind) {
      case RAZarLogic::ControlKind::WebView: w = mBridge->view(); break;
      case RAZarLogic::ControlKind::Label: {
        auto* label = new QLabel(caption, mContent);
        QFont f = label->font();
        f.setPointSize(11);
        label->setFont(f);
        label->setAlignment(Qt::AlignCenter);
        w = label;
        break;
      }
      case RAZarLogic::ControlKind::ProgressBar: {
        auto* bar = new QProgressBar(mContent);
        // A range of 0 to 0 makes Qt draw a busy bar without a measure. sendProgram sets the real
        // range once the number of bytes is known.
        bar->setRange(0, 0);
        bar->setValue(0);
        bar->setTextVisible(false);
        w = bar;
        break;
      }
      case RAZarLogic::ControlKind::TextField: w = new QLineEdit(caption, mContent); break;
      case RAZarLogic::ControlKind::BevelButton: {
        auto* b = new QToolButton(mContent);
        b->setText(caption);
        w = b;
        break;
      }
      case RAZarLogic::ControlKind::TxButton: w = new TxBBB(caption, mContent); break;
      case RAZarLogic::ControlKind::Canvas: w = new QLabel(mContent); break;
      case RAZarLogic::ControlKind::PopupMenu: w = new QComboBox(mContent); break;
    }
    w->setObjectName(name);
    w->setGeometry(row.rect);
    if (row.tooltip[0]) w->setToolTip(QString::fromUtf8(row.tooltip));
    anchors->anchor(w, row.edges);
  }
  // The members are looked up by the object names set in the loop, and the casts are unchecked. A
  // name changed in the table gives a null pointer here, and a row given another kind gives a
  // pointer of the wrong type, so the table and these lines must be changed together.
  auto find = [this](const char* name) { return mContent->findChild<QWidget*>(QString::fromLatin1(name)); };
  mSendProgST = static_cast<QLabel*>(find("SendProgST"));
  mSendProgBar = static_cast<QProgressBar*>(find("SendProgBar"));
  mUrlEF = static_cast<QLineEdit*>(find("UrlEF"));
  mNewBB = static_cast<QToolButton*>(find("NewBB"));
  mOVWtoKiltwickBB = static_cast<QToolButton*>(find("OVWtoKiltwickBB"));
  mLoadBB = static_cast<QToolButton*>(find("LoadBB"));
  mExeJSEF = static_cast<QLineEdit*>(find("ExeJSEF"));
  mExeJSBB = static_cast<QToolButton*>(find("ExeJSBB"));
  mRefreshCV = static_cast<QLabel*>(find("RefreshCV"));
  mSaveBB = static_cast<QToolButton*>(find("SaveBB"));
  mOpenBB = static_cast<QToolButton*>(find("OpenBB"));
  mRAzarBB = static_cast<QToolButton*>(find("RAzarBB"));
  mChrBB = static_cast<QToolButton*>(find("ChrBB"));
  mSendBB = static_cast<TxBBB*>(find("SendBB"));
  mAcquirePU = static_cast<QComboBox*>(find("AcquirePU"));
  mImportBB = static_cast<TxBBB*>(find("ImportBB"));
  mSSpeedPU = static_cast<QComboBox*>(find("SSpeedPU"));

  // Pictures, fonts and the settings the table does not hold.
  for (QToolButton* b : std::initializer_list<QToolButton*>{mNewBB, mOVWtoKiltwickBB, mLoadBB, mExeJSBB, mSaveBB, mOpenBB, mSendBB})
    styleBevel(b, 9, true);
  styleBevel(mImportBB, 11, true);
  styleBevel(mChrBB, 11, false);
  mNewBB->setIcon(kw::pictures::icon(kw::_x_cmd_NewFileType()));
  mOVWtoKiltwickBB->setIcon(kw::pictures::icon(kw::_x_VuzazaRez()));
  mLoadBB->setIcon(kw::pictures::icon(kw::_x_LocationIcon()));
  mSaveBB->setIcon(kw::pictures::icon(kw::_x_disc()));
  mOpenBB->setIcon(kw::pictures::icon(kw::_x_OpenFilesmall()));
  mChrBB->setIcon(kw::pictures::icon(kw::_x_PCG()));
  mSendBB->setIcon(kw::pictures::icon(kw::_x_download()));
  mImportBB->setIcon(kw::pictures::icon(kw::_x_upload()));
  // Caption and picture share 80 points: the picture stays small so the caption shows whole.
  for (QToolButton* b : std::initializer_list<QToolButton*>{mOVWtoKiltwickBB, mLoadBB, mSendBB}) {
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setIconSize(QSize(12, 12));
  }
  mImportBB->setToolTip(Localize::kImportSS());
  mRefreshCV->setPixmap(QPixmap::fromImage(kw::_x_RefreshSearch()).scaled(16, 16, Qt::KeepAspectRatio,
                                                                         Qt::SmoothTransformation));
  mRefreshCV->setAttribute(Qt::WA_TranslucentBackground);
  mRefreshCV->setFocusPolicy(Qt::NoFocus);
  mRefreshCV->setCursor(Qt::PointingHandCursor);
  // The refresh picture is a QLabel, which has no clicked signal, so its mouse presses are caught
  // in eventFilter.
  mRefreshCV->installEventFilter(this);
  // The menu starts empty; RAzarBB_Open adds the two base addresses to it.
  mRAzarBB->setMenu(new QMenu(mRAzarBB));
  mRAzarBB->setPopupMode(QToolButton::InstantPopup);
  for (int i = 0; i <= 14; ++i) mAcquirePU->addItem(QString::number(i));
  mAcquirePU->setCurrentIndex(0);
  QFont small = mAcquirePU->font();
  small.setPointSize(10);
  mAcquirePU->setFont(small);
  for (const char* pace : {"50", "100", "150", "200", "250", "300", "400", "500"})
    mSSpeedPU->addItem(QString::fromLatin1(pace));
  // Index 3 is the entry 200. sendProgram turns the chosen text into a number and uses it as the
  // pace of the send.
  mSSpeedPU->setCurrentIndex(3);
  mSSpeedPU->setFocusPolicy(Qt::NoFocus);
  mSendProgST->hide();
  mSendProgBar->hide();
  // The bar is raised over its siblings first and the label after it, so the percentage stays
  // readable on top of the bar.
  mSendProgBar->raise();
  mSendProgST->raise();

  // The five timers, from the same table.
  for (const RAZarLogic::TimerRow& row : RAZarLogic::timers()) {
    // The timers are matched to their members by the names in the table. The four that get a
    // handler below are used without a null test, so their names must stay in the table.
    auto* t = new webemu::ClockTimer(row.name, row.periodMs, this);
    const QByteArray name(row.name);
    if (name == "RAZarToKiltwickTimer1") mTimer1 = t;
    else if (name == "RAZarToKiltwickTimer2") mTimer2 = t;
    else if (name == "RAZarSaveTimer") mSaveTimer = t;
    else if (name == "SendProgTimer") mSendProgTimer = t;
    else if (name == "RAZarSendTimer") mSendTimer = t;
  }
  mTimer1->onTimeout = [this] { RAZarToKiltwickTimer1_Action(); };
  mTimer2->onTimeout = [this] { RAZarToKiltwickTimer2_Action(); };
  mSaveTimer->onTimeout = [this] { RAZarSaveTimer_Action(); };
  mSendTimer->onTimeout = [this] { RAZarSendTimer_Action(); };
  // The paced send runs on the terminal's send queue (sendProgram); the timer stays idle.

  // The wiring.
  connect(mBridge, &webemu::PageBridge::completed, this, [this](const QString& a) { hv_DocumentComplete(a); });
  connect(mNewBB, &QToolButton::clicked, this, [this] { NewBB_Action(); });
  connect(mOVWtoKiltwickBB, &QToolButton::clicked, this, [this] { OVWtoKiltwickBB_Action(); });
  connect(mLoadBB, &QToolButton::clicked, this, [this] { LoadBB_Action(); });
  connect(mExeJSBB, &QToolButton::clicked, this, [this] { ExeJSBB_Action(); });
  connect(mSaveBB, &QToolButton::clicked, this, [this] { SaveBB_Action(); });
  connect(mOpenBB, &QToolButton::clicked, this, [this] { OpenBB_Action(); });
  connect(mChrBB, &QToolButton::clicked, this, [this] { ChrBB_Action(); });
  connect(mSendBB, &QToolButton::clicked, this, [this] { SendBB_Action(); });
  connect(mImportBB, &QToolButton::clicked, this, [this] { ImportBB_Action(); });

  // The layout takes the menu bar's height out of the window, so it is added here to leave the
  // content its full kHeight.
  resize(RAZarLogic::kWidth, RAZarLogic::kHeight + mMenuBar->sizeHint().height());
}

// Returning false after the refresh has started lets the label handle the press as usual; true
// would swallow the event.
bool RAZarWin::eventFilter(QObject* watched, QEvent* event) {
  if (watched == mRefreshCV && event->type() == QEvent::MouseButtonPress) {
    RefreshCV_MouseDown();
    return false;
  }
  return QWidget::eventFilter(watched, event);
}

void RAZarWin::AddMenuHandlers() {
  using kw::menu::bindHandler;
  bindHandler(this, QStringLiteral("FileNew"), [this] { return _FileNew_Action(); });
  bindHandler(this, QStringLiteral("FileOpen"), [this] { return _FileOpen_Action(); });
  bindHandler(this, QStringLiteral("FileSave"), [this] { return _FileSave_Action(); });
  bindHandler(this, QStringLiteral("FileSaveAs"), [this] { return _FileSaveAs_Action(); });
  // The second lambda is the item's condition: both the mark for the next file and the viewer's
  // DoData must be installed.
  bindHandler(this, QStringLiteral("FileViewer"), [this] { return _FileViewer_Action(); },
              [] { return bool(webemu::gMarkNextFileForWeb) && bool(kw::gViewerPorts.DoData); });
  // The page's own editing: the engine does what the item says in the focused page.
  QWidget* view = hv();
  if (!view) return;
  webemu::PageBridge* bridge = mBridge;
  for (const char* name : {"EditClear", "EditCopy", "EditCut", "EditPaste", "EditSelectAll"}) {
    const QString item = QString::fromLatin1(name);
    bindHandler(view, item, [bridge, item] { return bridge->editAction(item); });
  }
}

// Call this once for a window: AcquirePU_Open appends its numbers each time it runs, while
// RAzarBB_Open leaves a filled menu alone.
void RAZarWin::Event_Open() {
  RAzarBB_Open();
  AcquirePU_Open();
  SendProgST_Open();
}

// Only the first of several dropped files is opened, and it replaces the program in this window.
void RAZarWin::Event_DropObject(const QStringList& paths) {
  if (!paths.isEmpty()) DoOpenRAZar(paths.first());
}

// Runs from closeEvent and again from the destructor; mClosed lets the work happen once. The flag
// also makes DoImport and SetBoardData ignore data that arrives late from the palette or the
// board.
void RAZarWin::Event_Close() {
  if (mClosed) return;
  mClosed = true;
  for (webemu::ClockTimer* t : {mTimer1, mTimer2, mSaveTimer, mSendTimer, mSendProgTimer})
    if (t) t->stop();
  // The waiting reads are dropped without calling ready or fail, so no save, send or transfer goes
  // on in a window that is closing.
  mWaiters.clear();
  // The editor outlives this window, so it is told that its link has ended. This is skipped when
  // the link was already given up or the editor no longer exists.
  if (mEdWinBool)
    if (kw::ListingEditor* editor = editorOf(mEdWin)) editor->setWebLinkLive(false);
  if (mChrWinOpen && mChrWin) mChrWin->close();
}

void RAZarWin::closeEvent(QCloseEvent* event) {
  Event_Close();
  event->accept();
}

void RAZarWin::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void RAZarWin::dropEvent(QDropEvent* event) {
  QStringList paths;
  // Addresses that are not local files are left out. A drop that holds nothing else gives an empty
  // list, and Event_DropObject then does nothing.
  for (const QUrl& url : event->mimeData()->urls())
    if (url.isLocalFile()) paths << url.toLocalFile();
  event->acceptProposedAction();
  Event_DropObject(paths);
}

bool RAZarWin::_FileNew_Action() {
  DoNewRAZar();
  return true;
}

// Opens the file in a new window and leaves this one as it is, whereas OpenBB_Action loads into
// its own window.
bool RAZarWin::_FileOpen_Action() {
  kw::OpenDialogSpec spec;
  spec.filter = FileTypes1::dialogFilter(RAZarLogic::openTypes());
  const auto chosen = kw::platform().openFile(spec);
  if (!chosen || chosen->isEmpty()) return true;
  auto* window = new RAZarWin;
  // The base must be copied before the open, because DoOpenRAZar builds the program link from the
  // window's own mRAZarURL.
  window->mRAZarURL = mRAZarURL;
  if (!window->DoOpenRAZar(*chosen)) {
    // The window was never shown, so no close will delete it; it has to be deleted here.
    // DoOpenRAZar has already told the user why.
    delete window;
    return true;
  }
  window->showWindow();
  return true;
}

bool RAZarWin::_FileSave_Action() {
  startSave(false);
  return true;
}

bool RAZarWin::_FileSaveAs_Action() {
  startSave(true);
  return true;
}

bool RAZarWin::_FileViewer_Action() {
  // The mark goes first, since it applies to the next file opened and DoData runs after it.
  if (webemu::gMarkNextFileForWeb) webemu::gMarkNextFileForWeb();
  if (kw::gViewerPorts.DoData) kw::gViewerPorts.DoData();
  return true;
}

// ---- Page exchange -----------------------------------------------------------------------------

void RAZarWin::hv_DocumentComplete(const QString& address) {
  // This runs for each load the bridge reports as completed, whether it came from a button, a
  // reload or the page itself. It is the place where the address field and mRAZarPrg catch up with
  // what the page shows.
  if (mRAZarPrg != address) mRAZarPrg = address;
  // Setting the text would move the cursor and drop the selection, so a field that already holds
  // this address is left alone.
  if (mUrlEF->text() != address) mUrlEF->setText(address);
  // The opened file is taken over before the waiters run, so a save among them already sees the
  // mFile and mFileKind that belong to the program now shown. If another address completes, the
  // open stays pending.
  if (mPendingOpen && RAZarLogic::sameAddress(address, mPendingOpen->link)) takeOpenedFile();
  if (mReloadPending) {
    // The flag is cleared and the list emptied before a waiter is called. A waiter that starts
    // another reload then waits in a fresh list, and the loop below does not run over a vector
    // that is growing.
    mReloadPending = false;
    // Waiters that asked before the page came: they read now.
    std::vector<Waiter> waiting;
    waiting.swap(mWaiters);
    for (Waiter& w : waiting) w.ready();
  }
}

void RAZarWin::RAZarExport(std::function<void()> then) {
  // The program is read from the page's address, so saves, sends and transfers run this script
  // first and chain RAZarReload in then. An empty then is allowed.
  mBridge->runScriptThen(RAZarLogic::kExportScript, [then = std::move(then)] {
    if (then) then();
  });
}

void RAZarWin::RAZarReload(std::function<void()> then) {
  // The flag is set before the script runs. A page that completes before the script's callback
  // clears it again, and a later whenReloaded then reads at once instead of waiting for a load
  // that has already been.
  mReloadPending = true;
  mReloadAt = webemu::nowMs();
  // Each reload has its own number, so the timeout of an older one can tell that it is out of
  // date. With reload 1 at 0 ms and reload 2 at 3000 ms, the check at 5000 ms finds serial 2 and
  // leaves the waiters to the check at 8000 ms.
  const quint64 serial = ++mReloadSerial;
  QPointer<RAZarWin> self(this);
  mBridge->runScriptThen(RAZarLogic::kReloadScript, [self, then = std::move(then)] {
    if (!self) return;
    self->mUrlEF->repaint();
    if (then) then();
  });
  // No page within the wait: every read waiting for it gives up.
  webemu::callAfter(this, kReloadWaitMs, [this, serial] {
    if (serial != mReloadSerial || !mReloadPending) return;
    std::vector<Waiter> waiting;
    waiting.swap(mWaiters);
    // A plain refresh has nobody waiting for its page, so it ends without a message.
    if (waiting.empty()) return;
    kw::platform().message(reloadTimeoutMessage(), kw::MsgIcon::Caution);
    for (Waiter& w : waiting)
      if (w.fail) w.fail();
  });
}

// With no reload under way ready runs at once, inside this call; otherwise both functions are
// queued. hv_DocumentComplete then calls ready, or the timeout in RAZarReload calls fail, but
// never both, since each empties the list first. After Event_Close neither is called.
void RAZarWin::whenReloaded(std::function<void()> ready, std::function<void()> fail) {
  if (!mReloadPending) {
    ready();
    return;
  }
  mWaiters.push_back({std::move(ready), std::move(fail)});
}

void RAZarWin::ExeJSBB_Action() {
  mBridge->runScript(mExeJSEF->text());
  mUrlEF->repaint();
}

void RAZarWin::RefreshCV_MouseDown() {
  QPointer<RAZarWin> self(this);
  RAZarExport([self] {
    if (self) self->RAZarReload();
  });
}

void RAZarWin::RAzarBB_Open() {
  QMenu* menu = mRAzarBB->menu();
  // A menu that already has its rows is kept, so a second call does not double them.
  if (!menu->isEmpty()) return;
  for (const QString& base : {base0(), base1()}) {
    QAction* row = menu->addAction(base);
    connect(row, &QAction::triggered, this, [this, base] { RAzarBB_MenuSelected(base); });
  }
}

void RAZarWin::RAzarBB_MenuSelected(const QString& base) {
  QPointer<RAZarWin> self(this);
  RAZarExport([self, base] {
    if (!self) return;
    self->RAZarReload([self, base] {
      if (!self) return;
      // The address is read once the reloaded page is there: a load started while the reload
      // still runs would be overtaken by it.
      self->whenReloaded(
          [self, base] {
            if (!self) return;
            // The address field already holds the reloaded page's address, because
            // hv_DocumentComplete writes it before it runs the waiters. The new base is stored
            // only here, so when the reload times out the window keeps its old one.
            const QString address = RAZarLogic::switchedAddress(base, self->mUrlEF->text(), base0(), base1());
            self->mRAZarURL = base;
            self->loadAddress(address);
            self->loadAddress(address);
          },
          {});
    });
  });
}

// Starts the transfer to the editor, which runs in steps: export, first timer, reload, second
// timer, the wait for the page, and then RAZarToKiltwick. Each step starts the next from its
// callback, so none of them blocks the window.
void RAZarWin::OVWtoKiltwickBB_Action() {
  QPointer<RAZarWin> self(this);
  RAZarExport([self] {
    if (self) self->mTimer1->start();
  });
}

void RAZarWin::RAZarToKiltwickTimer1_Action() {
  QPointer<RAZarWin> self(this);
  RAZarReload([self] {
    if (self) self->mTimer2->start();
  });
}

void RAZarWin::RAZarToKiltwickTimer2_Action() {
  // No fail function is needed: the transfer has changed nothing yet, and RAZarReload has already
  // shown the message.
  whenReloaded([this] { RAZarToKiltwick(); }, {});
}

void RAZarWin::RAZarToKiltwick() {
  QString refusal;
  // The program is decoded from the address in the field. Without a result, refusal holds the text
  // to show, and no editor is opened or changed.
  const std::optional<QByteArray> bytes =
      RAZarLogic::pageProgram(mUrlEF->text(), RAZarLogic::Taking::Transfer, &refusal);
  if (!bytes) {
    kw::platform().message(refusal, kw::MsgIcon::Caution);
    return;
  }
  const QString program = RAZarLogic::programText(*bytes);
  // An editor the user has closed is no link.
  kw::ListingEditor* editor = mEdWinBool ? editorOf(mEdWin) : nullptr;
  if (!editor) {
    // The old link is dropped before a new editor is asked for. If there is no dispatcher, or what
    // it makes is not a ListingEditor, the link stays off and the transfer ends below. Otherwise
    // the new editor stays linked and the next transfer goes into it too.
    mEdWinBool = false;
    kw::FileDispatchPort* files = kw::fileDispatchPort();
    QWidget* made = files ? files->DoFileNew(1) : nullptr;
    mEdWin = made;
    editor = editorOf(mEdWin);
    mEdWinBool = editor != nullptr;
  }
  if (!editor) return;
  // The text goes in before the colouring, since the range from 0 to program.size() refers to the
  // pasted program.
  editor->PasteProgram(program);
  editor->ChangeSyntaxColor(false, 0, program.size());
  editor->showEditor();
}

void RAZarWin::ChrBB_Action() {
  auto* palette = new ChrWin;
  // Kept so that Event_Close can close the palette with the window. The QPointer turns null by
  // itself if the user has closed and destroyed the palette before.
  mChrWin = palette;
  mChrWinOpen = true;
  palette->ChrWinShow(static_cast<kw::RAZarWinPort*>(this));
}

void RAZarWin::DoImport(const QByteArray& bytes) {
  if (mClosed) return;
  // The bytes may need several scripts; they are handed to the page in the order importScripts
  // gives them.
  for (const QString& script : RAZarLogic::importScripts(bytes)) mBridge->runScript(script);
  mUrlEF->repaint();
}

// ---- Shell and editor -------------------------------------------------------------------------

void RAZarWin::loadAddress(const QString& address) {
  // Neither the address field nor mRAZarPrg changes here. Both follow when hv_DocumentComplete
  // reports the page.
  mBridge->load(address);
  mBridge->redraw();
}

void RAZarWin::showWindow() { WinModule::BringToFront(this); }

// Passing null ends the link: mEdWinBool becomes false and the next transfer asks for a new
// editor.
void RAZarWin::linkEditor(QWidget* editor) {
  mEdWin = editor;
  mEdWinBool = editor != nullptr;
}

// ---- Files -------------------------------------------------------------------------------------

void RAZarWin::NewBB_Action() { loadAddress(mRAZarURL + u'/'); }

void RAZarWin::LoadBB_Action() {
  // The text is read once, so both loads use the same address even if a completed page rewrites
  // the field in between.
  const QString address = mUrlEF->text();
  loadAddress(address);
  loadAddress(address);
}

void RAZarWin::OpenBB_Action() {
  kw::OpenDialogSpec spec;
  spec.filter = FileTypes1::dialogFilter(RAZarLogic::openTypes());
  const auto chosen = kw::platform().openFile(spec);
  if (chosen && !chosen->isEmpty()) DoOpenRAZar(*chosen);
}

void RAZarWin::SaveBB_Action() { startSave(false); }

void RAZarWin::DoNewRAZar() {
  // An empty listing gives the link of an empty program, in the kind that belongs to this window's
  // base. The new window takes over that base, so its later links are built for the same emulator.
  const QString link = OVFDModule::MakeRAZarData(QString(), RAZarLogic::kindOfBase(mRAZarURL),
                                                 FileTypes1::OVWEBTXTTYPE().Name);
  auto* window = new RAZarWin;
  window->mRAZarPrg = link;
  window->mRAZarURL = mRAZarURL;
  window->loadAddress(link);
  window->showWindow();
}

// True means that the load was started, not that the page shows the program yet. Each refusal
// comes before mPendingOpen is set, so a refused file leaves the window's file, its base and the
// page as they were.
bool RAZarWin::DoOpenRAZar(const QString& path) {
  if (path.isEmpty()) return false;
  const QFileInfo info(path);
  // What the file holds decides its form, whatever its name: a Save writes that form back.
  const RAZarLogic::OpenedFile file = RAZarLogic::readFile(info.absoluteFilePath(), base0(), base1());
  if (!file.status.ok()) {
    kw::platform().message(OVFDModule::refusedMessage(path, file.status), kw::MsgIcon::Caution);
    return false;
  }
  if (!file.refusal.isEmpty()) {
    kw::platform().message(file.refusal, kw::MsgIcon::Caution);
    return false;
  }
  const RAZarLogic::OpenedLink opened = RAZarLogic::openedLink(file.kind, file.content, mRAZarURL, base0(), base1());
  // The whole program travels inside the link, so one that is too long for the page is refused
  // before anything is loaded.
  if (!RAZarLogic::pageCanCarry(opened.link)) {
    kw::platform().message(RAZarLogic::tooLongMessage(info.fileName()), kw::MsgIcon::Caution);
    return false;
  }
  // The open goes on after this message. It is a caution when something in the file was left out,
  // otherwise a note.
  if (const QString said = RAZarLogic::openedMessage(info.fileName(), file); !said.isEmpty())
    kw::platform().message(said, file.leftOut.isEmpty() ? kw::MsgIcon::Note : kw::MsgIcon::Caution);
  // The file becomes the window's only once the page shows its program: until then a save
  // would write whatever the page still holds over it.
  mPendingOpen = PendingOpen{info.absoluteFilePath(), file.kind, opened.link, opened.base, file.origin};
  loadAddress(opened.link);
  loadAddress(opened.link);
  return true;
}

void RAZarWin::takeOpenedFile() {
  // Copied out first, since the reset on the next line destroys the stored value.
  const PendingOpen opened = *mPendingOpen;
  mPendingOpen.reset();
  // Without a base of its own the opened file leaves the window's base unchanged.
  if (opened.base) mRAZarURL = *opened.base;
  mFile = opened.path;
  mFileKind = opened.kind;
  mOrigin = opened.origin;
  setWindowTitle(QFileInfo(opened.path).fileName());
}

// A save first brings the page's address up to date: export, reload, the save timer, the wait for
// the page, and then DoSaveRAZar. The file dialog therefore comes only after the page has
// answered.
void RAZarWin::startSave(bool saveAs) {
  QPointer<RAZarWin> self(this);
  RAZarExport([self, saveAs] {
    if (!self) return;
    self->RAZarReload([self, saveAs] {
      if (!self) return;
      // The choice is kept in a member because the timer's handler takes no argument. It is only
      // ever switched on here, so a plain Save pressed during a Save As does not cancel it;
      // DoSaveRAZar or the timeout switches it off.
      if (saveAs) self->mSaveAs = true;
      self->mSaveTimer->start();
    });
  });
}

void RAZarWin::RAZarSaveTimer_Action() {
  // When the page does not come, the flag is cleared so that the next plain Save does not ask for
  // a name.
  whenReloaded([this] { DoSaveRAZar(mSaveAs); }, [this] { mSaveAs = false; });
}

void RAZarWin::DoSaveRAZar(bool saveAs) {
  mUrlEF->repaint();
  // The page's program as the save was asked for, refused before any file is asked for when the
  // page shows no emulator link.
  const QString address = mUrlEF->text();
  QString refusal;
  if (!RAZarLogic::pageProgram(address, RAZarLogic::Taking::Save, &refusal)) {
    mSaveAs = false;
    kw::platform().message(refusal, kw::MsgIcon::Caution);
    return;
  }
  QString path = mFile;
  FileKind kind = mFileKind;
  // The window's file is written again only while it holds the form the save writes: a file
  // changed since into another form is asked about, as the editor asks.
  if (mFile.isEmpty() || saveAs || !RAZarLogic::savesInPlace(kind, mFile)) {
    kw::SaveDialogSpec spec;
    spec.suggestedName = QStringLiteral("Untitles");
    spec.filter = FileTypes1::dialogFilter(RAZarLogic::saveTypes());
    const auto chosen = kw::platform().saveFileChoice(spec);
    // Cleared before the cancel check, so that a cancelled Save As does not turn the next Save
    // into another one.
    mSaveAs = false;
    if (!chosen || chosen->path.isEmpty()) return;
    path = chosen->path;
    // The form comes from the filter chosen in the dialog together with the file name, not from
    // the window's earlier mFileKind.
    kind = RAZarLogic::kindOfSave(chosen->filter, QFileInfo(path).fileName());
  }
  mSaveAs = false;
  // Without a known form nothing is written, and the window keeps the file it had.
  if (kind == FileKind::None) return;
  // BASIC text saved over the Unicode text it was read from is written back as that kind of text
  // by the editor's own writer; what the board lacks of it goes only after the editor's question,
  // which offers another file instead.
  if (kind == FileKind::Basic && mOrigin.unicode && QFileInfo(path) == QFileInfo(mOrigin.path)) {
    // The result is used without a test because the same address, which is a local copy, passed
    // this same check at the start of the method.
    const QString text = RAZarLogic::programText(*RAZarLogic::pageProgram(address, RAZarLogic::Taking::Save));
    switch (OVFDModule::askOverOrigin(mOrigin, text, mOrigin.saveKind(), path)) {
      // Starts over with saveAs set, which forces the dialog. If the user picks the original file
      // again, the question comes again.
      case OVFDModule::OverOrigin::SaveElsewhere: DoSaveRAZar(true); return;
      case OVFDModule::OverOrigin::Write: break;
      case OVFDModule::OverOrigin::Cancel: return;
    }
    if (!OVFDModule::SaveOVFD(path, text, FileTypes1::TXTBASIC().Name, mOrigin.saveKind(), true, 1, false, 0, &mOrigin))
      return;
    tookSavedFile(path, kind);
    return;
  }
  const QByteArray bytes = RAZarLogic::fileContent(kind, address, &refusal, path);
  // Failure is told by refusal, not by empty bytes.
  if (!refusal.isEmpty()) {
    kw::platform().message(refusal, kw::MsgIcon::Caution);
    return;
  }
  // The window shows slot 0 of a stack file: the image goes there and the other slots stay.
  if (kind == FileKind::Memory) {
    if (!OVFDModule::WriteMemImage(path, bytes, 0)) return;
  } else {
    QString error;
    if (!kw::saveWholeFile(path, bytes, &error)) {
      kw::platform().message(OVFDModule::writeFailedMessage(error), kw::MsgIcon::Caution);
      return;
    }
  }
  // Reached only after a successful write, so a failed save does not change the window's file,
  // kind or title.
  tookSavedFile(path, kind);
}

void RAZarWin::tookSavedFile(const QString& path, FileKind kind) {
  mFile = QFileInfo(path).absoluteFilePath();
  mFileKind = kind;
  // What the file holds now is what the next save over it keeps.
  mOrigin = kind == FileKind::Basic ? OVFDModule::LoadProgram(mFile, 0).origin : OVFDModule::TextOrigin();
  // DoSaveRAZar compares the target with this path, so it must name the file just written for the
  // next save over it to be recognised.
  if (mOrigin.unicode) mOrigin.path = mFile;
  setWindowTitle(QFileInfo(path).fileName());
}

// ---- Board transfers ---------------------------------------------------------------------------

void RAZarWin::AcquirePU_Open() {
  // Adds 128 numbers to the 0 to 14 that CreateControls put in, which makes 143 entries.
  for (int i = 100; i <= 227; ++i) mAcquirePU->addItem(QString::number(i));
}

void RAZarWin::SendProgST_Open() { mSendProgST->setText(QString()); }

void RAZarWin::SendBB_Action() {
  // The button stays off during the whole send so that a second one cannot start. Each way out
  // that leaves the window open has to go through endSend, which switches it on again: a missing
  // page, a refused program, no connection, the last chunk, or the end of the sequence.
  mSendBB->setEnabled(false);
  mSendProgBar->setRange(0, 0);
  mSendProgBar->setValue(0);
  mSendProgBar->show();
  mSendProgST->setText(QStringLiteral("0%"));
  mSendProgST->show();
  QPointer<RAZarWin> self(this);
  RAZarExport([self] {
    if (!self) return;
    self->RAZarReload([self] {
      if (self) self->mSendTimer->start();
    });
  });
}

void RAZarWin::endSend() {
  // May run twice for one send, after the last chunk and again when the sequence ends; the second
  // call finds everything already reset. With mData empty, SendProgTimer_Action has nothing more
  // to give.
  mData.clear();
  mSendBB->setEnabled(true);
  mSendProgBar->hide();
  mSendProgST->hide();
}

void RAZarWin::RAZarSendTimer_Action() {
  whenReloaded(
      [this] {
        // The program is read and decoded before anything goes out: a page without a program
        // must not leave the board wiped by the NEW of the preamble.
        QString refusal;
        const std::optional<QByteArray> program =
            RAZarLogic::pageProgram(mUrlEF->text(), RAZarLogic::Taking::Send, &refusal);
        if (!program) {
          kw::platform().message(refusal, kw::MsgIcon::Caution);
          endSend();
          return;
        }
        const auto data = RAZarLogic::sendBuffer(*program, &refusal);
        if (!data) {
          kw::platform().message(
              refusal.isEmpty() ? QStringLiteral("The emulator page holds no program. Nothing was sent.") : refusal,
              kw::MsgIcon::Caution);
          endSend();
          return;
        }
        kw::TermSendPort* term = kw::termSendPort();
        // Without a connection the terminal is opened and given one second to connect. sendProgram
        // then checks again and reports a failure. A missing port skips this block and is reported
        // there as well.
        if (term && !term->mConnected()) {
          term->TermWin();
          term->DoConnect(QString());
          // The lambda needs its own copy, because data is gone by the time the second has passed.
          const QByteArray bytes = *data;
          webemu::callAfter(this, 1000, [this, bytes] { sendProgram(bytes); });
          return;
        }
        sendProgram(*data);
      },
      [this] { endSend(); });
}

void RAZarWin::sendProgram(const QByteArray& data) {
  kw::TermSendPort* term = kw::termSendPort();
  if (!term || !(term->mConnected() || term->mAppTerm())) {
    kw::platform().beep();
    kw::platform().message(Localize::kNotConnectedP());
    endSend();
    return;
  }
  mData = data;
  // The bar counts bytes: with a program of 1200 bytes and 300 sent it stands at 300 of 1200.
  mSendProgBar->setRange(0, int(mData.size()));
  mSendProgBar->setValue(0);
  // The whole program is one sequence of the terminal's send queue: whatever else goes to the
  // board (a pad, a key's command, another send) waits for it instead of cutting into a line.
  // The window is done sending when the sequence is gone, run to its end or dropped with the
  // queue (the port closed).
  QPointer<RAZarWin> self(this);
  // The number ties the callbacks to their own send. endSend frees the button at the last chunk,
  // before the sequence has ended, so a new send may begin in between. If run 1 ends when mSendRun
  // is already 2, current() is false and its OnEnd leaves the controls of run 2 alone.
  const quint64 run = ++mSendRun;
  const auto current = [self, run] { return self && self->mSendRun == run; };
  // Break and NEW go out before the first chunk, so the program does not mix with lines the board
  // still holds. Feed then asks SendProgTimer_Action for one chunk at a time, at the pace chosen
  // in mSSpeedPU, until it gets nullopt.
  kw::sequenceRunner().enqueue(std::move(kw::SendSequence(term)
                                             .Break()
                                             .Send(QByteArrayLiteral("NEW") + AppModule::gLF.toLatin1())
                                             .Pause(20)
                                             .Feed(int(mSSpeedPU->currentText().toDouble()),
                                                   [self, current]() -> std::optional<QByteArray> {
                                                     if (!current()) return std::nullopt;
                                                     return self->SendProgTimer_Action();
                                                   })
                                             .OnEnd([self, current] {
                                               if (current()) self->endSend();
                                             })));
}

std::optional<QByteArray> RAZarWin::SendProgTimer_Action() {
  if (mData.isEmpty()) return std::nullopt;
  // takeChunk removes what it returns from mData, so mData holds just the bytes still to go and is
  // empty after the last chunk.
  const QByteArray chunk = RAZarLogic::takeChunk(mData, RbtModule::gSSize);
  mSendProgBar->setValue(mSendProgBar->value() + int(chunk.size()));
  mSendProgST->setText(QString::number(RAZarLogic::percentSent(mSendProgBar->value(), mSendProgBar->maximum())) +
                       u'%');
  kw::TermSendPort* term = kw::termSendPort();
  // Returning nullopt ends the feed when the terminal is gone or does not take the chunk. The
  // sequence's OnEnd then calls endSend, which drops the rest of the program.
  if (!term || !term->DoSendHexAsc(chunk, RAZarLogic::echoText(chunk, AppModule::gRTR), true)) return std::nullopt;
  if (mData.isEmpty()) endSend();  // the last chunk is out: Send is free again at once
  // The last chunk is returned like the others, because it was sent. The feed ends on the next
  // call, which finds mData empty.
  return chunk;
}

void RAZarWin::ImportBB_Action() {
  kw::TermSendPort* term = kw::termSendPort();
  if (!term) {
    kw::platform().beep();
    kw::platform().message(Localize::kNotConnectedP());
    return;
  }
  // Used both at once and one second after a connection was started. It therefore looks the port
  // up again and checks the connection itself, instead of relying on what was true when the button
  // was pressed.
  auto ask = [this] {
    kw::TermSendPort* t = kw::termSendPort();
    if (!t || !(t->mConnected() || t->mAppTerm())) {
      kw::platform().beep();
      kw::platform().message(Localize::kNotConnectedP());
      return;
    }
    const QString number = mAcquirePU->currentText();
    if (!Questions::confirmImport(number)) return;
    // The terminal is told which window asks before the request goes out, so that the window is
    // already known when the listing arrives.
    t->setRAZarWinBool(true);
    t->setRAZarWin(this);
    t->DoAcquireList(number);
  };
  if (!term->mConnected()) {
    term->TermWin();
    term->DoConnect(QString());
    webemu::callAfter(this, 1000, ask);
    return;
  }
  ask();
}

// Turns a listing from the board into a program link for this window's kind of emulator and loads
// it into the page. A window closed while the board was still answering ignores it.
void RAZarWin::SetBoardData(const QString& listing) {
  if (mClosed) return;
  const QString link = OVFDModule::MakeRAZarData(listing, RAZarLogic::kindOfBase(mRAZarURL),
                                                 FileTypes1::OVWEBTXTTYPE().Name);
  mRAZarPrg = link;
  mBridge->load(link);
  mBridge->load(link);
  mBridge->redraw();
  showWindow();
}
