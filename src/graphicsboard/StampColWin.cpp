// The colour stamp and sprite editor.
#include "graphicsboard/StampColWin.h"

#include "graphicsboard/GridLockIndexColor.h"
#include "graphicsboard/PanDialogs.h"
#include "graphicsboard/PanPictures.h"
#include "platform/WinModule.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include <algorithm>

namespace {

// Has no state of its own: painting and left presses go to the window, which keeps the swatch
// picture and reaches the drawing colour through the grid.
class SwatchCanvas : public QWidget {
public:
  explicit SwatchCanvas(StampColWin* owner) : QWidget(owner), mOwner(owner) {
    setObjectName(QStringLiteral("palcan"));
    setFocusPolicy(Qt::NoFocus);
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.drawImage(0, 0, mOwner->palcanPicture());
  }
  void mousePressEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton) mOwner->palcan_MouseDown(int(e->position().x()), int(e->position().y()));
  }

private:
  StampColWin* mOwner;
};

using pandialogs::button;

}  // namespace

StampColWin::StampColWin(QWidget* parent) : QDialog(parent) {
  WinModule::KeepOnScreen(this);
  setObjectName(QStringLiteral("StampColWin"));
  setWindowTitle(QStringLiteral("Color Stamp / Sprite"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                 Qt::WindowMinMaxButtonsHint);
  setFixedSize(290, 151);
  mSprcan = new GridLockIndexColor(this);
  mSprcan->setObjectName(QStringLiteral("sprcan"));
  mSprcan->setGeometry(53, 10, 130, 130);
  mSprcan->AllowDragging = false;
  mSprcan->setFocusPolicy(Qt::NoFocus);  // the Edit copies reach it without the focus
  mSprcan->ColorOff = 0;
  mSprcan->targetColor = 0;
  mCancelPB = button(QStringLiteral("Cancel"), "CancelPB", QRect(195, 10, 80, 20), this);
  mOkPB = button(QStringLiteral("OK"), "OkPB", QRect(195, 42, 80, 20), this);
  mPalcan = new SwatchCanvas(this);
  mPalcan->setGeometry(8, 6, 35, 137);
  connect(mCancelPB, &QPushButton::clicked, this, &StampColWin::CancelPB_Action);
  connect(mOkPB, &QPushButton::clicked, this, &StampColWin::OkPB_Action);
  // The grid's opening comes with the window's: the edit loads over its defaults.
  mSprcan->ensureOpened();
  pandialogs::addEditItems(*this, *mSprcan);
}

QString StampColWin::EditStamp(const QString& text, qint64 off, QWidget* parent) {
  StampColWin w(parent);
  return w.EditStampHere(text, off);
}

// mData starts as the given text and only OK replaces it, so every other way out answers the text
// unchanged.
QString StampColWin::EditStampHere(const QString& text, qint64 off) {
  mData = text;
  // An off of 20 becomes 15 and -1 becomes 0. It is set before the cells load, so the grid has its
  // transparent colour when the picture arrives.
  mSprcan->ColorOff = std::clamp<qint64>(off, 0, 15);
  mSprcan->SetText2IndexData(text);
  pandialogs::run(*this);
  return mData;
}

void StampColWin::OkPB_Action() {
  // Taken as the grid gives it, with no check of the length.
  mData = mSprcan->GetIndex2TextData();
  accept();
}

void StampColWin::CancelPB_Action() { reject(); }

bool StampColWin::palcan_MouseDown(int x, int y) {
  // A press beside the swatches gives no value and keeps the current colour.
  if (const auto colour = panpictures::swatchAt(x, y)) {
    mSprcan->targetColor = *colour;
    update();
    // The frame is part of palcan's picture, so the canvas must repaint to move it to the new
    // swatch.
    mPalcan->update();
  }
  return false;
}

// palpic keeps the swatches without a frame; the frame is added to each answer, so a change of
// colour leaves no old frame behind. The clamp keeps the frame on one of the sixteen swatches
// whatever index the grid holds.
QImage StampColWin::palcanPicture() {
  if (palpic.isNull()) palpic = panpictures::colourSwatches();
  return panpictures::swatchesWithFrame(palpic, int(std::clamp<qint64>(mSprcan->targetColor, 0, 15)));
}
