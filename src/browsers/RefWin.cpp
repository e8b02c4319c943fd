/*
 * Shows a single reference window that reads command texts from folders on disk. Choosing a folder
 * in mCmdPM runs LoadRefer, which fills mRlb with one row per command and stores each text in its
 * row; selecting a row runs rlb_Change, which copies that text into mRefEF without reading the
 * folder again. The file-level pointer sRefWin tracks the window, and the browser host is told
 * when it opens and closes.
 */
#include "browsers/RefWin.h"

#include "browsers/FolderLists.h"
#include "browsers/StripeDelegate.h"
#include "platform/AppLinks.h"
#include "platform/BrowserHostPort.h"
#include "platform/PlatformServices.h"
#include "platform/WinModule.h"
#include "prefs/Localize.h"
#include "prefs/PreferClass.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTreeWidget>
#include <QUrl>

namespace {
// Being a QPointer, it turns null when the closed window deletes itself, so instance() then builds
// a new one.
QPointer<RefWin> sRefWin;
constexpr int kTextRole = Qt::UserRole;
}  // namespace

LinkLabel::LinkLabel(const QString& text, QString url, QWidget* parent) : QLabel(text, parent), mUrl(std::move(url)) {
  setAlignment(Qt::AlignCenter);
  QFont f = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  f.setPointSize(11);
  f.setUnderline(false);
  setFont(f);
  setColour(Qt::black);
  setCursor(Qt::ArrowCursor);
}

// The label's own palette is copied and only WindowText replaced, so its other colours stay as
// they were.
void LinkLabel::setColour(const QColor& colour) {
  QPalette p = palette();
  p.setColor(QPalette::WindowText, colour);
  setPalette(p);
}

void LinkLabel::enterEvent(QEnterEvent* event) {
  setCursor(Qt::PointingHandCursor);
  setColour(QColor(0x00, 0x00, 0xFF));
  QLabel::enterEvent(event);
}

void LinkLabel::leaveEvent(QEvent* event) {
  setCursor(Qt::ArrowCursor);
  setColour(Qt::black);
  QLabel::leaveEvent(event);
}

// The page opens on the press, not the release, and for the left button only.
void LinkLabel::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) kw::platform().openUrl(QUrl(mUrl));
  QLabel::mousePressEvent(event);
}

RefWin* RefWin::instance() {
  if (!sRefWin) {
    sRefWin = new RefWin;
    sRefWin->show();
  }
  return sRefWin;
}

RefWin* RefWin::existing() { return sRefWin; }

RefWin::RefWin() : QWidget(nullptr, Qt::Window) {
  WinModule::KeepOnScreen(this);
  setObjectName(QStringLiteral("RefWin"));
  // Closing deletes the window, so a pointer from instance() or existing() must not be kept past
  // that.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(Localize::kBASICCMD());
  setMinimumSize(64, 64);
  resize(640, 420);
  const QFont system = QFontDatabase::systemFont(QFontDatabase::GeneralFont);

  mCmdPM = new QComboBox(this);
  mCmdPM->setObjectName(QStringLiteral("CmdPM"));
  mLabel1 = new LinkLabel(QStringLiteral("Show Orvane-BASIC command reference page by Quillin."),
                          AppLinks::kCommandReference, this);
  mLabel1->setObjectName(QStringLiteral("Label1"));
  mRlb = new QTreeWidget(this);
  mRlb->setObjectName(QStringLiteral("rlb"));
  mRlb->setColumnCount(1);
  mRlb->setHeaderLabels({QStringLiteral("Command")});
  mRlb->setRootIsDecorated(false);
  mRlb->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  mRlb->setFont(system);
  browsers::stripe(mRlb);
  mRefEF = new QPlainTextEdit(this);
  mRefEF->setObjectName(QStringLiteral("RefEF"));
  mRefEF->setReadOnly(true);
  mRefEF->setFrameShape(QFrame::NoFrame);
  mRefEF->setFont(system);
  mRefEF->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  mRefEF->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  QPalette pal = mRefEF->palette();
  pal.setColor(QPalette::Base, Qt::white);
  pal.setColor(QPalette::Text, Qt::black);
  mRefEF->setPalette(pal);

  // Runs before the connections below, so selecting the first folder here does not call LoadRefer.
  // The rows appear once LoadRefer is called or another folder is picked.
  CmdPM_Open();
  connect(mCmdPM, &QComboBox::currentIndexChanged, this, [this] { LoadRefer(); });
  connect(mRlb, &QTreeWidget::itemSelectionChanged, this, [this] { rlb_Change(); });
  if (kw::BrowserHostPort* host = kw::browserHostPort()) host->setBrowserOpen(kw::Browser::Ref, true);
}

RefWin::~RefWin() = default;

void RefWin::closeEvent(QCloseEvent* event) {
  if (kw::BrowserHostPort* host = kw::browserHostPort()) host->setBrowserOpen(kw::Browser::Ref, false);
  QWidget::closeEvent(event);
}

// The children have no layout manager, so each resize places them by hand. At 640x420 the list is
// 140x388 and the text 500x388; the max calls stop a narrow window giving negative sizes, as the
// label would get at a width of 64.
void RefWin::resizeEvent(QResizeEvent* event) {
  const int w = width(), h = height();
  mCmdPM->setGeometry(4, 4, 180, 24);
  mLabel1->setGeometry(190, 4, std::max(0, w - 194), 24);
  mRlb->setGeometry(0, 32, 140, std::max(0, h - 32));
  mRefEF->setGeometry(140, 32, std::max(0, w - 140), std::max(0, h - 32));
  QWidget::resizeEvent(event);
}

// Entries show only the folder's last name and carry the full path as item data, so two folders of
// the same name stay distinct. Without preferences the box stays empty.
void RefWin::CmdPM_Open() {
  mCmdPM->clear();
  if (PreferClass* pref = AppModule::gPref) {
    for (const QString& folder : pref->mCmdFolder)
      if (!folder.isEmpty() && QFileInfo(folder).isDir()) mCmdPM->addItem(QFileInfo(folder).fileName(), folder);
  }
  if (mCmdPM->count() > 0) mCmdPM->setCurrentIndex(0);
}

void RefWin::LoadRefer() {
  const int index = mCmdPM->currentIndex();
  if (index < 0) return;
  const QString folder = mCmdPM->itemData(index).toString();
  // The folder may have gone since the box was filled. Returning before the clear keeps the old
  // rows.
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) return;
  // Keeps rlb_Change from running while rows are replaced; mRefEF goes on showing the last chosen
  // text until a new row is selected.
  const QSignalBlocker block(mRlb);
  mRlb->clear();
  for (const browsers::TextRow& row : browsers::loadReferFolder(folder)) {
    auto* item = new QTreeWidgetItem(mRlb, {row.text});
    item->setData(0, kTextRole, row.body);
  }
}

void RefWin::rlb_Change() {
  const QList<QTreeWidgetItem*> selected = mRlb->selectedItems();
  // A cleared selection leaves the shown text in place.
  if (selected.isEmpty()) return;
  mRefEF->setPlainText(selected.first()->data(0, kTextRole).toString());
}
