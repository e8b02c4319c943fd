/*
 * Runs the single program-list window: an upper list (rlb) of one folder, a lower list (slb) with
 * the files of the folder picked above, and a place where a text, a page or a picture is
 * previewed. The constructor leaves the lists empty; LoadDATA fills the upper one. From then on a
 * selection change runs rlb_Change or slb_Change, which hand a file to DoOpenData, and that loads
 * the content and sets the pane and the buttons. Rows carry their paths as item data, and Open and
 * Stack work on those paths through selectionList. Lists are refilled with their signals blocked,
 * so no handler sees a half-filled one.
 */
#include "browsers/DataWin.h"

#include "browsers/FolderLists.h"
#include "browsers/LocalPageView.h"
#include "browsers/ProgramStack.h"
#include "browsers/StripeDelegate.h"
#include "charset/OVFDModule.h"
#include "controls/Anchors.h"
#include "controls/ImageCC.h"
#include "controls/imSplitter.h"
#include "formats/FileTypes1.h"
#include "platform/BrowserHostPort.h"
#include "platform/FileDispatchPort.h"
#include "platform/MenuPort.h"
#include "platform/PlatformServices.h"
#include "platform/Pictures.h"
#include "platform/SafeSave.h"
#include "platform/SaveAsDialog.h"
#include "platform/UserLinks.h"
#include "platform/WinModule.h"
#include "prefs/Localize.h"
#include "prefs/PreferClass.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QUrl>

#include <algorithm>

namespace {

// A QPointer goes null by itself when the window is deleted, so after a close existing() gives
// nullptr and instance() builds a new window.
QPointer<DataWin> sDataWin;
// The item data role that holds a row's full path; addRow writes it, and the handlers read it back
// instead of the visible text.
constexpr int kTagRole = Qt::UserRole;

PreferClass* pref() { return AppModule::gPref; }

// Empty without preferences. The index is not checked, so it must lie within mOrvaneFont; this
// window uses 0 to 2.
QString fontFamily(int index) { return pref() ? pref()->mOrvaneFont[std::size_t(index)] : QString(); }

QListWidget* makeList(QWidget* parent, const char* name, const QRect& r) {
  auto* list = new QListWidget(parent);
  list->setObjectName(QLatin1String(name));
  list->setGeometry(r);
  // Several rows can be selected: Open and Stack take them all, while the preview follows only the
  // lowest selected row.
  list->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  list->setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
  browsers::stripe(list);
  return list;
}

QPushButton* makeButton(QWidget* parent, const char* name, const QRect& r, const QString& caption) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(QLatin1String(name));
  b->setGeometry(r);
  return b;
}

void addRow(QListWidget* list, const browsers::ListRow& row) {
  // Constructing the item with the list as parent appends it and gives the list ownership, so it
  // is never deleted here.
  auto* item = new QListWidgetItem(row.text, list);
  item->setData(kTagRole, row.tag);
  if (row.icon == browsers::RowIcon::Folder) item->setIcon(QIcon(QPixmap::fromImage(kw::_x_Folder16())));
  if (row.icon == browsers::RowIcon::File) item->setIcon(QIcon(QPixmap::fromImage(kw::_x_OVFile16())));
}

// The lowest selected row, -1 when none is.
int selectedRow(const QListWidget* list) {
  int lowest = -1;
  // selectedIndexes() promises no order, so the minimum is searched for: rows 5, 2 and 7 selected
  // give 2.
  for (const QModelIndex& i : list->selectionModel()->selectedIndexes())
    if (lowest < 0 || i.row() < lowest) lowest = i.row();
  return lowest;
}

QStringList selectedTags(const QListWidget* list) {
  QList<int> rows;
  for (const QModelIndex& i : list->selectionModel()->selectedIndexes()) rows << i.row();
  // Brings the selection into list order, whatever order the rows were clicked in: row 4 picked
  // before row 1 still gives the tags of 1, then 4. This is the order in which buildStack receives
  // the programs.
  std::sort(rows.begin(), rows.end());
  QStringList tags;
  for (int r : rows) tags << list->item(r)->data(kTagRole).toString();
  return tags;
}

// The Directory button: the folder's name, shortened in the middle with an ellipsis when the
// button is too narrow for it (the whole name then in its tip), again whenever its width changes.
class FolderButton : public QPushButton {
public:
  using QPushButton::QPushButton;

  void setFolderName(const QString& name) {
    // The full name is kept apart from the button's text, which may be the shortened form; each
    // refit starts from the full name, so a widened button can show it whole again.
    mName = name;
    fit();
  }

protected:
  void resizeEvent(QResizeEvent* event) override {
    QPushButton::resizeEvent(event);
    fit();
  }
  void changeEvent(QEvent* event) override {
    QPushButton::changeEvent(event);
    // A new font or style changes the width of the text or the margins without any resize, so the
    // name has to be fitted again here as well.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) fit();
  }

private:
  QString mName;

  void fit() {
    QStyleOptionButton opt;
    opt.initFrom(this);
    // The style's button margin on each side keeps the name off the frame.
    const int room = style()->subElementRect(QStyle::SE_PushButtonContents, &opt, this).width() -
                     style()->pixelMetric(QStyle::PM_ButtonMargin, &opt, this);
    const QString shown = fontMetrics().elidedText(mName, Qt::ElideMiddle, room);
    setText(shown);
    // The tip appears only when the name was really cut; otherwise an older tip is removed.
    setToolTip(shown == mName ? QString() : mName);
  }
};

// The text preview's context menu carries Copy as ASCII.
class PreviewText : public QTextEdit {
public:
  PreviewText(DataWin* win, QWidget* parent) : QTextEdit(parent), mWin(win) {}

protected:
  void contextMenuEvent(QContextMenuEvent* event) override {
    // The caller owns the menu this returns, hence the delete below. exec() blocks until the menu
    // closes, so the action has run by then.
    QMenu* menu = createStandardContextMenu(event->pos());
    QAction* ascii = menu->addAction(QStringLiteral("Copy as ASCII"));
    ascii->setEnabled(textCursor().hasSelection());
    connect(ascii, &QAction::triggered, this, [this] { mWin->EditCopyAsASCII_Action(); });
    menu->exec(event->globalPos());
    delete menu;
  }

private:
  DataWin* mWin;
};

}  // namespace

DataWin* DataWin::instance() {
  if (!sDataWin) {
    // The new window is shown but its lists are still empty; a caller wanting content follows with
    // LoadDATA.
    sDataWin = new DataWin;
    sDataWin->show();
  }
  return sDataWin;
}

// Unlike instance(), this never creates the window, so callers must be ready for nullptr.
DataWin* DataWin::existing() { return sDataWin; }

QString DataWin::flashAirAddress() {
  // The card's page is its base address with a slash; the base is a preference (no trailing slash).
  const QString base = AppModule::gPref ? AppModule::gPref->mFlashAirURL : QString();
  // Without preferences the base is empty and the result is just the slash.
  return base + QLatin1Char('/');
}

DataWin::DataWin() : QWidget(nullptr, Qt::Window) {
  WinModule::KeepOnScreen(this);
  setObjectName(QStringLiteral("DataWin"));
  // Closing deletes the object, and with it the child controls; pointers to the window kept
  // elsewhere must not outlive the close.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Program List"));
  setMinimumSize(64, 64);
  setMaximumSize(32000, 32000);
  resize(720, 500);

  // The left column adds up without gaps: rlb covers 28 to 300, the splitter 300 to 312 and slb
  // 312 to 500, the window's starting height. A change to one rectangle needs the others moved
  // too.
  mRlb = makeList(this, "rlb", QRect(0, 28, 185, 272));
  mListEF = new PreviewText(this, this);
  mListEF->setObjectName(QStringLiteral("ListEF"));
  mListEF->setGeometry(197, 30, 520, 470);
  mListEF->setAcceptRichText(false);
  mListEF->setFrameShape(QFrame::NoFrame);
  mListEF->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Black on white is set explicitly, so the preview does not take its colours from a dark system
  // palette.
  QPalette pal = mListEF->palette();
  pal.setColor(QPalette::Base, Qt::white);
  pal.setColor(QPalette::Text, Qt::black);
  mListEF->setPalette(pal);
  mSlb = makeList(this, "slb", QRect(0, 312, 185, 188));
  mOpenBB = makeButton(this, "OpenBB", QRect(200, 3, 100, 22), Localize::kOpen());
  mOpenBB->setIcon(QIcon(QPixmap::fromImage(kw::_x_OpenFilesmall())));
  // Open and Stack start disabled; DoOpenData enables them once it has shown a text.
  mOpenBB->setEnabled(false);
  mListHV = new LocalPageView(true, this);
  mListHV->setObjectName(QStringLiteral("ListHV"));
  // A web view makes its drawing surface with its first page. Made now, before the window, the
  // window starts with the surface it needs; made at the first page preview, the window would be
  // made again then (it flickers, and without a window manager jumps to the screen's corner).
  mListHV->setUrl(QUrl(QStringLiteral("about:blank")));
  mListHV->hide();
  mListCC = new ImageCC(this);
  mListCC->setObjectName(QStringLiteral("ListCC"));
  mListCC->setFocusPolicy(Qt::NoFocus);
  auto* directory = new FolderButton(this);
  directory->setObjectName(QStringLiteral("DirectoryBB"));
  directory->setGeometry(0, 3, 185, 22);
  // The member is declared as a plain QPushButton because FolderButton exists only in this file;
  // LoadDATA casts it back, so the object made here must stay a FolderButton.
  mDirectoryBB = directory;
  QFont small = mDirectoryBB->font();
  small.setPointSize(11);
  mDirectoryBB->setFont(small);
  directory->setFolderName(QStringLiteral("Directory"));
  mSaveConvPM = new QComboBox(this);
  mSaveConvPM->setObjectName(QStringLiteral("SaveConvPM"));
  mSaveConvPM->addItems({"ASCII (CRLF)", "UTF-16", "UTF-8", "ASCII (LF)", "Memory", "HTML", "JPEG", "PNG", "TIFF"});
  mSaveConvPM->setCurrentIndex(4);
  mSaveAsBtn = makeButton(this, "SaveAsBtn", QRect(627, -76, 90, 22), QStringLiteral("Save as ..."));
  // Never seen: they lie above the window and save nothing.
  for (QWidget* w : {static_cast<QWidget*>(mSaveConvPM), static_cast<QWidget*>(mSaveAsBtn)}) {
    w->setEnabled(false);
    w->setFocusPolicy(Qt::NoFocus);
    w->hide();
  }
  mSplitter1 = new imSplitter(this);
  mSplitter1->setObjectName(QStringLiteral("imSplitter1"));
  mSplitter1->setGeometry(186, 28, 12, 470);
  mSplitter2 = new imSplitter(this);
  mSplitter2->setObjectName(QStringLiteral("imSplitter2"));
  mSplitter2->setGeometry(0, 300, 185, 12);
  mLaunchAirPB = makeButton(this, "LaunchAirPB", QRect(597, 3, 120, 22), QStringLiteral("Launch FlashAir"));
  mStackBB = makeButton(this, "StackBB", QRect(302, 3, 100, 22), Localize::kStackFile());
  mStackBB->setIcon(QIcon(QPixmap::fromImage(kw::_x_disc())));
  mStackBB->setEnabled(false);

  // ListEF_Open: the main board font at 125 % line height; ListHV_Open, ListCC_Open: the text
  // preview's rectangle.
  mListEF->setFont(QFont(fontFamily(0)));
  mListHV->setGeometry(mListEF->geometry());
  mListCC->setGeometry(mListEF->geometry());
  showPane(mListEF);  // the three previews share one place: one shows at a time

  // The three previews get identical anchors because they share one rectangle; different ones
  // would let them drift apart when the window is resized.
  auto* anchors = new Anchors(this);
  anchors->anchor(mRlb, Anchors::Left | Anchors::Top);
  anchors->anchor(mListEF, Anchors::All);
  anchors->anchor(mSlb, Anchors::Left | Anchors::Top | Anchors::Bottom);
  anchors->anchor(mOpenBB, Anchors::Left | Anchors::Top);
  anchors->anchor(mListHV, Anchors::All);
  anchors->anchor(mListCC, Anchors::All);
  anchors->anchor(mDirectoryBB, Anchors::Left | Anchors::Top);
  anchors->anchor(mSplitter1, Anchors::Left | Anchors::Top | Anchors::Bottom);
  anchors->anchor(mSplitter2, Anchors::Left | Anchors::Top);
  anchors->anchor(mLaunchAirPB, Anchors::Right | Anchors::Top);
  anchors->anchor(mStackBB, Anchors::Left | Anchors::Top);

  for (imSplitter* s : {mSplitter1, mSplitter2}) {
    s->DockBefore = s->DockAfter = true;
    s->DockBeforeSize = s->DockAfterSize = 40;
    s->MinBeforeArea = 30;
    s->MinAfterArea = 20;
    s->DoubleClickAction = 0;
  }
  // The flag tells the side of the bar: true for the left column before it, false for the previews
  // after it. A control missing here would stay behind when the bar is dragged. The three buttons
  // on the right are registered through the NoResize form.
  mSplitter1->AddControl(mRlb, true);
  mSplitter1->AddControl(mSlb, true);
  mSplitter1->AddControl(mDirectoryBB, true);
  mSplitter1->AddControl(mListEF, false);
  mSplitter1->AddControl(mListHV, false);
  mSplitter1->AddControl(mListCC, false);
  mSplitter1->AddControlNoResize(mOpenBB, false);
  mSplitter1->AddControlNoResize(mStackBB, false);
  mSplitter1->AddControlNoResize(mLaunchAirPB, false);
  // rlb belongs to both splitters, as its right edge meets the upright bar and its lower edge the
  // level one.
  mSplitter2->AddControl(mRlb, true);
  mSplitter2->AddControl(mSlb, false);

  // DirectoryBB_Open.
  if (pref() && !pref()->mDATAFolder.isEmpty()) directory->setFolderName(QFileInfo(pref()->mDATAFolder).fileName());

  // Connected after all the controls exist, since the handlers touch both lists, the previews and
  // the buttons.
  connect(mRlb, &QListWidget::itemSelectionChanged, this, [this] { rlb_Change(); });
  connect(mSlb, &QListWidget::itemSelectionChanged, this, [this] { slb_Change(); });
  connect(mRlb, &QListWidget::itemDoubleClicked, this, [this] { rlb_DoubleClick(); });
  connect(mOpenBB, &QPushButton::clicked, this, [this] { OpenBB_Action(); });
  connect(mStackBB, &QPushButton::clicked, this, [this] { StackBB_Action(); });
  connect(mDirectoryBB, &QPushButton::clicked, this, [this] { DirectoryBB_Action(); });
  connect(mLaunchAirPB, &QPushButton::clicked, this, [this] { LaunchAirPB_Action(); });
  kw::menu::bindHandler(this, QStringLiteral("EditCopyAsASCII"), [this] { return EditCopyAsASCII_Action(); });
  // Paired with the report of false in closeEvent; the host may be absent, in which case nothing
  // is reported.
  if (kw::BrowserHostPort* host = kw::browserHostPort()) host->setBrowserOpen(kw::Browser::Data, true);
}

DataWin::~DataWin() = default;

void DataWin::closeEvent(QCloseEvent* event) {
  if (kw::BrowserHostPort* host = kw::browserHostPort()) host->setBrowserOpen(kw::Browser::Data, false);
  QWidget::closeEvent(event);
}

void DataWin::setButtons(bool open, bool stack) {
  mOpenBB->setEnabled(open);
  mStackBB->setEnabled(stack);
}

// Expects one of the three previews; any other pointer hides them all.
void DataWin::showPane(QWidget* pane) {
  mListEF->setVisible(pane == mListEF);
  mListHV->setVisible(pane == mListHV);
  mListCC->setVisible(pane == mListCC);
}

void DataWin::setText(const QString& text, const QString& family) {
  // The font first, so the text is laid out once; the new lines take the first block's spacing.
  mListEF->setFont(QFont(family));
  mListEF->clear();
  QTextCursor c(mListEF->document());
  QTextBlockFormat spacing;
  spacing.setLineHeight(125, QTextBlockFormat::ProportionalHeight);
  c.setBlockFormat(spacing);
  c.insertText(text);
  // Inserting text marks the document as modified, although the user has changed nothing, so the
  // mark is taken back.
  mListEF->document()->setModified(false);
  mListEF->update();
}

void DataWin::clearPreviews() {
  mListEF->clear();
  mListEF->update();
  mListCC->SetPicture(QImage());
}

void DataWin::LoadDATA(const QString& folder) {
  // The condition covers both tests: only an empty folder with preferences present is replaced by
  // the data folder. Without preferences an empty folder stays empty.
  const QString target = folder.isEmpty() && pref() ? pref()->mDATAFolder : folder;
  // Remembered for DirectoryBB_Action, which opens this folder.
  mTrgFldr = target;
  static_cast<FolderButton*>(mDirectoryBB)->setFolderName(QFileInfo(target).fileName());
  // Clearing a list with a selection would emit itemSelectionChanged and start rlb_Change in the
  // middle of the refill.
  const QSignalBlocker block(mRlb);
  mRlb->clear();
  for (const browsers::ListRow& row : browsers::listDataFolder(target)) addRow(mRlb, row);
  setButtons(false, false);
  clearPreviews();
}

void DataWin::DoOpenData(const QString& file) {
  using browsers::Preview;
  // The kind comes from the name alone. For .BAS and .BIN it also depends on the mBASisText
  // preference, which counts as off when there are no preferences.
  const Preview kind = browsers::previewOf(QFileInfo(file).fileName(), pref() && pref()->mBASisText);
  // Every ending the two lists admit has a preview kind, so this is reached only when a caller
  // passes some other file. The window is then left as it was.
  if (kind == Preview::None) return;
  const browsers::PreviewContent shown = browsers::loadPreview(file, kind);
  if (!shown.refusal.isEmpty()) {
    // Nothing of the file is shown, so nothing offers to act on it.
    showPane(mListEF);
    mListCC->SetPicture(QImage());
    setText(shown.refusal, QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
    setButtons(false, false);
    return;
  }
  switch (kind) {
    // loadPreview has only checked the file; the page view reads it itself.
    case Preview::Html:
      showPane(mListHV);
      mListHV->showFile(file);
      setButtons(false, false);
      return;
    case Preview::Picture:
      showPane(mListCC);
      mListCC->SetPicture(shown.picture);
      mOpenBB->setEnabled(false);
      return;
    // The text kinds end here: source text in the system font, scripts in font 2, and programs,
    // memory images and links in font 1. Only these enable Open and Stack.
    default: {
      showPane(mListEF);
      const QString family = kind == Preview::SourceText ? QFontDatabase::systemFont(QFontDatabase::GeneralFont).family()
                             : kind == Preview::Script   ? fontFamily(2)
                                                         : fontFamily(1);
      setText(shown.text, family);
      setButtons(true, true);
    }
  }
}

void DataWin::rlb_Change() {
  const int row = selectedRow(mRlb);
  // Row 0 is the parent row "..", which listDataFolder keeps first, and -1 means no selection;
  // neither has anything to preview. Going up takes a double click.
  if (row < 1) {
    mSlb->clear();
    setButtons(false, false);
    clearPreviews();
    return;
  }
  const QString tag = mRlb->item(row)->data(kTagRole).toString();
  const QFileInfo info(tag);
  // A file or folder removed since the listing is passed over, and the lower list and preview stay
  // as they are.
  if (tag.isEmpty() || !info.exists()) return;
  {
    // Without the block, clearing a selected row would call slb_Change, which empties the text
    // preview.
    const QSignalBlocker block(mSlb);
    mSlb->clear();
  }
  setButtons(false, false);
  if (info.isDir()) {
    const QSignalBlocker block(mSlb);
    // listFileList returns files only, so the lower list never leads deeper; a subfolder is
    // reached by a double click in the upper list.
    for (const browsers::ListRow& r : browsers::listFileList(tag)) addRow(mSlb, r);
  } else if (!info.isHidden()) {
    DoOpenData(tag);
  }
}

void DataWin::slb_Change() {
  const int row = selectedRow(mSlb);
  // The lower list has no parent row, so row 0 is a real file here, and the test is for below 0
  // rather than below 1 as in rlb_Change.
  if (row < 0) {
    setButtons(false, false);
    mListEF->clear();
    mListEF->update();
    return;
  }
  const QString tag = mSlb->item(row)->data(kTagRole).toString();
  const QFileInfo info(tag);
  if (!tag.isEmpty() && info.exists() && !info.isDir()) DoOpenData(tag);
}

void DataWin::rlb_DoubleClick() {
  const int row = selectedRow(mRlb);
  if (row < 0) return;
  const QString tag = mRlb->item(row)->data(kTagRole).toString();
  // The parent row counts here: in /a/b its tag is /a, so a double click loads /a. At the root its
  // tag is empty and nothing happens. The tag is a copy, so it survives LoadDATA clearing the
  // list.
  if (!tag.isEmpty() && QFileInfo(tag).isDir()) LoadDATA(tag);
}

void DataWin::DirectoryBB_Action() {
  // mTrgFldr is empty until the first LoadDATA, and the folder may have vanished since; in both
  // cases the button does nothing.
  if (!mTrgFldr.isEmpty() && QFileInfo(mTrgFldr).isDir()) kw::platform().openUrl(QUrl::fromLocalFile(mTrgFldr));
}

void DataWin::LaunchAirPB_Action() { kw::openUserLink(flashAirAddress()); }

// Folders can be among the entries, and the parent row at a root adds an empty string, so users of
// the list must allow for both.
QStringList DataWin::selectionList() const { return selectedTags(mRlb) + selectedTags(mSlb); }

void DataWin::OpenBB_Action() {
  // The loop runs over a list made once at the start, so a selection that changes while files open
  // does not alter which files are taken.
  for (const QString& entry : selectionList()) {
    const QFileInfo info(entry);
    // Folders have no window to open in.
    if (entry.isEmpty() || !info.exists() || info.isDir()) continue;
    // Files ending in .c or .ias go to the host's OpenB2P, the rest to the file dispatcher. If the
    // port in question is absent, the file is skipped without a message.
    if (browsers::opensInConverter(info.fileName())) {
      if (kw::BrowserHostPort* host = kw::browserHostPort()) host->OpenB2P(entry);
    } else if (kw::FileDispatchPort* dispatcher = kw::fileDispatchPort()) {
      dispatcher->DoFileOpen(entry);
    }
  }
  // Called once after the loop, even when no entry was opened.
  if (kw::BrowserHostPort* host = kw::browserHostPort()) host->clearWebFlag();
}

void DataWin::StackBB_Action() {
  const std::optional<QString> destination = AppModule::MySaveAsDialog(
      pref() ? pref()->mDATAFolder : QString(), Localize::kSelectAndSave(), QStringLiteral("Untitled.bin"),
      Localize::kSave(), FileTypes1::dialogFilter(QStringLiteral("MEMTYPE")));
  // A dismissed dialog ends here, before any selected file is read.
  if (!destination) return;
  const browsers::StackResult stack = browsers::buildStack(selectionList());
  if (!stack.error.isEmpty()) {
    kw::platform().message(stack.error, kw::MsgIcon::Caution);
    return;
  }
  // No error but no bytes either: stopping here keeps an empty stack from replacing the chosen
  // file.
  if (stack.bytes.isEmpty()) return;
  QString why;
  if (!kw::saveWholeFile(*destination, stack.bytes, &why)) {
    kw::platform().message(QStringLiteral("The stack file “%1” could not be written: %2")
                               .arg(QDir::toNativeSeparators(*destination), why),
                           kw::MsgIcon::Caution);
    return;
  }
  // The note is shown only after the file has been written, so it never accompanies a failed save.
  if (!stack.note.isEmpty()) kw::platform().message(stack.note, kw::MsgIcon::Note);
  if (QFileInfo::exists(*destination))
    if (kw::FileDispatchPort* dispatcher = kw::fileDispatchPort()) dispatcher->DoFileOpen(*destination);
}

bool DataWin::EditCopyAsASCII_Action() {
  // Qt separates the blocks of a selection with U+2029 instead of a line feed, so they are turned
  // back before the conversion: two selected lines become "A\nB".
  const QString selected = mListEF->textCursor().selectedText().replace(QChar(0x2029), QLatin1Char('\n'));
  const QByteArray bytes = OVFDModule::U8toASCII(selected);
  // Latin-1 maps each byte to exactly one character, so no byte of the result is merged or
  // rejected as UTF-8 could do.
  QApplication::clipboard()->setText(QString::fromLatin1(bytes));
  return true;
}
