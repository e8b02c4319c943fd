// The LPC and RISC-V firmware writer window.
#include "firmware/IspWin.h"

#include "firmware/FlashRun.h"
#include "firmware/IspLines.h"
#include "firmware/RunLog.h"
#include "platform/AppPlaces.h"
#include "platform/MenuPort.h"
#include "platform/PlatformServices.h"
#include "platform/ShellForm.h"
#include "platform/TermSendPort.h"
#include "platform/WinModule.h"
#include "platform/WindowPorts.h"
#include "prefs/Localize.h"
#include "prefs/PreferClass.h"

#include <QAbstractItemView>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTimer>

#include <utility>

using namespace firmware;

namespace {

// Keeps track of nested popup handlers: code that selects a row runs that row's handler at once.
struct Depth {
  // The counter is raised here and lowered in the destructor, so each early return of a handler
  // restores it.
  explicit Depth(int& d) : depth(d) { ++depth; }
  ~Depth() { --depth; }
  int& depth;
};

// Gives 0 when no row is selected; toInt also gives 0 for text that is not a number.
int rowValue(const QComboBox* c) {
  return c->currentIndex() < 0 ? 0 : c->currentText().toInt();
}

// A remembered folder that has since been deleted or renamed fails isDir, and the dialog then
// opens in the documents folder.
QString startFolder(const QString& preferred) {
  if (!preferred.isEmpty() && QFileInfo(preferred).isDir()) return preferred;
  return kw::places::current().documentsDir;
}

// Signals are blocked because clearing and refilling would otherwise run the change handler for
// rows nobody picked. Adding rows to an empty combo box selects the first one, hence the final -1,
// which leaves nothing chosen.
void setRows(QComboBox* c, const QStringList& rows) {
  const QSignalBlocker block(c);
  c->clear();
  c->addItems(rows);
  c->setCurrentIndex(-1);
}

}  // namespace

// sInstance is a QPointer, so it turns null once the closed window is deleted, and the next call
// builds a fresh window. A pointer kept from an earlier call must not be used after a close.
IspWin* IspWin::instance() {
  if (!sInstance) {
    sInstance = new IspWin;
    sInstance->setAttribute(Qt::WA_DeleteOnClose);
  }
  return sInstance;
}

IspWin::IspWin(QWidget* parent) : QMainWindow(parent) {
  WinModule::KeepOnScreen(this);
  setObjectName(QStringLiteral("IspWin"));
  setWindowTitle(QStringLiteral("Orvane Firm Writer"));
  setMenuBar(kw::menu::makeMenuBar(this));
  // Must exist before hookEvents, which connects to its signals.
  mIsp = new FlashRun(this);
  // The controls are filled before hookEvents connects them, so setting the initial rows runs no
  // handler.
  buildControls();
  hookEvents();
  const int bar = menuWidget() ? menuWidget()->sizeHint().height() : 0;
  setFixedSize(500, 500 + bar);
  PortPM_Open();
  OptionPM_Open();
  FirmFilePM_Open();
}

IspWin::~IspWin() = default;

void IspWin::buildControls() {
  auto* content = new QWidget(this);
  content->setObjectName(QStringLiteral("content"));
  content->setFixedSize(500, 500);
  setCentralWidget(content);
  // Gives a control its parent, object name and fixed geometry. Unless small is false, the font is
  // set to 11 pixels; the log passes false and keeps its default font.
  auto place = [content](QWidget* w, const char* name, QRect r, bool small = true) {
    w->setParent(content);
    w->setObjectName(QString::fromLatin1(name));
    w->setGeometry(r);
    if (small) {
      QFont f = w->font();
      f.setPixelSize(11);
      w->setFont(f);
    }
    return w;
  };
  auto label = [&](const char* name, const QString& text, QRect r, bool right) {
    auto* l = new QLabel(text);
    place(l, name, r);
    if (right) l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
  };
  auto combo = [&](const char* name, QRect r, const QStringList& rows, int initial, bool editable = false) {
    auto* c = new QComboBox;
    place(c, name, r);
    c->setEditable(editable);
    c->addItems(rows);
    // Set after addItems, which by itself would select row 0; -1 leaves the box without a choice.
    c->setCurrentIndex(initial);
    return c;
  };

  rEF = new QPlainTextEdit;
  place(rEF, "rEF", QRect(0, 221, 500, 279), false);
  rEF->setReadOnly(true);
  rEF->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  PortPM = combo("PortPM", QRect(90, 5, 296, 20), {}, -1);
  Label1 = label("Label1", QStringLiteral("Port: "), QRect(8, 5, 69, 20), true);
  Label2 = label("Label2", QStringLiteral("Firm: "), QRect(8, 82, 69, 20), true);
  SelectPB = new QPushButton(Localize::kSelect());
  place(SelectPB, "SelectPB", QRect(406, 81, 80, 20));
  StartPB = new QPushButton(Localize::kExecute());
  place(StartPB, "StartPB", QRect(376, 189, 110, 20));
  StopPB = new QPushButton(QStringLiteral("Stop"));
  place(StopPB, "StopPB", QRect(260, 189, 110, 20));
  // Stop is enabled by setRunning only while a run lasts.
  StopPB->setEnabled(false);
  FirmEF = new QPlainTextEdit;
  place(FirmEF, "FirmEF", QRect(90, 80, 310, 48));
  FirmEF->setReadOnly(true);
  FirmEF->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Label4 = label("Label4", QStringLiteral("Options: "), QRect(91, 29, 69, 20), false);
  BaudCB = combo("BaudCB", QRect(305, 49, 81, 20), ispBaudRows(), 0, true);
  OscCB = combo("OscCB", QRect(393, 49, 90, 20), ispOscRows(), 0, true);
  BaudLV = label("BaudLV", QStringLiteral("Baudrate: "), QRect(305, 29, 69, 20), false);
  OscLV = label("OscLV", QStringLiteral("Oscillator in KHz: "), QRect(392, 29, 104, 20), false);
  OptionPM[0] = combo("OptionPM(0)", QRect(274, 49, 22, 20), lpcOptionRows(), -1);
  OptionEF = new QLineEdit;
  place(OptionEF, "OptionEF", QRect(90, 49, 184, 22));
  ExecEF = new QPlainTextEdit;
  place(ExecEF, "ExecEF", QRect(5, 134, 481, 48));
  ExecEF->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  ChangeTimer = new QTimer(this);
  ChangeTimer->setObjectName(QStringLiteral("ChangeTimer"));
  ChangeTimer->setSingleShot(true);
  ChangeTimer->setInterval(200);
  CPUTypePM = combo("CPUTypePM", QRect(5, 51, 80, 20), ispCpuRows(), 0);
  OptionPM[1] = combo("OptionPM(1)", QRect(274, 28, 22, 20), riscFirmPresets(), -1);
  // Only row 0 is put in here; FirmFilePM_Open adds the others behind it.
  FirmFilePM = combo("FirmFilePM", QRect(5, 82, 80, 20), {QStringLiteral("Firm")}, 0);
  FirmFilePM->hide();
  QStringList counts;
  // Row i holds the count i + 1, which is why handlers select a count n with index n - 1.
  for (int n = 1; n <= kSlots; ++n) counts << QString::number(n);
  FileCntPM = combo("FileCntPM", QRect(34, 106, 50, 20), counts, 0);
  FileCntPM->hide();
  FileCntLv = label("FileCntLv", Localize::kFileCntRW(), QRect(-39, 106, 69, 20), true);
  FileCntLv->hide();
  // The pick lists are narrow buttons; their open lists show the whole rows.
  for (QComboBox* c : OptionPM) c->view()->setMinimumWidth(c->view()->sizeHintForColumn(0) + 24);
  for (QPushButton* b : {SelectPB, StartPB, StopPB}) b->setAutoDefault(false);
}

void IspWin::hookEvents() {
  // These inputs do not rebuild the line themselves; they restart one timer, so fast typing ends
  // in a single rebuild. ExecEF is left out on purpose of the wiring: its text is the result, and
  // a rebuild triggered by it would overwrite what is being typed there.
  connect(PortPM, &QComboBox::currentIndexChanged, this, &IspWin::armChangeTimer);
  connect(FirmEF, &QPlainTextEdit::textChanged, this, &IspWin::armChangeTimer);
  connect(BaudCB, &QComboBox::currentTextChanged, this, &IspWin::armChangeTimer);
  connect(OscCB, &QComboBox::currentTextChanged, this, &IspWin::armChangeTimer);
  connect(OptionEF, &QLineEdit::textChanged, this, &IspWin::armChangeTimer);
  connect(ChangeTimer, &QTimer::timeout, this, &IspWin::CreateExecte);
  for (int i = 0; i < 2; ++i) connect(OptionPM[i], &QComboBox::currentIndexChanged, this, [this, i] { OptionPM_Change(i); });
  connect(SelectPB, &QPushButton::clicked, this, &IspWin::SelectPB_Action);
  connect(FileCntPM, &QComboBox::currentIndexChanged, this, &IspWin::FileCntPM_Change);
  connect(StartPB, &QPushButton::clicked, this, &IspWin::StartPB_Action);
  connect(StopPB, &QPushButton::clicked, this, &IspWin::StopPB_Action);
  connect(FirmFilePM, &QComboBox::currentIndexChanged, this, &IspWin::FirmFilePM_Change);
  connect(CPUTypePM, &QComboBox::currentIndexChanged, this, &IspWin::CPUTypePM_Change);
  connect(mIsp, &FlashRun::output, this, &IspWin::Isp_DataAvailable);
  connect(mIsp, &FlashRun::finished, this, &IspWin::Isp_Completed);
}

// ---- Opening -----------------------------------------------------------------------------------

void IspWin::PortPM_Open() {
  // Without a terminal the port list stays empty, and applyExecuteRule then keeps Start disabled.
  if (kw::TermSendPort* port = kw::termSendPort()) {
    port->TermWin();  // the terminal comes on screen, its port list filled
    const QSignalBlocker block(PortPM);
    PortPM->addItems(port->portRows());
    PortPM->setCurrentIndex(port->portIndex());
  }
  // The list was filled with signals blocked, so the first build of the command line is asked for
  // here. The timer fires from the event loop, after the constructor has finished.
  armChangeTimer();
}

void IspWin::OptionPM_Open() {
  OptionPM[0]->show();
  OptionPM[1]->hide();
  // Both option popups share one place, and CPUTypePM_Change shows the one that fits the CPU type.
  OptionPM[1]->move(OptionPM[0]->pos());
}

void IspWin::FirmFilePM_Open() {
  const QSignalBlocker block(FirmFilePM);
  const QStringList rows = firmFileRows();
  // Starts at 1 because buildControls has already added row 0. Indexes in rows and in the popup
  // therefore agree, which the loop that disables the "-" rows depends on.
  for (int i = 1; i < rows.size(); ++i) FirmFilePM->addItem(rows[i]);
  // The two "-" rows part the lists and cannot be chosen.
  if (auto* model = qobject_cast<QStandardItemModel*>(FirmFilePM->model())) {
    for (int i = 0; i < rows.size(); ++i)
      if (rows[i] == QStringLiteral("-")) model->item(i)->setEnabled(false);
  }
}

// Calling start on a running timer begins its interval again, so the 200 ms count from the latest
// change.
void IspWin::armChangeTimer() { ChangeTimer->start(); }

// ---- Command lines -----------------------------------------------------------------------------

QString IspWin::toolPath() const {
  // An empty result covers missing preferences, an unset path and a path that no longer names a
  // file; callers treat them alike.
  if (!AppModule::gPref) return {};
  const QString path = CPUTypePM->currentIndex() == 1 ? AppModule::gPref->mStm32FlashFile : AppModule::gPref->mlpc21ispFile;
  return !path.isEmpty() && QFileInfo(path).isFile() ? QFileInfo(path).absoluteFilePath() : QString();
}

bool IspWin::toolReady() {
  if (!toolPath().isEmpty()) return true;
  kw::platform().beep();
  if (kw::gWindowPorts.PrefWinNeedSetting) kw::gWindowPorts.PrefWinNeedSetting(5);
  // The path is read again, because the user may have set it while the preferences were open. If
  // it is still unset at this point, the answer is false.
  return !toolPath().isEmpty();
}

// Without a flasher the line is built all the same, without its program: the user is asked for
// one when the line is run, not at every rebuild.
void IspWin::CreateExecte() {
  // While a run lasts the command field shows the command that runs; the rebuild waits.
  if (isRunning()) {
    // Remembered here and acted on by setRunning(false), so changes signalled during the run still
    // reach the command line afterwards.
    mRebuildAfterRun = true;
    return;
  }
  if (CPUTypePM->currentIndex() == 1) {
    CreateExecteRISC();
    return;
  }
  IspInputs in;
  in.tool = toolPath();
  in.options = OptionEF->text();
  in.file = ftyp;
  in.port = PortPM->currentText();
  in.baud = BaudCB->currentText();
  in.osc = OscCB->currentText();
  // Replaces the whole field, so a command edited by hand lasts only until the next change of an
  // input.
  ExecEF->setPlainText(lpcLine(in));
}

void IspWin::CreateExecteRISC() {
  IspInputs in;
  in.tool = toolPath();
  in.options = OptionEF->text();
  in.file = ftyp;
  in.port = PortPM->currentText();
  in.baud = BaudCB->currentText();
  // The file/slot row and the slot count go in here in place of the oscillator, which only the LPC
  // line uses.
  in.row = FirmFilePM->currentIndex();
  in.rowText = FirmFilePM->currentText();
  in.countIndex = FileCntPM->currentIndex();
  ExecEF->setPlainText(riscLine(in));
}

// ---- Options, files and slots ------------------------------------------------------------------

void IspWin::OptionPM_Change(int index) {
  QComboBox* popup = OptionPM[index];
  // Resetting the popup to -1 at the end emits the signal again; this return stops that second
  // call.
  if (popup->currentIndex() < 0) return;
  const QString option = optionOfRow(popup->currentText());
  // Popup 0 adds its option to the text already there, so several can be combined. Popup 1 holds
  // presets, and each replaces the whole text.
  const QString text = index == 0 ? OptionEF->text() + u' ' + option : option;
  OptionEF->setText(collapseBlankPairs(text));
  // With nothing selected, picking the same row again counts as a change and works a second time.
  popup->setCurrentIndex(-1);
}

void IspWin::showFile(const QString& path) {
  // ftyp is set before the field, whose textChanged arms the rebuild; the command line uses ftyp,
  // while the user sees the plain path.
  ftyp = path.isEmpty() ? QString() : kw::shellForm(path);
  FirmEF->setPlainText(path);
}

void IspWin::applyExecuteRule() {
  // Start needs both a shown file and at least one port in the list.
  StartPB->setEnabled(!FirmEF->toPlainText().isEmpty() && PortPM->count() > 0);
}

void IspWin::SelectFirm() {
  kw::OpenDialogSpec spec;
  spec.startFolder = startFolder(AppModule::gPref ? AppModule::gPref->mFirmFolder : QString());
  spec.title = QStringLiteral("Select Orvane BASIC firm Bin or Hex");
  spec.prompt = QStringLiteral("Orvane BASIC のファーム(BinまたはHex)ファイルを選択して下さい....");
  spec.filter = QStringLiteral("BinHex (*.BIN *.HEX *.bin *.hex)");
  // A cancelled dialog gives an empty string, so cancelling drops the earlier firmware choice as
  // well as the shown file.
  mFirm = kw::platform().openFile(spec).value_or(QString());
  showFile({});
  if (mFirm.isEmpty()) return;
  QString options = OptionEF->text();
  // Only the LPC flasher's options depend on the file name; an empty optional means the file is
  // refused. For RISC-V the options stay as the user left them.
  if (CPUTypePM->currentIndex() == 0) {
    const std::optional<QString> edited = lpcOptionsForFile(options, QFileInfo(mFirm).fileName());
    if (!edited) {
      // A file the flasher cannot take is not kept, so no later switch can name it.
      mFirm.clear();
      kw::platform().message(QStringLiteral("ファイル選択エラー"), kw::MsgIcon::Caution);
      return;
    }
    options = *edited;
  }
  OptionEF->setText(collapseBlankPairs(options));
  showFile(mFirm);
  applyExecuteRule();
}

void IspWin::SelectReadFile() {
  kw::SaveDialogSpec spec;
  spec.startFolder = startFolder(AppModule::gPref ? AppModule::gPref->mBinFileFolder : QString());
  spec.title = QStringLiteral("Set read bin file");
  spec.prompt = QStringLiteral("読み込んだファイルを保存先を選択して下さい....");
  QString number = FirmFilePM->currentText();
  // SelectPB_Action calls this only for a row containing "Read", so the index is valid. A row
  // "Read3" would leave "3" and suggest "file3.bin".
  number.remove(number.indexOf(QStringLiteral("Read")), 4);
  spec.suggestedName = QStringLiteral("file") + number + QStringLiteral(".bin");
  spec.filter = QStringLiteral("Bin file (*.bin *.BIN)");
  mFile = kw::platform().saveFile(spec).value_or(QString());
  showFile({});
  if (mFile.isEmpty()) return;
  // Set only after a name was chosen. After a cancel mFile is empty, and FirmFilePM_Change checks
  // that before it looks at this flag.
  mFileIsRead = true;
  showFile(mFile);
  applyExecuteRule();
}

void IspWin::SelectWriteFile() {
  kw::OpenDialogSpec spec;
  spec.startFolder = startFolder(AppModule::gPref ? AppModule::gPref->mBinFileFolder : QString());
  spec.title = QStringLiteral("Select write file");
  spec.prompt = QStringLiteral("Orvaneに書き込むbinファイルをファイルを選択して下さい....");
  spec.filter = QStringLiteral("Bin file (*.bin *.BIN)");
  mFile = kw::platform().openFile(spec).value_or(QString());
  showFile({});
  if (mFile.isEmpty()) return;
  // An empty file writes nothing, and one larger than every slot would run past the last one.
  if (!slotsForSize(QFileInfo(mFile).size())) {
    mFile.clear();
    kw::platform().message(QStringLiteral("ファイル選択エラー"), kw::MsgIcon::Caution);
    return;
  }
  mFileIsRead = false;
  showFile(mFile);
  applyExecuteRule();
}

void IspWin::SelectPB_Action() {
  const QString row = FirmFilePM->currentText();
  if (FirmFilePM->currentIndex() == 0) {
    SelectFirm();
  } else if (row.contains(QStringLiteral("Read"))) {
    SelectReadFile();
  } else if (row.contains(QStringLiteral("Write"))) {
    SelectWriteFile();
    // Empty after a cancel or a refused size; the slot count then keeps its old value.
    if (mFile.isEmpty()) return;
    mBinCnt = slotsForSize(QFileInfo(mFile).size()).value_or(1);
    // A file of 3 slots selects index 2. If that changes the index, FileCntPM_Change runs and may
    // move the start slot back so that the file fits.
    FileCntPM->setCurrentIndex(int(mBinCnt) - 1);
  }
}

void IspWin::FileCntPM_Change() {
  // Inside the file/slot row's handler, that handler keeps the range itself.
  if (mHandlerDepth == 0) {
    // Moving the start row runs FirmFilePM_Change, which may set the count again; the raised depth
    // stops that from coming back into this adjustment.
    const Depth depth(mHandlerDepth);
    const int start = slotNumber(FirmFilePM->currentText());
    const int count = rowValue(FileCntPM);
    if (!FileCntPM->isHidden() && FileCntPM->isEnabled() && start + count > kSlots) {
      // An enabled count means a Read row. The code takes slot s to be at row s + 2, so the last
      // start that fits, slot kSlots - count, is row kSlots - count + 2. With count 4 and start
      // kSlots - 2 the sum is kSlots + 2, so the start moves back to slot kSlots - 4.
      FirmFilePM->setCurrentIndex(kSlots - count + 2);
    } else if (!FileCntPM->isEnabled() && start + count > kSlots) {
      // A disabled count means a Write row, and those are reckoned with an offset of 18 instead of
      // 2.
      FirmFilePM->setCurrentIndex(kSlots - count + 18);
    }
  }
  armChangeTimer();
}

void IspWin::FirmFilePM_Change() {
  const Depth depth(mHandlerDepth);
  // The popup is hidden for LPC, where slots and presets have no meaning. CPUTypePM_Change relies
  // on this exit when it resets the row to 0 after hiding the popup.
  if (FirmFilePM->isHidden()) {
    armChangeTimer();
    return;
  }
  const int u = FirmFilePM->currentIndex();
  if (u == 0) {
    OptionEF->setText(QString::fromLatin1(kFirmOptions));
    showFile(mFirm);
    setRows(OptionPM[1], riscFirmPresets());
    FileCntPM->hide();
    FileCntLv->hide();
  } else if (u > 0) {
    const QString row = FirmFilePM->currentText();
    const bool read = row.contains(QStringLiteral("Read"));
    OptionEF->clear();
    // A slot file shows only on rows of the kind it was chosen for: a read target is never
    // written to the board, a file to write never overwritten by a read.
    showFile(!mFile.isEmpty() && mFileIsRead == read ? mFile : QString());
    setRows(OptionPM[1], riscSlotPresets());
    FileCntPM->show();
    FileCntLv->show();
    const int n = slotNumber(row);
    if (read) {
      FileCntPM->setEnabled(true);
      // For a read the start slot wins and the count shrinks. With n = kSlots - 3, index 2 is
      // chosen, which is a count of 3 and ends exactly at the last slot.
      if (n + rowValue(FileCntPM) > kSlots) FileCntPM->setCurrentIndex(kSlots - 1 - n);
    } else {
      FileCntPM->setEnabled(false);
      // A Read row may have left another count in the box, so the count of the chosen write file
      // is put back.
      FileCntPM->setCurrentIndex(int(mBinCnt) - 1);
      const int c = rowValue(FileCntPM);
      // For a write the file fixes the count, so the start moves instead. With c = 3 row 30 is
      // chosen, and that selection runs this handler again for the new row.
      if (n + c > kSlots) FirmFilePM->setCurrentIndex(33 - c);
    }
  }
  armChangeTimer();
}

void IspWin::CPUTypePM_Change() {
  // Keeps FileCntPM_Change from moving the slot row while the whole set of controls is being
  // switched.
  const Depth depth(mHandlerDepth);
  const int a = CPUTypePM->currentIndex();
  OptionEF->clear();
  OptionPM[0]->setVisible(a == 0);
  OptionPM[1]->setVisible(a == 1);
  if (a != 0) {
    OptionEF->setText(QString::fromLatin1(kFirmOptions));
    BaudCB->setCurrentText(QStringLiteral("57600"));
    FirmFilePM->show();
    // Selecting row 0 when it is already current emits no signal, so the handler is called
    // directly; from another row the next line triggers it. The popup is shown first, because a
    // hidden one makes the handler leave early.
    if (FirmFilePM->currentIndex() == 0) FirmFilePM_Change();
    FirmFilePM->setCurrentIndex(0);
    showFile({});
    CPUTypePM->setToolTip(QStringLiteral("stm32flash..."));
  } else {
    BaudCB->setCurrentText(QStringLiteral("57600"));
    FirmFilePM->hide();
    // The slot count belongs to the RISC-V rows.
    FileCntPM->hide();
    FileCntLv->hide();
    showFile({});
    // Comes after hide, so the handler only arms the timer and does not put the RISC-V options
    // into the cleared field.
    FirmFilePM->setCurrentIndex(0);
    SelectPB->show();
    CPUTypePM->setToolTip(QStringLiteral("lpc21isp..."));
  }
  // The firmware file survives a change of CPU type, while a slot file is no longer shown.
  if (!mFirm.isEmpty()) showFile(mFirm);
  OscLV->setVisible(a == 0);
  OscCB->setVisible(a == 0);
  armChangeTimer();
}

// ---- Runs --------------------------------------------------------------------------------------

bool IspWin::isRunning() const { return mIsp->isRunning(); }

void IspWin::setRunning(bool running) {
  // Nothing that changes the command is at hand while the tool runs; Stop and the log are.
  if (running) {
    mHold.hold(centralWidget(), {StopPB, rEF});
  } else {
    mHold.release();
  }
  StopPB->setEnabled(running);
  // The exchange reads and clears the flag in one step, so one finished run causes at most one
  // delayed rebuild. When a run starts, the flag is not touched.
  if (!running && std::exchange(mRebuildAfterRun, false)) armChangeTimer();
}

void IspWin::appendLog(const QString& text) { appendToLog(rEF, text); }

bool IspWin::Execute(const QString& command) {
  // Noted before toolReady, which beeps and may change the answer; it decides below whether a
  // refusal still needs its own beep.
  const bool asked = toolPath().isEmpty();
  if (asked && toolReady()) {
    // Chosen just now: the line is made whole for the user to look at and run.
    CreateExecte();
    return false;
  }
  const bool riscv = CPUTypePM->currentIndex() == 1;
  const FlashPlan plan = planFlash(command, toolPath(), false, riscv ? QStringLiteral("stm32flash") : QStringLiteral("lpc21isp"));
  if (!plan.ok()) {
    appendLog(plan.refusal + u'\n');
    if (!asked) kw::platform().beep();  // asking has beeped once already
    return false;
  }
  kw::TermSendPort* port = kw::termSendPort();
  // Has to be read before the hand-over, which closes the terminal's connection.
  termConnected = port && port->mConnected();
  // The flasher needs the port its command names, which the terminal may hold (on whatever port
  // it is), and nothing may open it meanwhile; a port another run has is not taken.
  QList<PortHolder> holders;
  // Passed as a holder to close whatever its port; the hand-over's own search would close the
  // terminal only on a port of this run.
  if (const std::optional<PortHolder> terminal = terminalHolder()) holders << *terminal;
  if (!mHandover.take(plan.portsToClaim(PortPM->currentText()), holders)) {
    appendLog(mHandover.refusal() + u'\n');
    kw::platform().beep();
    return false;
  }
  // The controls are held before the tool starts, so Isp_Completed finds the hold in place
  // whenever the end is reported.
  setRunning(true);
  return mIsp->start(plan);
}

void IspWin::StartPB_Action() {
  if (mIsp->isRunning()) return;
  // Runs the text as it stands in the field, including edits by hand.
  const QString command = ExecEF->toPlainText();
  rEF->setPlainText(command + QStringLiteral("\n\n"));
  Execute(command);
}

// Port and controls are not touched here; Isp_Completed gives them back when the run reports its
// end.
void IspWin::StopPB_Action() { mIsp->cancel(); }

void IspWin::Isp_DataAvailable(const QString& text) { appendLog(text); }

void IspWin::Isp_Completed(bool ok, const QString& failure) {
  if (!ok) {
    // Tool output can stop in the middle of a line; the failure text then starts on its own line.
    if (!rEF->toPlainText().endsWith(u'\n')) appendLog(QStringLiteral("\n"));
    appendLog(failure + u'\n');
    kw::platform().beep();
  }
  mHandover.giveBack();
  // The folder is remembered whether or not the run succeeded, but only for the firmware row; slot
  // files do not change it.
  if (FirmFilePM->currentIndex() == 0 && !mFirm.isEmpty() && AppModule::gPref) {
    const QFileInfo holder(QFileInfo(mFirm).absolutePath());
    if (holder.isDir()) {
      AppModule::gPref->mFirmFolder = holder.absolutePath();
      if (QFileInfo(AppModule::gPref->mFirmFolder).isDir()) AppModule::gPref->WriteData();
    }
  }
  // Comes after giveBack, so the port has been handed back before the user can press Start again.
  setRunning(false);
}

void IspWin::closeEvent(QCloseEvent* event) {
  if (mIsp->isRunning()) {
    // The tool, and whatever it started, goes with the window, and the terminal gets back what
    // it had.
    mIsp->disconnect(this);
    delete mIsp;
    // mIsp is used without a null check, for instance by CreateExecte when a delayed rebuild
    // fires, so it must keep pointing to an object.
    mIsp = new FlashRun(this);
    mHandover.giveBack();
    setRunning(false);
  }
  QMainWindow::closeEvent(event);
}
