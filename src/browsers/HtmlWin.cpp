/*
 * Runs one top-level window, which instance() makes and shows on first use. LoadHTML fills the
 * list, each row carrying its file's path as hidden data; choosing a row runs rlb_Change, which
 * reads the path back and hands it to the page view. The host port, when there is one, is told of
 * opening and closing, so the two calls must stay paired.
 */
#include "browsers/HtmlWin.h"

#include "browsers/FolderLists.h"
#include "browsers/LocalPageView.h"
#include "browsers/StripeDelegate.h"
#include "platform/BrowserHostPort.h"
#include "platform/WinModule.h"
#include "prefs/Localize.h"
#include "prefs/PreferClass.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QListWidget>
#include <QPointer>

namespace {
// Closing deletes the window (WA_DeleteOnClose) and this pointer then turns null by itself, so the
// next instance() builds a new one.
QPointer<HtmlWin> sHtmlWin;
constexpr int kTagRole = Qt::UserRole;
}  // namespace

HtmlWin* HtmlWin::instance() {
  if (!sHtmlWin) {
    sHtmlWin = new HtmlWin;
    sHtmlWin->show();
  }
  return sHtmlWin;
}

HtmlWin* HtmlWin::existing() { return sHtmlWin; }

HtmlWin::HtmlWin() : QWidget(nullptr, Qt::Window) {
  WinModule::KeepOnScreen(this);
  setObjectName(QStringLiteral("HtmlWin"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(Localize::kReference());
  setMinimumSize(64, 64);
  // The window is still hidden, so Qt holds the resize event back until show(), by which time the
  // two children that resizeEvent moves exist.
  resize(700, 500);
  mRlb = new QListWidget(this);
  mRlb->setObjectName(QStringLiteral("rlb"));
  mRlb->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  mRlb->setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
  browsers::stripe(mRlb);
  mHtmlView = new LocalPageView(false, this);
  mHtmlView->setObjectName(QStringLiteral("HtmlView"));
  connect(mRlb, &QListWidget::itemSelectionChanged, this, [this] { rlb_Change(); });
  if (kw::BrowserHostPort* host = kw::browserHostPort()) host->setBrowserOpen(kw::Browser::Html, true);
}

HtmlWin::~HtmlWin() = default;

void HtmlWin::closeEvent(QCloseEvent* event) {
  if (kw::BrowserHostPort* host = kw::browserHostPort()) host->setBrowserOpen(kw::Browser::Html, false);
  QWidget::closeEvent(event);
}

void HtmlWin::resizeEvent(QResizeEvent* event) {
  mRlb->setGeometry(0, 0, 180, height());
  mHtmlView->setGeometry(180, 0, std::max(0, width() - 180), height());
  QWidget::resizeEvent(event);
}

void HtmlWin::LoadHTML() {
  const QString folder = AppModule::gPref ? AppModule::gPref->mHTMLFolder : QString();
  for (const browsers::PageRow& row : browsers::listHtmlFolder(folder)) {
    auto* item = new QListWidgetItem(row.text, mRlb);
    item->setData(kTagRole, row.path);
  }
}

void HtmlWin::rlb_Change() {
  const QList<QListWidgetItem*> selected = mRlb->selectedItems();
  if (selected.isEmpty()) return;
  const QString path = selected.first()->data(kTagRole).toString();
  // The file may have gone since the list was filled; then the page shown before stays.
  if (!path.isEmpty() && QFileInfo(path).isFile()) mHtmlView->showFile(path);
}
