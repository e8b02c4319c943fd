// The character palette panel.
#include "monitor/OVCharPanel.h"

#include "charset/CharModule.h"
#include "monitor/ChrWin.h"
#include "monitor/MonCC.h"
#include "monitor/MonWin.h"
#include "platform/BoardKeys.h"
#include "platform/RAZarWinPort.h"
#include "platform/SequenceRunner.h"
#include "platform/TermSendPort.h"
#include "prefs/Localize.h"
#include "prefs/PreferClass.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

// Turns a hovered table cell into a board code and sends that code, or a typed key's, to one bound
// target. The table is a plain child widget whose paint and mouse events come through
// eventFilter(). A move stores the code in mOver and redraws the outline in the sheet, and a press
// then sends mOver. Presses and keys meet in DoSend(), which checks the range and picks the
// target. The black-and-white preference selects both the sheet and the enlarged glyph.
constexpr int kPitch = 18;  // a 2-pixel grid line, then 16 pixels of glyph
// Sixteen cells of 18 pixels make 288, and the closing grid line adds 2.
constexpr int kTable = 290;

QFont pixelFont(int pixels) {
  QFont f;
  f.setPixelSize(pixels);
  return f;
}

// The result indexes both gCSel and gCPic, so it must stay 0 or 1; without preferences it is 0.
qint64 colourSet() {
  return AppModule::gPref && AppModule::gPref->mChrBW != 0 ? 1 : 0;
}

// The column or row header: the hex digits 0-F over the table's cells.
QPixmap header(bool columns) {
  QImage picture(columns ? kTable : 20, columns ? 20 : kTable, QImage::Format_RGB32);
  picture.fill(QColor(0xCC, 0xCC, 0xCC));
  QPainter p(&picture);
  p.setPen(Qt::black);
  p.setFont(pixelFont(12));
  const QFontMetrics metrics(p.font());
  for (int i = 0; i < 16; ++i) {
    const QString digit = QString::number(i, 16).toUpper();
    const int w = metrics.horizontalAdvance(digit);
    if (columns) p.drawText(QPoint(kPitch * i + 2 + (kPitch - w) / 2, 15), digit);
    else p.drawText(QPoint((20 - w) / 2, kPitch * i + 17), digit);
  }
  p.end();
  return QPixmap::fromImage(picture);
}

}  // namespace

OVCharPanel::OVCharPanel(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("OVCharPcc"));
  setFocusPolicy(Qt::NoFocus);
  resize(400, 322);
  mCharCV = new QWidget(this);
  mCharCV->setObjectName(QStringLiteral("CharCV"));
  mCharCV->setGeometry(20, 20, kTable, kTable);
  // Without tracking, Qt reports moves only while a button is held, and hovering would select
  // nothing.
  mCharCV->setMouseTracking(true);
  mCharCV->setFocusPolicy(Qt::NoFocus);
  mCharCV->installEventFilter(this);
  for (int i = 0; i < 2; ++i) {
    auto* h = new QLabel(this);
    h->setObjectName(QStringLiteral("NumCV%1").arg(i));
    h->setGeometry(i == 0 ? QRect(20, 0, kTable, 20) : QRect(0, 20, 20, kTable));
    h->setPixmap(header(i == 0));
    mNumCV[static_cast<std::size_t>(i)] = h;
  }
  mCharIW = new QLabel(this);
  mCharIW->setObjectName(QStringLiteral("CharIW"));
  mCharIW->setGeometry(323, 20, 64, 64);
  mCharIW->setAlignment(Qt::AlignCenter);
  mCharIW->setFrameShape(QFrame::StyledPanel);
  auto label = [this](const char* name, const char* text, int top) {
    auto* l = new QLabel(QString::fromLatin1(text), this);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(330, top, 50, 20);
    l->setAlignment(Qt::AlignCenter);
    l->setFont(pixelFont(11));
    return l;
  };
  mAscLV = label("AscLV", "0", 85);
  mHexLV = label("HexLV", "#00", 100);
  mBwPB = new QPushButton(QStringLiteral("B/W"), this);
  mBwPB->setObjectName(QStringLiteral("BwPB"));
  mBwPB->setGeometry(322, 156, 64, 20);
  mBwPB->setToolTip(QStringLiteral("白黒反転"));
  mClose = new QPushButton(Localize::kClose(), this);
  mClose->setObjectName(QStringLiteral("Close"));
  mClose->setGeometry(324, 277, 64, 20);
  for (QPushButton* b : {mBwPB, mClose}) {
    b->setFont(pixelFont(11));
    b->setFocusPolicy(Qt::NoFocus);
  }
  connect(mBwPB, &QPushButton::clicked, this, &OVCharPanel::BwPB_Action);
  connect(mClose, &QPushButton::clicked, this, &OVCharPanel::Close_Action);
  fetchSheet();
}

// The window is kept beside the raw port pointer as its lifetime guard: once the window is
// destroyed, mOVw() returns nullptr instead of the stale port.
void OVCharPanel::setOVw(kw::RAZarWinPort* emulator) {
  mOVwPort = emulator;
  mOVwWindow = emulator ? emulator->window() : nullptr;
}

kw::RAZarWinPort* OVCharPanel::mOVw() const { return mOVwWindow ? mOVwPort : nullptr; }

void OVCharPanel::fetchSheet() {
  // This shares the image rather than copying it, so outlines drawn through mSheet land in the
  // picture that other holders of the pointer see.
  mSheet = CharModule::gCSel[static_cast<std::size_t>(colourSet())];
  mCharCV->update();
}

// Needs a non-null sheet and a code from 0 to 255; CharCV_MouseMove() ensures both. Code 65 is
// column 1, row 4, so x is 18, y is 72 and the outline spans 20 pixels each way, taking in the
// grid lines shared with its neighbours.
void OVCharPanel::drawOutline(int code, QRgb colour) {
  // Four filled bands over the grid lines around the cell: a 2-pixel outline, pixel-exact.
  QPainter p(mSheet.get());
  const int x = kPitch * (code % 16), y = kPitch * (code / 16);
  const QColor c = QColor::fromRgb(colour);
  p.fillRect(x, y, 20, 2, c);
  p.fillRect(x, y + 18, 20, 2, c);
  p.fillRect(x, y, 2, 20, c);
  p.fillRect(x + 18, y, 2, 20, c);
}

void OVCharPanel::CharCV_MouseMove(int x, int y) {
  if (!mSheet || mSheet->isNull()) return;
  if (x < 0 || y < 0 || x >= kTable || y >= kTable) return;
  // For x 40 and y 75 this gives column 2 and row 4, code 66. The largest position, 289, gives 15
  // on either axis, so the code never passes 255.
  const int code = (x - 2) / kPitch + ((y - 2) / kPitch) * 16;  // truncating: the first 20 pixels are cell 0
  if (code == mOver) return;
  const QRgb frame = AppModule::gPref ? AppModule::gPref->mChrSelFrm : 0x00B6E4;
  // The old outline is painted over before the new one is drawn: adjacent cells share a grid line,
  // and the other order would wipe one side of the new outline.
  if (mOver >= 0) drawOutline(static_cast<int>(mOver), frame | 0xFF000000);
  mOver = code;
  drawOutline(code, 0xFFFFFF00);
  mCharCV->update();
  QImage big(40, 40, QImage::Format_RGB32);
  big.fill(Qt::white);
  const QImage& glyph = CharModule::gCPic[static_cast<std::size_t>(colourSet())][static_cast<std::size_t>(code)];
  if (!glyph.isNull()) {
    QPainter p(&big);
    // The 8 by 8 glyph is scaled five times to fill the square; a null glyph leaves it white.
    p.drawImage(QRect(0, 0, 40, 40), glyph, QRect(0, 0, 8, 8));
  }
  mCharIW->setPixmap(QPixmap::fromImage(big));
  mAscLV->setText(QString::number(code));
  mHexLV->setText(QStringLiteral("#") + QString::number(code, 16).toUpper());
}

// Sends the cell last hovered, not one worked out from the press position.
void OVCharPanel::CharCV_MouseDown() { DoSend(mOver); }

void OVCharPanel::BwPB_Action() {
  if (PreferClass* prefs = AppModule::gPref) {
    prefs->mChrBW = prefs->mChrBW != 0 ? 0 : 1;
    prefs->WriteData();
  }
  fetchSheet();
}

void OVCharPanel::Close_Action() {
  if (mCw) mCw->close();
}

void OVCharPanel::Event_KeyDown(const QByteArray& key) {
  const QString text = QString::fromUtf8(key);
  if (text.isEmpty()) return;
  // Only the first UTF-16 unit counts. An "a" (97) becomes 65 and an "A" (65) becomes 97, while a
  // unit above 255 is dropped by DoSend().
  qint64 n = text.at(0).unicode();
  if (n >= 65 && n <= 90) n += 32;
  else if (n >= 97 && n <= 122) n -= 32;
  else if (n == 10 || n == 13) n = 10;
  DoSend(n);
}

void OVCharPanel::DoSend(qint64 code) {
  if (code < 0 || code > 255) return;  // nothing hovered yet, or no board code
  // The length is given explicitly, so code 0 goes out as one zero byte rather than as an empty
  // array.
  const QByteArray b(1, static_cast<char>(code));
  // A pick is a key typed to its target: the terminal's key road, as a key typed there.
  if (mTw) {
    if (kw::TermSendPort* term = kw::termSendPort()) term->TermKeyDown(b);
  } else if (mMw) {
    mMw->typeKey(kw::BoardKey{b});
  } else if (kw::RAZarWinPort* emulator = mOVw()) {
    emulator->DoImport(b);
  }
}

bool OVCharPanel::eventFilter(QObject* watched, QEvent* event) {
  if (watched == mCharCV) {
    switch (event->type()) {
      case QEvent::Paint: {
        QPainter p(mCharCV);
        if (mSheet) p.drawImage(0, 0, *mSheet);
        return true;
      }
      case QEvent::MouseMove: {
        auto* move = static_cast<QMouseEvent*>(event);
        // Moves with a button held are swallowed, so dragging after a press does not change the
        // selected code.
        if (move->buttons() == Qt::NoButton) CharCV_MouseMove(move->position().toPoint().x(), move->position().toPoint().y());
        return true;
      }
      case QEvent::MouseButtonPress:
        CharCV_MouseDown();
        return true;
      default: break;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void OVCharPanel::keyPressEvent(QKeyEvent* event) {
  const QByteArray key = kw::boardKey(event).text;
  // Keys that yield no bytes go to the base class, which ignores them so that the parent widget
  // can handle them.
  if (key.isEmpty()) {
    QWidget::keyPressEvent(event);
    return;
  }
  Event_KeyDown(key);
  event->accept();
}
