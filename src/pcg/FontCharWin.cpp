// The board font viewer window.
#include "pcg/FontCharWin.h"

#include "pcg/PaintCanvas.h"
#include "pcg/PcgData.h"
#include "platform/MenuPort.h"
#include "platform/WinModule.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>

// Shows one board font at a time: DrawFont renders the chosen family into mPic, which the canvas
// paints and the text field lists as row bytes. The constructor builds and connects the controls,
// but the popup is filled on the first show, which also draws the first font. The window is kept
// in a QPointer that turns null once closing has deleted it, so a later instance() call builds a
// new one.
FontCharWin* FontCharWin::instance() {
  if (!sInstance) {
    sInstance = new FontCharWin;
    sInstance->setAttribute(Qt::WA_DeleteOnClose);
  }
  return sInstance;
}

FontCharWin::FontCharWin(QWidget* parent) : QMainWindow(parent) {
  WinModule::KeepOnScreen(this);
  setWindowTitle(QStringLiteral("Font Char code"));
  setMenuBar(kw::menu::makeMenuBar(this));
  auto* content = new QWidget(this);
  content->setObjectName(QStringLiteral("content"));
  setCentralWidget(content);

  // Every control follows the left and top edges only: nothing moves when the window resizes.
  mPopupMenu1 = new QComboBox(content);
  mPopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
  mPopupMenu1->setGeometry(20, 20, 257, 20);

  mCv = new PaintCanvas(content);
  mCv->setObjectName(QStringLiteral("cv"));
  mCv->setGeometry(20, 52, 256, 256);
  mCv->setFocusPolicy(Qt::NoFocus);

  mCh = new QPlainTextEdit(content);
  mCh->setObjectName(QStringLiteral("ch"));
  mCh->setGeometry(310, 50, 256, 256);
  mCh->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  mCh->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  mCh->setTabChangesFocus(true);
  setTabOrder(mPopupMenu1, mCh);

  connect(mPopupMenu1, &QComboBox::currentIndexChanged, this, &FontCharWin::PopupMenu1_Change);
  mCv->Paint = [this](QPainter& g) { cv_Paint(g); };
  kw::menu::bindHandler(this, QStringLiteral("FileClose"), [this] { return _FileClose_Action(); });

  // menuWidget() can be null, which counts as no height; adding the bar keeps 600 by 400 for the
  // content.
  const int bar = menuWidget() ? menuWidget()->sizeHint().height() : 0;
  setMinimumSize(64, 64);
  setMaximumSize(32000, 32000);
  resize(600, 400 + bar);
}

void FontCharWin::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // A window can be shown again after hiding; the flag keeps the chosen font then.
  if (mOpened) return;
  mOpened = true;
  PopupMenu1_Open();
}

void FontCharWin::PopupMenu1_Open() {
  // The change signal is already connected, and filling the list would fire it; blocked, the first
  // font is drawn once, by the call below.
  const QSignalBlocker quiet(mPopupMenu1);
  mPopupMenu1->clear();
  mPopupMenu1->addItems(PcgData::boardFontFamilies(QFontDatabase::families()));
  // No board font: an empty popup, table and text.
  if (mPopupMenu1->count() == 0) return;
  mPopupMenu1->setCurrentIndex(0);
  DrawFont(mPopupMenu1->currentText());
}

void FontCharWin::PopupMenu1_Change(int row) {
  // An emptied popup reports row -1.
  if (row < 0) return;
  DrawFont(mPopupMenu1->itemText(row));
}

void FontCharWin::DrawFont(const QString& fontName) {
  mPic = PcgData::drawFontTable(fontName);
  mCv->update();
  mCh->clear();
  mCh->setPlainText(PcgData::fontRowText(mPic));
}

void FontCharWin::cv_Paint(QPainter& g) {
  if (mPic.isNull()) return;
  g.drawImage(mCv->rect(), mPic, mPic.rect());
}

bool FontCharWin::_FileClose_Action() {
  close();
  return true;
}
