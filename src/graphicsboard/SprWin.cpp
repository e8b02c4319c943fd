// The sprite picker window.
#include "graphicsboard/SprWin.h"

#include "graphicsboard/PanDialogs.h"
#include "graphicsboard/PanPictures.h"
#include "platform/WinModule.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

namespace {

// The sheet canvas: paints what its window says and hands it the pointer.
class SheetCanvas : public QWidget {
public:
  explicit SheetCanvas(SprWin* owner) : QWidget(owner), mOwner(owner) {
    setObjectName(QStringLiteral("sprcan"));
    // Without tracking, Qt reports moves only while a button is held, and the frame would not
    // follow a hovering pointer.
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
  }

protected:
  void paintEvent(QPaintEvent*) override {
    if (mOwner->mP.isNull()) return;
    QPainter p(this);
    p.drawImage(0, 0, mOwner->canvasPicture());
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    mOwner->sprcan_MouseMove(int(e->position().x()), int(e->position().y()));
  }
  void mousePressEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton) mOwner->sprcan_MouseDown(int(e->position().x()), int(e->position().y()));
  }
  void leaveEvent(QEvent*) override { mOwner->sprcan_MouseExit(); }

private:
  SprWin* mOwner;
};

}  // namespace

SprWin::SprWin(QWidget* parent) : QDialog(parent) {
  WinModule::KeepOnScreen(this);
  setObjectName(QStringLiteral("SprWin"));
  setWindowTitle(QStringLiteral("RevIdoz Sprite"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                 Qt::WindowMinMaxButtonsHint);
  setFixedSize(421, 329);
  mSprcan = new SheetCanvas(this);
  // Room for 16 columns and 11 rows of 25 pixels plus one closing column and row: 16 x 25 + 1 =
  // 401 and 11 x 25 + 1 = 276.
  mSprcan->setGeometry(10, 10, 401, 276);
  mPushButton1 = new QPushButton(QStringLiteral("Cancel"), this);
  mPushButton1->setObjectName(QStringLiteral("PushButton1"));
  mPushButton1->setGeometry(331, 298, 80, 20);
  mPushButton1->setAutoDefault(false);
  mPushButton1->setDefault(false);
  QFont f = mPushButton1->font();
  f.setPixelSize(11);
  mPushButton1->setFont(f);
  connect(mPushButton1, &QPushButton::clicked, this, &SprWin::reject);
  // The window's Open: the sheet is drawn once, every repaint copies it.
  mP = panpictures::spriteSheet();
}

int SprWin::SelSprite(QWidget* parent) {
  SprWin w(parent);
  return w.SelSpriteHere();
}

// The starting 0 of mN is no answer in itself: a press on a cell sets the number before accept,
// and the other ways out go through reject, which sets -1.
int SprWin::SelSpriteHere() {
  pandialogs::run(*this);
  return mN;
}

QImage SprWin::canvasPicture() const { return panpictures::sheetWithFrame(mP, mX, mY); }

void SprWin::sprcan_MouseMove(int x, int y) {
  mX = x / panpictures::kSheetCell;
  mY = y / panpictures::kSheetCell;
  mSprcan->update();
}

void SprWin::sprcan_MouseDown(int x, int y) {
  // The closing white column and row lie outside every cell: a press there picks nothing.
  const auto n = panpictures::sheetCellAt(x, y);
  if (!n) return;
  mX = x / panpictures::kSheetCell;
  mY = y / panpictures::kSheetCell;
  // Set before accept ends the modal run, since SelSpriteHere reads it right after.
  mN = *n;
  accept();
}

// The cell is not forgotten: mX and mY stay, so the frame remains on the last sprite the pointer
// was over.
void SprWin::sprcan_MouseExit() { mSprcan->update(); }

// QDialog sends Escape and the close box here as well, so this one override answers for them and
// for the Cancel button.
void SprWin::reject() {
  mN = -1;
  QDialog::reject();
}
