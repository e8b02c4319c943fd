// The ESP firmware writer window.
#include "firmware/EspWin.h"

#include "controls/Anchors.h"
#include "firmware/EspLogic.h"
#include "firmware/FlashRun.h"
#include "firmware/RunLog.h"
#include "platform/AppPlaces.h"
#include "platform/MenuPort.h"
#include "platform/PlatformServices.h"
#include "platform/SerialLink.h"
#include "platform/ShellForm.h"
#include "platform/WinModule.h"
#include "prefs/Localize.h"
#include "prefs/PreferClass.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include <utility>

using namespace firmware;

namespace {

const QColor kWhite(255, 255, 255);
// Background of the output area while the serial monitor is open; kWhite stands for closed.
const QColor kConnectedPink(255, 228, 250);

// The upload list: every row band striped by its index, mint and light blue, also below the
// last entry; the cells draw their text and selection over the stripes.
class StripedList : public QTableWidget {
public:
  using QTableWidget::QTableWidget;

protected:
  // The stripes have a block of their own so that their painter has ended before the base class
  // paints on the same viewport; two painters cannot be active on it at once.
  void paintEvent(QPaintEvent* event) override {
    {
      QPainter p(viewport());
      // At least 1, since the height is both a divisor and the step of the loop below.
      const int band = std::max(1, verticalHeader()->defaultSectionSize());
      const int first = -verticalOffset() / band;
      for (int row = std::max(0, first), y = row * band - verticalOffset(); y < viewport()->height(); ++row, y += band)
        p.fillRect(0, y, viewport()->width(), band, row % 2 == 0 ? QColor(210, 255, 243) : QColor(210, 237, 245));
    }
    QTableWidget::paintEvent(event);
  }
};

}  // namespace

// Makes the window on the first call and hands out the same one while sInstance is set. Closing
// the window deletes it, so a caller must not keep the pointer beyond that.
EspWin* EspWin::instance() {
  if (!sInstance) {
    sInstance = new EspWin;
    sInstance->setAttribute(Qt::WA_DeleteOnClose);
  }
  return sInstance;
}

// The order matters. The run, the serial link and the controls must exist before hookEvents()
// connects them, and the handlers must be connected before the selections at the end, which rely
// on them to fill the window.
EspWin::EspWin(QWidget* parent) : QMainWindow(parent), mQuietLimitMs(FlashRun::kQuietLimitMs) {
  WinModule::KeepOnScreen(this);
  setObjectName(QStringLiteral("EspWin"));
  setWindowTitle(QStringLiteral("ESP Burner"));
  setMenuBar(kw::menu::makeMenuBar(this));
  catalogue.appDir = kw::places::current().appDir;
  mRun = new FlashRun(this);
  MySerial = kw::makeSerialLink(this);
  buildControls();
  hookEvents();
  mKnownMonitor = std::make_unique<KnownHolder>(monitorHolder());
  const int bar = menuWidget() ? menuWidget()->sizeHint().height() : 0;
  setMinimumSize(64, 64);
  // The layout is 512 by 478 without the menu bar, so the bar's height is added on top.
  resize(512, 478 + bar);
  // The open handlers, then the window's own opening.
  BaudPM->setCurrentIndex(std::max(0, int(espBaudRows().indexOf(mLastBaudRate))));
  MakeSerialPortPopupMenu();
  BaudPMs->setCurrentIndex(int(espMonitorRows().indexOf(QStringLiteral("115200"))));
  // A combo box signals only a changed row. buildControls() left it on row 0, so
  // tooltypePM_Change() runs here only when mEspToolUse is another row.
  tooltypePM->setCurrentIndex(int(mEspToolUse));
  // Comes last because it empties the tool field and fills it from the preferences or the
  // application's folder, replacing what the tool type put there.
  DoOpen();
}

EspWin::~EspWin() = default;

// Creates the visible controls, then the hidden ones, then the timers. Nothing is connected yet,
// so the starting rows and texts set here run none of the window's handlers.
void EspWin::buildControls() {
  auto* content = new QWidget(this);
  content->setObjectName(QStringLiteral("content"));
  // The rectangles below are written for this size, so the area has it before the controls are
  // placed.
  content->resize(512, 478);
  setCentralWidget(content);
  auto* anchors = new Anchors(content);
  // Gives a new control its parent, name, place and font size in pixels, and returns it in its own
  // type so that it can be assigned directly. With edges 0, as for the hidden controls, it is not
  // anchored.
  auto place = [&](auto* w, const char* name, QRect r, int edges, int pixels = 11) {
    w->setParent(content);
    w->setObjectName(QString::fromLatin1(name));
    w->setGeometry(r);
    QFont f = w->font();
    f.setPixelSize(pixels);
    w->setFont(f);
    if (edges) anchors->anchor(w, edges);
    return w;
  };
  auto label = [&](const char* name, const QString& text, QPoint at) {
    auto* l = place(new QLabel(text), name, QRect(at, QSize(75, 20)), Anchors::Left | Anchors::Top);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // A caption longer than the layout's 75 points grows to the left, where its line is empty,
    // and keeps ending where the layout ends it.
    if (const int wanted = l->sizeHint().width(); wanted > 75) {
      // For a wanted width of 100 at x 244, left is 244 + 75 - 100 = 219 and the right end stays
      // at 319. At x 0 there is no room to the left, so the label keeps its 75.
      const int left = std::max(0, at.x() + 75 - wanted);
      l->setGeometry(left, at.y(), at.x() + 75 - left, 20);
      anchors->anchor(l, Anchors::Left | Anchors::Top);
    }
    return l;
  };
  auto combo = [&](const char* name, QRect r, const QStringList& rows, int initial, int edges, int pixels = 11) {
    auto* c = place(new QComboBox, name, r, edges, pixels);
    c->addItems(rows);
    c->setCurrentIndex(initial);
    return c;
  };
  auto button = [&](const char* name, const QString& caption, QRect r, int edges) {
    auto* b = place(new QPushButton(caption), name, r, edges);
    b->setAutoDefault(false);
    return b;
  };
  const int leftTop = Anchors::Left | Anchors::Top;
  const int wide = Anchors::Left | Anchors::Top | Anchors::Right;
  const int rightTop = Anchors::Right | Anchors::Top;
  const int leftBottom = Anchors::Left | Anchors::Bottom;

  Label1 = label("Label1", QStringLiteral("ESP Tool: "), {0, 7});
  EspToolEF = place(new QPlainTextEdit(QStringLiteral("esptool")), "EspToolEF", QRect(80, 7, 334, 45), wide);
  SelectESPPB = button("SelectESPPB", Localize::kSelect(), QRect(422, 7, 80, 20), rightTop);
  Label2 = label("Label2", QStringLiteral("Port: "), {0, 56});
  PortPM = combo("PortPM", QRect(80, 58, 331, 20), {}, -1, wide);
  ScanBtn = button("ScanBtn", Localize::kScan(), QRect(422, 57, 80, 20), rightTop);
  Label9 = label("Label9", QStringLiteral("Speed: "), {0, 83});
  // Row 14 of espBaudRows() is 921600; rows count from 0.
  BaudPM = combo("BaudPM", QRect(80, 84, 80, 20), espBaudRows(), 14, leftTop, 10);
  Label8 = label("Label8", QStringLiteral("Serial monitor: "), {244, 83});
  BaudPMs = combo("BaudPMs", QRect(329, 84, 80, 20), espMonitorRows(), 10, leftTop, 10);
  ConnectPB = button("ConnectPB", Localize::kConnect(), QRect(422, 83, 80, 20), rightTop);
  Label4 = label("Label4", QStringLiteral("Priset: "), {0, 111});
  PrisetPM = combo("PrisetPM", QRect(80, 111, 330, 20), {}, -1, wide);
  firmfolderBtn = button("firmfolderBtn", Localize::kSelect(), QRect(422, 111, 80, 20), rightTop);
  Label5 = label("Label5", QStringLiteral("Install: "), {0, 136});
  InstallEF = place(new QPlainTextEdit, "InstallEF", QRect(80, 136, 334, 142), wide);
  StartPB = button("StartPB", Localize::kStart(), QRect(426, 254, 80, 20), rightTop);
  StopPB = button("StopPB", QStringLiteral("Stop"), QRect(426, 230, 80, 20), rightTop);
  StopPB->setEnabled(false);
  rEF = place(new QPlainTextEdit, "rEF", QRect(0, 286, 512, 172), Anchors::All, 12);
  ScanBtn2 = button("ScanBtn2", QStringLiteral("Clear"), QRect(0, 457, 65, 20), leftBottom);
  AutoConnectCB = place(new QCheckBox(QStringLiteral("Auto serial connection after installation.")), "AutoConnectCB",
                        QRect(77, 457, 299, 20), leftBottom);
  setOutputBackground(kWhite);

  // The hidden controls lie outside the visible area, where nobody reaches them.
  int hiddenTop = -400;
  // Moves each control to a line of its own above the window, 24 further down each time. Hidden
  // controls are still read: ChipPMx fills the command's chip, and XonCB, CtsCB and DtrCB go into
  // the serial settings.
  auto hide = [&hiddenTop](QWidget* w) {
    w->move(w->x(), hiddenTop);
    hiddenTop += 24;
    w->hide();
  };
  // tooltypePM_Change() tells the tools apart by these row numbers, so the order has to stay.
  tooltypePM = combo("tooltypePM", QRect(80, 0, 120, 20), {QStringLiteral("esptool.py"), QStringLiteral("esptool-ck")}, 0, 0);
  hide(tooltypePM);
  hide(place(new QLabel(QStringLiteral("Download: ")), "Label3", QRect(0, 0, 75, 20), 0));
  UploadEF = place(new QPlainTextEdit, "UploadEF", QRect(80, 0, 334, 20), 0);
  UploadEF->setReadOnly(true);
  hide(UploadEF);
  SelectPB = button("SelectPB", Localize::kSelect(), QRect(422, 0, 80, 20), 0);
  hide(SelectPB);
  hide(place(new QLabel(QStringLiteral("Reset (-cd): ")), "Label7", QRect(0, 0, 75, 20), 0));
  ResetEF = place(new QLineEdit(QStringLiteral("ck")), "ResetEF", QRect(80, 0, 80, 20), 0);
  hide(ResetEF);
  hide(place(new QLabel(QStringLiteral("Chip: ")), "Label10", QRect(0, 0, 75, 20), 0));
  ChipPMx = combo("ChipPMx", QRect(80, 0, 80, 20), {QStringLiteral("esp32"), QStringLiteral("esp8266")}, 0, 0);
  hide(ChipPMx);
  BitsPM = combo("BitsPM", QRect(80, 0, 60, 20), {QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8")}, 3, 0);
  hide(BitsPM);
  ParityPM = combo("ParityPM", QRect(80, 0, 60, 20), {QStringLiteral("No"), QStringLiteral("Odd"), QStringLiteral("Even")}, 0, 0);
  hide(ParityPM);
  StopPM = combo("StopPM", QRect(80, 0, 60, 20), {QStringLiteral("1"), QStringLiteral("1.5"), QStringLiteral("2")}, 0, 0);
  hide(StopPM);
  CtsCB = place(new QCheckBox(QStringLiteral("CTS")), "CtsCB", QRect(0, 0, 60, 20), 0);
  DtrCB = place(new QCheckBox(QStringLiteral("DTR")), "DtrCB", QRect(0, 0, 60, 20), 0);
  XonCB = place(new QCheckBox(QStringLiteral("XON")), "XonCB", QRect(0, 0, 60, 20), 0);
  for (QWidget* w : {static_cast<QWidget*>(CtsCB), static_cast<QWidget*>(DtrCB), static_cast<QWidget*>(XonCB)}) hide(w);
  ulb = place(new StripedList(1, 2), "ulb", QRect(0, 0, 400, 80), 0);
  ulb->setHorizontalHeaderLabels({QStringLiteral("File (-cf)"), QStringLiteral("Address(-ca)")});
  ulb->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  ulb->setColumnWidth(1, 100);
  ulb->setShowGrid(true);
  auto* file = new QTableWidgetItem(QString());
  // Only the file cell is closed to typing; the address beside it can be edited.
  file->setFlags(file->flags() & ~Qt::ItemIsEditable);
  ulb->setItem(0, 0, file);
  ulb->setItem(0, 1, new QTableWidgetItem(QStringLiteral("0x00000000")));
  hide(ulb);
  DeletePB = button("DeletePB", Localize::kDelete(), QRect(0, 0, 80, 20), 0);
  DeletePB->setEnabled(false);
  hide(DeletePB);
  AddressEF = place(new QLineEdit(QStringLiteral("0x00000000")), "AddressEF", QRect(0, 0, 100, 20), 0);
  hide(AddressEF);

  mMonitorFlush = new QTimer(this);
  mMonitorFlush->setSingleShot(true);
  // Text from the board is gathered for 30 ms and added to the output in one go, rather than once
  // for each small packet.
  mMonitorFlush->setInterval(30);
  connect(mMonitorFlush, &QTimer::timeout, this, &EspWin::flushMonitor);

  SelectFiremTimer = new QTimer(this);
  SelectFiremTimer->setObjectName(QStringLiteral("SelectFiremTimer"));
  SelectFiremTimer->setInterval(1000);
  SelectFiremTimer->setSingleShot(true);
}

// Most inputs lead straight to MakeCommand(), so changing one of them from code also rebuilds the
// install line, unless its signals are blocked.
void EspWin::hookEvents() {
  connect(BaudPM, &QComboBox::currentIndexChanged, this, &EspWin::MakeCommand);
  connect(PortPM, &QComboBox::currentIndexChanged, this, &EspWin::PortPM_Change);
  connect(ScanBtn, &QPushButton::clicked, this, &EspWin::MakeSerialPortPopupMenu);
  connect(ConnectPB, &QPushButton::clicked, this, [this] { DoConnect({}); });
  connect(MySerial, &kw::SerialLink::dataAvailable, this, &EspWin::MySerial_DataAvailable);
  // DoConnect() is a toggle. Without the test, a loss reported while the monitor is closed would
  // open it.
  connect(MySerial, &kw::SerialLink::lost, this, [this] {
    // The board went away: the monitor shows it is closed.
    if (mConnected) DoConnect({});
  });
  connect(ScanBtn2, &QPushButton::clicked, rEF, &QPlainTextEdit::clear);
  connect(ulb, &QTableWidget::itemSelectionChanged, this, [this] { DeletePB->setEnabled(ulb->currentRow() >= 0); });
  connect(ulb, &QTableWidget::itemChanged, this, &EspWin::MakeCommand);
  connect(DeletePB, &QPushButton::clicked, this, &EspWin::DeletePB_Action);
  connect(AddressEF, &QLineEdit::textChanged, this, &EspWin::MakeCommand);
  connect(tooltypePM, &QComboBox::currentIndexChanged, this, &EspWin::tooltypePM_Change);
  connect(SelectESPPB, &QPushButton::clicked, this, &EspWin::SelectESPPB_Action);
  connect(PrisetPM, &QComboBox::currentIndexChanged, this, &EspWin::PrisetPM_Change);
  connect(firmfolderBtn, &QPushButton::clicked, this, &EspWin::SelectFirmFolder);
  connect(StartPB, &QPushButton::clicked, this, &EspWin::StartPB_Action);
  connect(StopPB, &QPushButton::clicked, this, &EspWin::StopPB_Action);
  connect(EspToolEF, &QPlainTextEdit::textChanged, this, &EspWin::MakeCommand);
  connect(ResetEF, &QLineEdit::textChanged, this, &EspWin::MakeCommand);
  connect(UploadEF, &QPlainTextEdit::textChanged, this, &EspWin::MakeCommand);
  connect(ChipPMx, &QComboBox::currentIndexChanged, this, &EspWin::MakeCommand);
  connect(mRun, &FlashRun::output, this, &EspWin::esptool_DataAvailable);
  connect(mRun, &FlashRun::finished, this, &EspWin::esptool_Completed);
  // Lets eventFilter() see the keys typed into the output area and pass them to the board.
  rEF->installEventFilter(this);
}

// ---- Start-up, tool and presets ----------------------------------------------------------------

void EspWin::DoOpen() {
  QString candidate;
  // A tool saved in the preferences goes before the one in the application's esptool folder. The
  // folder is looked at only when no tool is saved, not when the saved one is missing.
  if (AppModule::gPref && !AppModule::gPref->mEspToolCk.isEmpty()) {
    mEspToolCk = AppModule::gPref->mEspToolCk;
    candidate = mEspToolCk;
  } else if (!catalogue.appDir.isEmpty() && QFileInfo(catalogue.appDir + QStringLiteral("/esptool")).isDir()) {
    candidate = catalogue.appDir + QStringLiteral("/esptool/esptool");
  }
  EspToolEF->clear();
  if (!candidate.isEmpty() && QFileInfo(candidate).isFile()) {
    mEspToolApp = QFileInfo(candidate).absoluteFilePath();
    // The field shows the path in shell form, while mEspToolApp keeps the plain path, which
    // MakeCommand() and StartPB_Action() use.
    EspToolEF->setPlainText(kw::shellForm(mEspToolApp));
  } else {
    mEspToolApp.clear();
  }
  if (catalogue.LoadFirmJson(mEspToolApp)) {
    MakeFirmPrisetPM();
  } else {
    SelectFiremTimer->start();
  }
  MakeCommand();
  setAcceptDrops(true);
  tellCatalogueProblems();
}

void EspWin::tooltypePM_Change() {
  const int row = tooltypePM->currentIndex();
  if (row == 0) {
    mEspToolUse = 0;
    EspToolEF->setPlainText(mEspToolPy);
  } else if (row == 1) {
    mEspToolUse = 1;
    if (!mEspToolCk.isEmpty()) EspToolEF->setPlainText(QDir::toNativeSeparators(mEspToolCk));
  }
  MakeCommand();
}

void EspWin::SelectESPPB_Action() {
  kw::OpenDialogSpec spec;
  spec.title = QStringLiteral("Select ESPTool");
  spec.prompt = QStringLiteral("ESPToolを選択して下さい....");
  spec.startFolder = catalogue.appDir.isEmpty() ? kw::places::current().documentsDir : catalogue.appDir;
  const std::optional<QString> chosen = kw::platform().openFile(spec);
  // Set before the field is touched, because a change of the field runs MakeCommand(), which reads
  // mEspToolApp. Cancelling the dialog leaves no tool chosen but does not change the saved
  // preference.
  mEspToolApp = chosen ? QFileInfo(*chosen).absoluteFilePath() : QString();
  EspToolEF->clear();
  if (mEspToolApp.isEmpty()) return;
  EspToolEF->setPlainText(mEspToolApp);
  if (AppModule::gPref) {
    // Written at once, so that DoOpen() finds this tool when the window is next made.
    AppModule::gPref->mEspToolCk = mEspToolApp;
    AppModule::gPref->WriteData();
  }
  MakeCommand();
}

void EspWin::MakeCommand() {
  // While a run lasts the install field shows the command that runs.
  if (isRunning()) {
    // setRunning(false) sees this mark and builds the line then.
    mRebuildAfterRun = true;
    return;
  }
  if (PrisetPM->count() == 0 || mFirm.isEmpty()) return;
  const int row = PrisetPM->currentIndex();
  // One row number serves both lists, because MakeFirmPrisetPM() adds one row for each record in
  // the same order.
  if (row < 0 || row >= mFirm.size()) return;
  EspCommandInputs in;
  in.tool = mEspToolApp;
  in.port = PortPM->currentText();
  in.baud = BaudPM->currentText();
  in.chip = ChipPMx->currentText();
  // Replaces whatever was typed into the install field. A separator gives no line, so the previous
  // one stays.
  if (const std::optional<QString> line = firmware::MakeCommand(*mFirm[row], in)) InstallEF->setPlainText(*line);
}

void EspWin::MakeFirmPrisetPM() {
  {
    // Blocked so that PrisetPM_Change() does not run while the rows are cleared and added.
    const QSignalBlocker block(PrisetPM);
    PrisetPM->clear();
    for (const FirmRef& record : std::as_const(mFirm)) PrisetPM->addItem(presetRow(*record));
    // Adding to an empty combo box selects its first row. Going back to -1 makes the selection
    // below a real change, so PrisetPM_Change() runs even for row 0.
    PrisetPM->setCurrentIndex(-1);
  }
  int row = -1;
  if (catalogue.mDropBin > 0) {
    // With 5 entries before a drop mDropBin is 4, so row 6 is selected, the second one behind the
    // old rows 0 to 4. If fewer came in, the last row is taken.
    row = std::min(catalogue.mDropBin + 2, PrisetPM->count() - 1);
  } else if (PrisetPM->count() > 0) {
    row = 0;
  }
  PrisetPM->setCurrentIndex(row);
  // Spent here, so that a later rebuild without a drop starts at row 0 again.
  catalogue.mDropBin = 0;
}

void EspWin::PrisetPM_Change() {
  const int row = PrisetPM->currentIndex();
  if (row < 0 || row >= mFirm.size()) return;
  const QString baud = mFirm[row]->mBaud;
  if (!baud.isEmpty()) {
    int match = -1;
    for (int i = 0; i < BaudPM->count(); ++i)
      if (BaudPM->itemText(i).compare(baud, Qt::CaseInsensitive) == 0) {
        match = i;
        break;
      }
    if (match < 0) {
      // A speed the list lacks is added at its end and stays there for later choices.
      BaudPM->addItem(baud);
      match = BaudPM->count() - 1;
    }
    BaudPM->setCurrentIndex(match);
  }
  // Needed although a new speed already rebuilds the line through its signal: a preset with the
  // same speed, or with none, changes nothing in BaudPM.
  MakeCommand();
}

void EspWin::SelectFirmFolder() {
  kw::FolderDialogSpec spec;
  spec.startFolder = catalogue.mFirmFolderX;
  const std::optional<QString> folder = kw::platform().chooseFolder(spec);
  // A cancelled dialog leaves the folder and the presets as they are.
  if (!folder) return;
  catalogue.mFirmFolderX = *folder;
  catalogue.LoadFirmJsonFolder(*folder, false);
  MakeFirmPrisetPM();
  tellCatalogueProblems();
}

void EspWin::tellCatalogueProblems() {
  const QStringList problems = catalogue.takeProblems();
  if (!problems.isEmpty()) kw::platform().message(problems.join(u'\n'), kw::MsgIcon::Caution);
}

void EspWin::Event_DropObject(const QStringList& paths) {
  if (paths.isEmpty() || paths.first().isEmpty()) return;
  // Taken before the loop, while mFirm holds only the old entries; MakeFirmPrisetPM() works out
  // from it where the dropped ones begin.
  catalogue.mDropBin = int(mFirm.size()) - 1;
  for (const QString& path : paths) {
    if (path.isEmpty()) continue;
    if (QFileInfo(path).isDir()) {
      catalogue.LoadFirmJsonFolder(path, false);
    } else {
      catalogue.LoadFirmJsonFile(path, true);
    }
  }
  MakeFirmPrisetPM();
  tellCatalogueProblems();
}

void EspWin::DoDropFile(const QString& path) {
  if (path.isEmpty()) return;
  Event_DropObject({path});
}

void EspWin::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void EspWin::dropEvent(QDropEvent* event) {
  QStringList paths;
  for (const QUrl& url : event->mimeData()->urls())
    if (url.isLocalFile()) paths << url.toLocalFile();
  // Addresses that are not local files were left out; if none remain, Event_DropObject() returns
  // without touching the catalogue.
  Event_DropObject(paths);
  event->acceptProposedAction();
}

// ---- Serial monitor ----------------------------------------------------------------------------

void EspWin::MakeSerialPortPopupMenu() {
  const QStringList ports = kw::availablePortNames();
  {
    const QSignalBlocker block(PortPM);
    PortPM->clear();
    PortPM->addItems(ports);
    // Undoes the selection that filling the list made, so that choosing row 0 below counts as a
    // change and PortPM_Change() puts the port into the command.
    PortPM->setCurrentIndex(-1);
  }
  const int row = preferredPortRow(ports);
  if (row >= 0) {
    PortPM->setCurrentIndex(0);
    PortPM->setCurrentIndex(row);
  }
}

void EspWin::PortPM_Change() {
  ConnectPB->setText(mConnected ? Localize::kDisconnect() : Localize::kConnect());
  MakeCommand();
}

void EspWin::setOutputBackground(const QColor& colour) {
  QPalette p = rEF->palette();
  p.setColor(QPalette::Base, colour);
  // The text colour is set along with the background because both backgrounds are light: a dark
  // theme's white text could not be read on them.
  p.setColor(QPalette::Text, Qt::black);
  rEF->setPalette(p);
}

// Closes the monitor when it is open and opens it when it is closed, so callers that want only one
// of the two must test mConnected first. An empty name means the port shown in the popup, and name
// is not looked at when closing.
void EspWin::DoConnect(const QString& name) {
  if (mConnected) {
    // A character the board left unfinished is shown as it stands, before the line goes.
    mMonitorPending += mMonitorText.flush();
    flushMonitor();
    RbPortClose();
    // Cleared only after RbPortClose(), which does nothing once mConnected is false; the other way
    // round the port would stay open.
    mConnected = false;
    ConnectPB->setText(Localize::kConnect());
    setOutputBackground(kWhite);
    return;
  }
  // Text still waiting from an earlier connection is shown before anything from the new one.
  flushMonitor();
  const QString port = name.isEmpty() ? PortPM->currentText() : name;
  mConnected = RbPortOpen(port);
  if (!mConnected) return;
  ConnectPB->setText(Localize::kDisconnect());
  setOutputBackground(kConnectedPink);
  MemoPortInfo(port);
}

void EspWin::DoDisconnect() {
  if (mConnected) DoConnect({});
}

// Looks the name up in a fresh list of ports, ignoring letter case, and opens the port under the
// system's own spelling. It beeps when the port is not there and reports a refusal when it is
// there but cannot be opened.
bool EspWin::RbPortOpen(const QString& name) {
  if (mConnected) return true;
  const QStringList ports = kw::availablePortNames();
  QString found;
  for (const QString& p : ports)
    if (p.compare(name, Qt::CaseInsensitive) == 0) {
      found = p;
      break;
    }
  // Lets reopenAfterRun() tell a port that has gone from one that could not be opened.
  mPortMissing = found.isEmpty();
  if (found.isEmpty()) {
    kw::platform().beep();
    return false;
  }
  kw::SerialSettings settings;
  settings.baud = BaudPMs->currentText().toInt();
  // These three match the rows that BitsPM, ParityPM and StopPM start on, which read 8, No and 1.
  // Those popups are not read here.
  settings.dataBits = 3;
  settings.parity = 0;
  settings.stopBits = 0;
  settings.xon = XonCB->isChecked();
  settings.cts = CtsCB->isChecked();
  settings.dtrHandshake = DtrCB->isChecked();  // the serial layer has no DTR/DSR flow: ignored
  settings.rts = mSerialRTS;
  settings.dtr = mSerialDTR;
  mConnected = MySerial->open(found, settings);
  if (!mConnected) kw::reportRefusedConnect(*MySerial, found);
  return mConnected;
}

void EspWin::reopenAfterRun(const QString& name) {
  DoConnect(name);
  if (mConnected) return;
  // Tells esptool_Completed() that a reopening has already failed, so it does not try the
  // automatic connection as well.
  mMonitorMissed = true;
  // The beep alone would not tell which port went, nor that the monitor is closed for it.
  if (!rEF->toPlainText().endsWith(u'\n')) appendOutput(QStringLiteral("\n"));
  const QString why = mPortMissing
                          ? QStringLiteral("went away during the run. Connect again once the board is back")
                          : QStringLiteral("could not be opened again (%1)").arg(MySerial->errorString());
  appendOutput(QStringLiteral("The serial monitor is closed: its port %1 %2.\n")
                   .arg(kw::portDevicePath(name.isEmpty() ? PortPM->currentText() : name), why));
}

// Leaves mConnected set; DoConnect() clears it afterwards.
void EspWin::RbPortClose() {
  if (!mConnected) return;
  MySerial->close();
  ConnectPB->setText(Localize::kConnect());
}

// Called only after a port has opened. The speed kept is the flashing speed, not the monitor's;
// the constructor looks it up in espBaudRows() and takes row 0 when it is not listed.
void EspWin::MemoPortInfo(const QString& name) {
  rememberPort(mPortName, name);
  mLastBaudRate = BaudPM->currentText();
}

void EspWin::appendOutput(const QString& text) { appendToLog(rEF, text); }

void EspWin::MySerial_DataAvailable() {
  const QByteArray bytes = MySerial->readAll();
  if (bytes.isEmpty()) return;
  // A character split between two packets is held in mMonitorText until its other bytes arrive.
  mMonitorPending += mMonitorText.decode(bytes);
  // A running timer is not started again; otherwise a board that sends without a pause would put
  // the output off for as long as it sends.
  if (!mMonitorFlush->isActive()) mMonitorFlush->start();
}

// Also called directly wherever other text is about to follow, so that the board's earlier text
// comes first. Stopping the timer saves a second, empty round.
void EspWin::flushMonitor() {
  mMonitorFlush->stop();
  if (mMonitorPending.isEmpty()) return;
  const QString text = std::exchange(mMonitorPending, QString());
  appendOutput(text);
}

bool EspWin::eventFilter(QObject* watched, QEvent* event) {
  if (watched == rEF && event->type() == QEvent::KeyPress) {
    const QString text = static_cast<QKeyEvent*>(event)->text();
    // The key goes to the board and also into the area, so the monitor shows what was typed.
    if (mConnected && !text.isEmpty()) MySerial->write(text.toUtf8());
  }
  // The event is passed on, not consumed, so the output area still gets the key. Keys without
  // text, such as the arrows, are not sent to the board.
  return QMainWindow::eventFilter(watched, event);
}

void EspWin::DeletePB_Action() {
  const int row = ulb->currentRow();
  if (row < 0) return;
  if (QTableWidgetItem* file = ulb->item(row, 0)) {
    file->setData(Qt::UserRole, QVariant());
    file->setText(QString());
  }
  // The list keeps at least one row: a single row only loses its file and keeps its address.
  if (ulb->rowCount() > 1) ulb->removeRow(row);
  MakeCommand();
}

// ---- Runs --------------------------------------------------------------------------------------

bool EspWin::isRunning() const { return mRun->isRunning(); }

void EspWin::setFlashQuietLimit(int ms) {
  // Remembered as well as passed on, because closeEvent() replaces the run object and gives the
  // new one the same limit.
  mQuietLimitMs = ms;
  mRun->setQuietLimit(ms);
}

void EspWin::setRunning(bool running) {
  // Nothing that changes the command, the port or the catalogue is at hand while the tool runs,
  // nor the monitor's Connect: the tool has the port to itself. The output, Clear, the automatic
  // connection and the monitor's speed leave the command alone.
  if (running) {
    // The controls listed here are the ones left out of the hold. Stop is among them, so it is
    // switched on and off separately below.
    mHold.hold(centralWidget(), {StopPB, rEF, ScanBtn2, AutoConnectCB, BaudPMs});
  } else {
    mHold.release();
  }
  setAcceptDrops(!running);
  StopPB->setEnabled(running);
  // However many changes came during the run, the line is rebuilt once, and the mark is cleared in
  // the same step.
  if (!running && std::exchange(mRebuildAfterRun, false)) MakeCommand();
}

void EspWin::StartPB_Action() {
  if (mRun->isRunning()) return;
  // The plan is made from the text of the install field, so edits by hand count. It comes before
  // anything is closed: a refused command leaves the monitor connected.
  const FlashPlan plan = planFlash(InstallEF->toPlainText(), mEspToolApp, true, QStringLiteral("ESP tool"));
  if (!plan.ok()) {
    rEF->setPlainText(plan.refusal + u'\n');
    kw::platform().beep();
    return;
  }
  // Empties the waiting text now, so that it cannot turn up below "Wait....".
  flushMonitor();
  termConnected = mConnected;
  // The tool has the ports its command names to itself: the monitor closes whatever port it is
  // on, the terminal when it is on one of them; a port another run has is not taken.
  if (!mHandover.take(plan.portsToClaim(PortPM->currentText()), {monitorHolder()})) {
    rEF->setPlainText(mHandover.refusal() + u'\n');
    kw::platform().beep();
    return;
  }
  // Comes after the hand-over, because closing the monitor may still write its last text into the
  // output.
  rEF->setPlainText(QStringLiteral("Wait....\n"));
  // Set before the start: if a run ended within start(), its setRunning(false) would otherwise
  // come first and leave the window held.
  setRunning(true);
  mRun->start(plan);
}

// Describes the monitor to the port hand-over as four callbacks: which port is open, close it,
// which port was closed, and open that one again. If the monitor was closed to begin with, the
// kept name stays empty and reopen does nothing.
PortHolder EspWin::monitorHolder() {
  PortHolder monitor;
  monitor.openPort = [this] { return mConnected ? MySerial->portName() : QString(); };
  // Shared, because the callbacks are separate copies: the name that close stores has to be seen
  // by closedPort and reopen. Every call of monitorHolder() makes a name of its own.
  auto port = std::make_shared<QString>();
  // The port name is read before DoDisconnect() closes the link.
  monitor.close = [this, port] {
    if (!mConnected) return;
    *port = MySerial->portName();
    DoDisconnect();
  };
  monitor.closedPort = [port] { return *port; };
  // The test of mConnected also keeps DoConnect() from closing a monitor that has been opened in
  // the meantime.
  monitor.reopen = [this, port] {
    if (!mConnected && !port->isEmpty()) reopenAfterRun(*port);
  };
  // Another writer's run may keep it past this window.
  return ownedBy(this, monitor);
}

void EspWin::StopPB_Action() { mRun->cancel(); }

void EspWin::esptool_DataAvailable(const QString& text) {
  // What the board sent earlier goes in front of the tool's text.
  flushMonitor();
  appendOutput(text);
}

void EspWin::esptool_Completed(bool ok, const QString& failure) {
  if (!ok) {
    if (!rEF->toPlainText().endsWith(u'\n')) appendOutput(QStringLiteral("\n"));
    appendOutput(failure + u'\n');
    kw::platform().beep();
  }
  // What was open comes back as it was; the automatic connection only opens a closed monitor,
  // and does not try again a port that has just gone.
  mMonitorMissed = false;
  // This can lead to reopenAfterRun() through the monitor's reopen callback, which is why
  // mMonitorMissed is cleared before it and read after it.
  mHandover.giveBack();
  if (AutoConnectCB->isChecked() && !mConnected && !mMonitorMissed) reopenAfterRun({});
  // Comes last, so that the controls stay held while the ports are being opened again.
  setRunning(false);
}

void EspWin::closeEvent(QCloseEvent* event) {
  if (mRun->isRunning()) {
    // The tool, and whatever it started, goes with the window; so does the monitor.
    mRun->disconnect(this);
    // The signals are disconnected first, so ending the tool cannot call esptool_Completed() and
    // reopen the monitor in a window that is closing.
    delete mRun;
    // mRun must stay valid: setRunning(false) below may call MakeCommand(), which asks it whether
    // a run is going on.
    mRun = new FlashRun(this);
    mRun->setQuietLimit(mQuietLimitMs);
    // What the run took comes back, except this window's own monitor, which goes with it.
    mHandover.giveBack(this);
    setRunning(false);
  }
  if (mConnected) {
    // Closed directly, not through DoConnect(): text still waiting needs no showing in a window
    // that goes away.
    MySerial->close();
    mConnected = false;
  }
  QMainWindow::closeEvent(event);
}
