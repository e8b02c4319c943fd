// The history window.
#include "editor/EditHistWin.h"

#include "editor/EditWin.h"
#include "platform/WinModule.h"
#include "prefs/Localize.h"

#include <QLabel>
#include <QPushButton>

namespace {

QFont pixelFont(QFont font, int pixels) {
  font.setPixelSize(pixels);
  return font;
}

}  // namespace

EditHistWin::EditHistWin(QWidget* parent) : QDialog(parent) {
  WinModule::KeepOnScreen(this);
  setObjectName(QStringLiteral("EditHistWin"));
  setWindowTitle(Localize::kHistoricalData());
  // No close, minimise or maximise button: Close is the way out.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setFixedSize(240, 100);
  setModal(true);
  const QString captions[2] = {Localize::kBack(), Localize::kForward()};
  const int lefts[2] = {20, 140};
  for (int i = 0; i < 2; ++i) {
    auto* b = new QPushButton(captions[i], this);
    b->setObjectName(QStringLiteral("FPbtn"));
    b->setProperty("index", i);
    b->setGeometry(lefts[i], 20, 80, 20);
    b->setFont(pixelFont(b->font(), 11));
    // Both buttons start off. ShowHistWin turns Back on when there is something older, and Forward
    // stays off until a step back has been made.
    b->setEnabled(false);
    // A push button in a QDialog is auto-default unless told otherwise, and Enter would then click
    // it.
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, [this, i] { FPbtn_Action(i); });
    mFPbtn[i] = b;
  }
  mNumLV = new QLabel(QStringLiteral("0"), this);
  mNumLV->setObjectName(QStringLiteral("NumLV"));
  mNumLV->setGeometry(100, 20, 40, 20);
  mNumLV->setFont(pixelFont(mNumLV->font(), 16));
  mNumLV->setAlignment(Qt::AlignCenter);
  mPushButton3 = new QPushButton(Localize::kClose(), this);
  mPushButton3->setObjectName(QStringLiteral("PushButton3"));
  mPushButton3->setGeometry(80, 60, 80, 20);
  mPushButton3->setFont(pixelFont(mPushButton3->font(), 11));
  mPushButton3->setAutoDefault(false);
  connect(mPushButton3, &QPushButton::clicked, this, [this] { PushButton3_Action(); });
  setTabOrder(mFPbtn[0], mFPbtn[1]);
  setTabOrder(mFPbtn[1], mPushButton3);
}

void EditHistWin::showPosition() {
  mNumLV->setText(QString::number(mTarget));
}

void EditHistWin::ShowHistWin(EditWin* editor) {
  // Held in a QPointer, which reads as null once the editor is destroyed, so FPbtn_Action tests it
  // before use.
  mEf = editor;
  // Without an editor the count is 0, which makes pstMax and target both -1 and leaves both
  // buttons off.
  const EditTools::HistoryPosition at = EditTools::openHistory(editor ? editor->mPastData.size() : 0);
  mPstMax = at.pstMax;
  mTarget = at.target;
  showPosition();
  // Three versions open at target 2 with Back on; a single one opens at target 0 with Back off.
  mFPbtn[0]->setEnabled(at.backEnabled());
  exec();
}

void EditHistWin::FPbtn_Action(int index) {
  EditTools::HistoryPosition at{mPstMax, mTarget};
  // Index 1 steps forward, any other value back. With pstMax 2 and target 2, Back gives target 1,
  // whose index() of 1 is the second newest entry of mPastData.
  at = EditTools::stepHistory(at, index == 1);
  mTarget = at.target;
  mFPbtn[0]->setEnabled(at.backEnabled());
  mFPbtn[1]->setEnabled(at.forwardEnabled());
  showPosition();
  // The range read at opening stays valid: the history only gains entries while it is open.
  if (mEf && at.index() >= 0 && at.index() < mEf->mPastData.size()) mEf->showVersion(mEf->mPastData.at(at.index()));
}

void EditHistWin::PushButton3_Action() {
  close();
}
