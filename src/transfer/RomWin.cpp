// The program-slot window.
#include "transfer/RomWin.h"

#include "formats/ProgramLines.h"
#include "formats/ProgramLoad.h"
#include "panels/PadCommands.h"
#include "platform/BrowserHostPort.h"
#include "platform/PlatformServices.h"
#include "platform/Pictures.h"
#include "platform/SafeSave.h"
#include "platform/SendSequence.h"
#include "platform/SequenceRunner.h"
#include "platform/TermSendPort.h"
#include "platform/WinModule.h"
#include "prefs/Localize.h"
#include "prefs/PreferClass.h"
#include "transfer/BusyWheel.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>
#include <vector>

using SlotLists::SlotRow;

// Tracks the one slot window, which goes null when closing deletes it. LoadROM fills the table
// from the list files in the preferred folder, and SaveROMdata writes it back after a note edit, a
// loss of focus or a finished search. Board commands go out through runCommand, and DoSearch asks
// the board for its list, whose reply comes back through FinishSearchROM. The flags mFilling,
// mUpdate and mWhole keep the window's own changes, and lists read only in part, from being saved.
QPointer<RomWin> RomWin::sWindow;

namespace {

const QColor kEvenRow(0xF1, 0xF5, 0xFE);
const QColor kOddRow(0xFF, 0xFF, 0xFF);
constexpr int kRowHeight = 20;
constexpr int kWheelSide = 48;

QColor rowColour(int row) { return row % 2 == 0 ? kEvenRow : kOddRow; }

// Without preferences the name is empty and the font falls back to Qt's default choice.
QString boardFontFamily() {
  return AppModule::gPref ? AppModule::gPref->mOrvaneFont[0] : QString();
}

// Row colours, and the headline (kept as the column-1 cell's tag) drawn in the board's font.
class SlotDelegate final : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // Filled before the base class paints, so that the selection highlight and the text land on
    // top of the stripe.
    painter->fillRect(option.rect, rowColour(index.row()));
    QStyledItemDelegate::paint(painter, option, index);
    if (index.column() != 1) return;
    // The headline sits under UserRole and not as display text, so the base class draws no text
    // for this cell and the headline is not painted twice in different fonts.
    const QString headline = index.data(Qt::UserRole).toString();
    if (headline.isEmpty()) return;
    painter->save();
    QFont font(boardFontFamily());
    font.setPixelSize(10);
    painter->setFont(font);
    const bool selected = option.state & QStyle::State_Selected;
    painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    // Keeps a long headline from running into the note column.
    painter->setClipRect(option.rect);
    // drawText at a point takes the text's baseline, here 17 pixels down a row of 20.
    painter->drawText(QPoint(option.rect.left() + 2, option.rect.top() + 17), headline);
    painter->restore();
  }
};

// The slot list: the row colours go on below the last row, so the list looks ruled to its end.
class SlotTable final : public QTableWidget {
public:
  using QTableWidget::QTableWidget;

protected:
  void paintEvent(QPaintEvent* event) override {
    {
      // This painter lives in its own block because it must be finished before the base paintEvent
      // opens another one on the same viewport.
      QPainter p(viewport());
      const int rows = rowCount();
      // The bottom edge of the last row in viewport coordinates, so scrolling is already counted.
      // With 3 unscrolled rows it is 40 + 20 = 60, and the stripes go on with row number 3, an odd
      // one, after the tinted row 2.
      int top = rows > 0 ? rowViewportPosition(rows - 1) + rowHeight(rows - 1) : 0;
      for (int r = rows; top < viewport()->height(); ++r, top += kRowHeight)
        p.fillRect(QRect(0, top, viewport()->width(), kRowHeight), rowColour(r));
    }
    QTableWidget::paintEvent(event);
  }
};

QToolButton* bevel(QWidget* parent, const char* name, const QString& caption, const QImage& icon = {}) {
  auto* b = new QToolButton(parent);
  b->setObjectName(QLatin1String(name));
  b->setText(caption);
  if (!icon.isNull()) {
    b->setIcon(kw::pictures::icon(icon));
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  }
  return b;
}

// Climbs the parent chain starting with w itself, so the ancestor counts as inside itself. A null
// w, which focusChanged passes when no widget has the focus, gives false.
bool inside(const QWidget* w, const QWidget* ancestor) {
  for (; w; w = w->parentWidget())
    if (w == ancestor) return true;
  return false;
}

}  // namespace

RomWin* RomWin::existing() { return sWindow.data(); }

RomWin* RomWin::instance() {
  if (!sWindow) sWindow = new RomWin;
  return sWindow;
}

// Reads the list files again on each call, even when the window was open already.
RomWin* RomWin::openAndLoad() {
  RomWin* win = instance();
  WinModule::BringToFront(win);
  win->LoadROM();
  return win;
}

RomWin::RomWin(QWidget* parent) : QWidget(parent, Qt::Window) {
  WinModule::KeepOnScreen(this);
  setObjectName(QStringLiteral("RomWin"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(Localize::kEEPROM());
  setMinimumSize(64, 64);
  resize(660, 400);

  // The layout is measured for the board's home desktop, where a point is a pixel: sizes are
  // set in pixels so the bar fits the window's width.
  QFont barFont = font();
  barFont.setPixelSize(11);

  mLabel1 = new QLabel(QStringLiteral("On board:"), this);
  mLabel1->setObjectName(QStringLiteral("Label1"));
  mLabel1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  mOnPM = new QComboBox(this);
  mOnPM->setObjectName(QStringLiteral("OnPM"));
  // Index 0 shows "1": the box index is the zero-based board number kept in mBoardRom.
  for (int i = 1; i <= 9; ++i) mOnPM->addItem(QString::number(i));
  mLabel2 = new QLabel(QStringLiteral("EEPROM:"), this);
  mLabel2->setObjectName(QStringLiteral("Label2"));
  mLabel2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  mRomPM = new QComboBox(this);
  mRomPM->setObjectName(QStringLiteral("RomPM"));
  // This extra first entry shifts the numbers by one, so the index here is mEepromRom + 1.
  mRomPM->addItem(QStringLiteral("Unused"));
  for (int i = 1; i <= 9; ++i) mRomPM->addItem(QString::number(i));
  mSearchBB = bevel(this, "SearchBB", QStringLiteral("FILES0  "), kw::_x_DatabaseQuery16());
  mLoadBB = bevel(this, "LoadBB", QStringLiteral("LOAD"));
  mSaveBB = bevel(this, "SaveBB", QStringLiteral("SAVE"));
  mLrunBB = bevel(this, "LrunBB", QStringLiteral("LRUN"));
  mImportBB = bevel(this, "ImportBB", Localize::kImportSS(), kw::_x_upload());
  mImportBB->setToolTip(QStringLiteral("Import list from OV"));
  for (QWidget* w : std::initializer_list<QWidget*>{mLabel1, mOnPM, mLabel2, mRomPM, mSearchBB, mLoadBB, mSaveBB, mLrunBB})
    w->setFont(barFont);
  // With no row selected these have nothing to act on; rlb_Change turns them on.
  for (QToolButton* b : {mLoadBB, mSaveBB, mLrunBB, mImportBB}) b->setEnabled(false);
  for (QComboBox* box : {mOnPM, mRomPM}) {
    box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    box->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  }
  for (QToolButton* b : {mSearchBB, mLoadBB, mSaveBB, mLrunBB, mImportBB})
    b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

  mRlb = new SlotTable(0, 3, this);
  mRlb->setObjectName(QStringLiteral("rlb"));
  QFont listFont = font();
  listFont.setPixelSize(12);
  mRlb->setFont(listFont);
  mRlb->setItemDelegate(new SlotDelegate(mRlb));
  mRlb->setHorizontalHeaderLabels({QStringLiteral("#"), Localize::kHeadline(), Localize::kNote()});
  mRlb->verticalHeader()->hide();
  mRlb->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  mRlb->verticalHeader()->setDefaultSectionSize(kRowHeight);
  mRlb->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  mRlb->horizontalHeader()->setStretchLastSection(false);
  mRlb->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
  mRlb->setColumnWidth(0, 45);
  mRlb->setColumnWidth(2, 250);
  mRlb->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  mRlb->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  mRlb->setGridStyle(Qt::DotLine);
  mRlb->setSelectionBehavior(QAbstractItemView::SelectRows);
  mRlb->setSelectionMode(QAbstractItemView::SingleSelection);
  mRlb->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                        QAbstractItemView::AnyKeyPressed);

  auto* bar = new QHBoxLayout;
  bar->setContentsMargins(6, 4, 6, 4);
  bar->setSpacing(6);
  bar->addWidget(mLabel1);
  bar->addWidget(mOnPM);
  bar->addSpacing(8);
  bar->addWidget(mLabel2);
  bar->addWidget(mRomPM);
  bar->addSpacing(8);
  for (QToolButton* b : {mSearchBB, mLoadBB, mSaveBB, mLrunBB}) bar->addWidget(b);
  bar->addStretch(1);
  bar->addWidget(mImportBB);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addLayout(bar);
  column->addWidget(mRlb, 1);

  // Belongs to no layout and floats over the list, so SearchPWpos has to place it.
  mSearchPW = new BusyWheel(this);
  mSearchPW->setObjectName(QStringLiteral("SearchPW"));
  mSearchPW->resize(kWheelSide, kWheelSide);
  mSearchPW->hide();

  connect(mRlb, &QTableWidget::itemSelectionChanged, this, [this] { rlb_Change(); });
  // Filling the table raises itemChanged just as typing does. mFilling tells the two apart, so
  // rows being added by LoadROM are not taken for an edited note.
  connect(mRlb, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
    // A committed note goes to the list files at once.
    if (!mFilling && item->column() == 2) SaveROMdata();
  });
  // Saves when the focus leaves the list and its child widgets, such as a cell editor. Moving
  // between the list and its own cell editor does not count. The connection is kept so that the
  // destructor can cut it.
  mFocusWatch = connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
    if (inside(old, mRlb) && !inside(now, mRlb)) SaveROMdata();
  });
  connect(mOnPM, &QComboBox::currentIndexChanged, this, [this] { OnPM_Change(); });
  connect(mRomPM, &QComboBox::currentIndexChanged, this, [this] { RomPM_Change(); });
  connect(mSearchBB, &QToolButton::clicked, this, [this] { SearchBB_Action(); });
  connect(mImportBB, &QToolButton::clicked, this, [this] { ImportBB_Action(); });
  connect(mSaveBB, &QToolButton::clicked, this, [this] { SaveBB_Action(); });
  connect(mLoadBB, &QToolButton::clicked, this, [this] { LoadBB_Action(); });
  connect(mLrunBB, &QToolButton::clicked, this, [this] { LrunBB_Action(); });
}

// The launcher only brings an open window to the front.
static void tellOpen(bool open) {
  if (kw::BrowserHostPort* host = kw::browserHostPort()) host->setBrowserOpen(kw::Browser::Rom, open);
}

RomWin::~RomWin() {
  // Cut first, because the base destructor deletes the child widgets, and a focus change during
  // that would run the handler on a window already half destroyed.
  disconnect(mFocusWatch);
  // Reports the closing only for the shared window; the pointer still holds this object here,
  // since it is cleared later in the base destructors.
  if (sWindow == this) tellOpen(false);
}

void RomWin::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  tellOpen(true);
  SearchPWpos();
}

void RomWin::closeEvent(QCloseEvent* event) {
  // Reported here as well as in the destructor, because a window deleted on close is destroyed
  // only later, from the event loop.
  tellOpen(false);
  QWidget::closeEvent(event);
}

void RomWin::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  SearchPWpos();
}

// Gives an empty string when there are no preferences, no folder is set or the path is not a
// directory. A non-empty result therefore proves that gPref exists, which is why LoadROM and
// SaveROMdata dereference it without a test of their own.
QString RomWin::folder() const {
  const PreferClass* pref = AppModule::gPref;
  if (!pref || pref->mROMFolder.isEmpty() || !QFileInfo(pref->mROMFolder).isDir()) return {};
  return pref->mROMFolder;
}

// Adds one row at the end, with the note as its only editable cell. The headline goes into
// UserRole, where SlotDelegate and headlineOf look for it.
void RomWin::appendRow(const SlotRow& row) {
  const int r = mRlb->rowCount();
  mRlb->insertRow(r);
  auto* slot = new QTableWidgetItem(row.slot);
  slot->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  slot->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  auto* headline = new QTableWidgetItem;
  headline->setData(Qt::UserRole, row.headline);
  headline->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  auto* note = new QTableWidgetItem(row.note);
  note->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
  mRlb->setItem(r, 0, slot);
  mRlb->setItem(r, 1, headline);
  mRlb->setItem(r, 2, note);
}

// Entry r of the result is table row r, which FinishSearchROM relies on when it writes headlines
// back by index.
QList<SlotRow> RomWin::rows() const {
  QList<SlotRow> list;
  list.reserve(mRlb->rowCount());
  for (int r = 0; r < mRlb->rowCount(); ++r) {
    const QTableWidgetItem* slot = mRlb->item(r, 0);
    const QTableWidgetItem* note = mRlb->item(r, 2);
    list << SlotRow{slot ? slot->text() : QString(), headlineOf(r), note ? note->text() : QString()};
  }
  return list;
}

QString RomWin::headlineOf(int row) const {
  const QTableWidgetItem* item = row >= 0 ? mRlb->item(row, 1) : nullptr;
  return item ? item->data(Qt::UserRole).toString() : QString();
}

// The table allows a single selection, so the first range is the whole of it; -1 means no row is
// selected.
int RomWin::selectedRow() const {
  const QList<QTableWidgetSelectionRange> ranges = mRlb->selectedRanges();
  return ranges.isEmpty() ? -1 : ranges.first().topRow();
}

// No selection returns nullopt silently, while a selected row whose slot text is not a number also
// beeps.
std::optional<QString> RomWin::selectedSlot() const {
  const int r = selectedRow();
  if (r < 0) return std::nullopt;
  // The slot follows LOAD, SAVE or LRUN on the board's command line: only digits may go there.
  const QString slot = mRlb->item(r, 0)->text();
  if (SlotLists::isSlotNumberText(slot)) return slot;
  kw::platform().beep();
  return std::nullopt;
}

void RomWin::LoadROM() {
  const QString dir = folder();
  if (dir.isEmpty()) return;
  const PreferClass& pref = *AppModule::gPref;
  // Setting the boxes below emits currentIndexChanged. With mUpdate false, OnPM_Change and
  // RomPM_Change return at once; otherwise they would write the preferences and call LoadROM again
  // from inside itself. SaveROMdata is held off by the same flag until the table is complete.
  mUpdate = false;
  // A stored value out of range is clamped to a real entry: 2 selects "3", and 20 selects the last
  // entry, "9".
  mOnPM->setCurrentIndex(int(std::clamp<qint64>(pref.mBoardRom, 0, 8)));
  // Shifted past the "Unused" entry: -1 selects "Unused" at index 0, and 3 selects "4" at index 4.
  mRomPM->setCurrentIndex(int(std::clamp<qint64>(pref.mEepromRom + 1, 0, 9)));
  mFilling = true;
  // Assumed true for each load and cleared by the first list file that cannot be read, so a later
  // load that succeeds allows saving again.
  mWhole = true;
  mRlb->clearSelection();
  mRlb->setRowCount(0);
  struct ListFile {
    QString name;
    QByteArray fresh;
  };
  std::vector<ListFile> files;
  files.push_back({SlotLists::onBoardFileName(pref.mBoardRom), SlotLists::freshOnBoardFile()});
  // "Unused" keeps no EEPROM list: its rows would only fill a file no board has.
  if (pref.mEepromRom != SlotLists::kUnused)
    files.push_back({SlotLists::eepromFileName(pref.mEepromRom), SlotLists::freshEepromFile()});
  // On-board rows come first and EEPROM rows after them, because the files are read in this order
  // and each row is appended.
  for (const ListFile& file : files) {
    const QString path = QDir(dir).filePath(file.name);
    // A missing file is first created with its fresh content and then read like an existing one,
    // so both cases fill the table by the same path.
    if (!QFileInfo::exists(path)) {
      QString error;
      if (!kw::saveWholeFile(path, file.fresh, &error)) {
        kw::platform().message(QStringLiteral("The slot list \"%1\" could not be created.\n%2")
                                   .arg(QDir::toNativeSeparators(path), error),
                               kw::MsgIcon::Caution);
        continue;
      }
    }
    // Read as every opener reads, within the same size limit.
    const OVFDModule::ProgramBytes list = OVFDModule::ReadProgramFile(path);
    if (!list.status.ok()) {
      mWhole = false;
      kw::platform().message(QStringLiteral("The slot list \"%1\" was not read: %2. The list is not saved while it "
                                            "cannot be read.")
                                 .arg(QDir::toNativeSeparators(path), OVFDModule::refusalReason(list.status)),
                             kw::MsgIcon::Caution);
      continue;
    }
    for (const SlotRow& row : SlotLists::parseListFile(list.bytes)) appendRow(row);
  }
  mFilling = false;
  // The old selection is gone, so the buttons are set again for the new list.
  rlb_Change();
  mUpdate = true;
}

// Splits the table's rows between the on-board file and the EEPROM file of the numbers chosen in
// the preferences and writes those files that differ. It does nothing while LoadROM is filling the
// table.
void RomWin::SaveROMdata() {
  const QString dir = folder();
  // A list shown without the rows of a file it could not read would be saved over that file.
  if (dir.isEmpty() || !mUpdate || !mWhole) return;
  const PreferClass& pref = *AppModule::gPref;
  const bool unused = pref.mEepromRom == SlotLists::kUnused;
  QList<SlotRow> onBoard, eeprom;
  // With the EEPROM unused there is only one file, so each row goes to it; otherwise isOnBoard
  // decides row by row.
  for (const SlotRow& row : rows()) (unused || SlotLists::isOnBoard(row) ? onBoard : eeprom) << row;
  std::vector<std::pair<QString, QList<SlotRow>>> files;
  files.emplace_back(SlotLists::onBoardFileName(pref.mBoardRom), onBoard);
  if (!unused) files.emplace_back(SlotLists::eepromFileName(pref.mEepromRom), eeprom);
  for (const auto& [name, list] : files) {
    const QString path = QDir(dir).filePath(name);
    const QByteArray bytes = SlotLists::listFileText(list);
    // Every focus loss saves: a file that already holds these rows is left alone, which spares
    // the disk a synchronised rewrite.
    QFile current(path);
    // The sizes are compared first, so the file is opened and read only when they match. A file
    // that cannot be opened counts as different and is written.
    if (current.size() == bytes.size() && current.open(QIODevice::ReadOnly) && current.readAll() == bytes) continue;
    // The comparison may have left the file open; it is released before saveWholeFile writes the
    // same path.
    current.close();
    QString error;
    if (!kw::saveWholeFile(path, bytes, &error))
      kw::platform().message(QStringLiteral("The slot list \"%1\" could not be saved.\n%2")
                                 .arg(QDir::toNativeSeparators(path), error),
                             kw::MsgIcon::Caution);
  }
}

// LOAD, LRUN and import need a slot that holds a program, which a non-empty headline shows. SAVE
// needs only a selected row, since an empty slot can be saved into.
void RomWin::rlb_Change() {
  const int r = selectedRow();
  const bool program = r >= 0 && !headlineOf(r).isEmpty();
  mImportBB->setEnabled(program);
  mLoadBB->setEnabled(program);
  mLrunBB->setEnabled(program);
  mSaveBB->setEnabled(r >= 0);
}

void RomWin::OnPM_Change() {
  // mUpdate is false while LoadROM itself moves the box, and that is not a choice by the user.
  if (!mUpdate || !AppModule::gPref) return;
  AppModule::gPref->mBoardRom = mOnPM->currentIndex();
  // The new number is stored before LoadROM runs, because LoadROM takes the file names from the
  // preferences and not from the boxes.
  AppModule::gPref->WriteData();
  LoadROM();
}

void RomWin::RomPM_Change() {
  if (!mUpdate || !AppModule::gPref) return;
  // Undoes the shift of the "Unused" entry: index 0 stores -1, and index 4, shown as "4", stores
  // 3.
  AppModule::gPref->mEepromRom = mRomPM->currentIndex() - 1;
  AppModule::gPref->WriteData();
  LoadROM();
}

// A missing terminal port counts as not connected. The user is told here, so callers simply return
// on false.
bool RomWin::connectedOrSay() {
  const kw::TermSendPort* term = kw::termSendPort();
  if (term && term->mConnected()) return true;
  kw::platform().beep();
  kw::platform().message(Localize::kNotConnectedP());
  return false;
}

void RomWin::SearchBB_Action() {
  if (!connectedOrSay()) return;
  const QString text = Localize::kDoyouwantto1() + QStringLiteral("On Board#") + mOnPM->currentText() +
                       QStringLiteral(" / EEPROM#") + mRomPM->currentText() + Localize::kDoyouwantto2();
  if (kw::platform().askYesNo(text)) DoSearch();
}

void RomWin::ImportBB_Action() {
  if (!connectedOrSay()) return;
  const std::optional<QString> slot = selectedSlot();
  if (!slot) return;
  if (kw::TermSendPort* term = kw::termSendPort()) term->DoAcquireList(*slot, nullptr);
}

void RomWin::SaveBB_Action() { runCommand(Command::Save); }
void RomWin::LoadBB_Action() { runCommand(Command::Load); }
void RomWin::LrunBB_Action() { runCommand(Command::Lrun); }

// Runs its checks before building the sequence: connection, selected row, a line the board can
// take, a numeric slot, and consent to overwrite. A failure or a "no" at one of them returns with
// nothing sent.
void RomWin::runCommand(Command command) {
  if (!connectedOrSay()) return;
  const int row = selectedRow();
  if (row < 0) return;
  const QString word = command == Command::Save ? QStringLiteral("SAVE")
                       : command == Command::Load ? QStringLiteral("LOAD")
                                                  : QStringLiteral("LRUN");
  // The command is a line typed to the board: one it would not keep as it stands (a slot text
  // from a list file holding a code the line editor acts on, or too long) is not typed at all.
  if (const OVFDModule::TypedProgram typed = OVFDModule::TypedLinesOfText(word + mRlb->item(row, 0)->text());
      !typed.ok()) {
    kw::platform().message(typed.refusal, kw::MsgIcon::Caution);
    return;
  }
  const std::optional<QString> chosen = selectedSlot();
  if (!chosen) return;
  const QString& slot = *chosen;
  // Only SAVE replaces what the slot holds, and a slot without a headline has nothing to lose, so
  // the question is asked just for SAVE on a filled slot.
  if (command == Command::Save && !headlineOf(row).isEmpty() &&
      !kw::platform().askYesNo(SlotLists::overwriteQuestion(slot)))
    return;
  kw::SendSequence s(kw::termSendPort());
  s.OnUnsent([] { kw::platform().beep(); });
  // The break goes first, so that a program running on the board is interrupted before the command
  // line is typed.
  s.Break();
  s.IfMirroring(std::move(kw::SendSequence().Mode(kw::MonitorMode::ESC)));
  s.Pause(20);
  // LRUN starts the loaded program, so a mirroring monitor is put in RUN mode before the line is
  // typed.
  if (command == Command::Lrun) s.IfMirroring(std::move(kw::SendSequence().Mode(kw::MonitorMode::RUN)));
  // The newline enters the command: LOAD with slot 12 is typed as "LOAD12" and a line end.
  s.Type(PadCommands::typedText(word + slot + u'\n'));
  // Gives the board time to carry out the command before the search that follows a SAVE.
  s.Pause(500);
  if (command == Command::Save) {
    // The sequence may reach this step after the window has been closed and deleted, so it holds a
    // guarded pointer and skips the search when that is null.
    QPointer<RomWin> self(this);
    s.Call([self] {
      if (self) self->DoSearch();
    });
  }
  kw::sequenceRunner().enqueue(std::move(s));
}

// Shows the wheel and disables the search button. Both stay that way until FinishSearchROM,
// SearchEnded or SearchFailed is called, so each outcome of a search has to reach one of them.
void RomWin::DoSearch() {
  mSearchPW->show();
  mSearchPW->raise();
  mSearchBB->setEnabled(false);
  kw::TermSendPort* term = kw::termSendPort();
  if (!term) {
    SearchFailed();
    return;
  }
  term->GetRomList();
}

// Lets applyReply work the board's reply into a copy of the rows, then carries the headlines back
// into the table. Slot texts and notes in the table are left as they are.
void RomWin::FinishSearchROM(const QByteArray& reply) {
  QList<SlotRow> list = rows();
  SlotLists::applyReply(list, reply);
  mFilling = true;
  // Bounded by both the table and the list, so neither is read past its end if applyReply changes
  // the number of rows.
  for (int r = 0; r < mRlb->rowCount() && r < list.size(); ++r) {
    QTableWidgetItem* item = mRlb->item(r, 1);
    if (item && item->data(Qt::UserRole).toString() != list[r].headline) item->setData(Qt::UserRole, list[r].headline);
  }
  mFilling = false;
  mRlb->viewport()->update();
  // Saved explicitly, because the itemChanged handler reacts only to the note column.
  SaveROMdata();
  mSearchBB->setEnabled(true);
  mSearchPW->hide();
}

void RomWin::SearchEnded() {
  mSearchPW->hide();
  mSearchBB->setEnabled(true);
}

// Ends the search before showing the message, so the wheel is already hidden and the button usable
// when the user reads it.
void RomWin::SearchFailed() {
  SearchEnded();
  kw::platform().message(Localize::kNoAnswerFromBoard(), kw::MsgIcon::Caution);
}

// Centres the wheel in the window. It runs on show and on each resize, as no layout moves the
// wheel.
void RomWin::SearchPWpos() {
  mSearchPW->move(SlotLists::centredEdge(width(), mSearchPW->width()),
                  SlotLists::centredEdge(height(), mSearchPW->height()));
}
