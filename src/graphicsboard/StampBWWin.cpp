// The one-colour stamp editor.
#include "graphicsboard/StampBWWin.h"

#include "controls/GridLock.h"
#include "graphicsboard/PanDialogs.h"
#include "graphicsboard/RevIdozForms.h"
#include "platform/WinModule.h"

#include <QPushButton>
#include <QStringList>

namespace {

using pandialogs::button;

}  // namespace

StampBWWin::StampBWWin(QWidget* parent) : QDialog(parent) {
  WinModule::KeepOnScreen(this);
  setObjectName(QStringLiteral("StampBWWin"));
  setWindowTitle(QStringLiteral("BWStamp"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                 Qt::WindowMinMaxButtonsHint);
  setFixedSize(268, 180);
  mSprcan = new GridLock(this);
  mSprcan->setObjectName(QStringLiteral("sprcan"));
  mSprcan->setGeometry(10, 10, 130, 130);
  mSprcan->ColorOn = QColor(0, 0, 0);
  mSprcan->ColorOff = QColor(0, 0, 0);
  mSprcan->AllowDragging = false;
  mSprcan->setFocusPolicy(Qt::NoFocus);  // the Edit copies reach it without the focus
  mCancelPB = button(QStringLiteral("Cancel"), "CancelPB", QRect(168, 10, 80, 20), this);
  mOkPB = button(QStringLiteral("OK"), "OkPB", QRect(168, 42, 80, 20), this);
  connect(mCancelPB, &QPushButton::clicked, this, &StampBWWin::CancelPB_Action);
  connect(mOkPB, &QPushButton::clicked, this, &StampBWWin::OkPB_Action);
  // The grid applies its defaults (all cells off) when it first shows; the text is loaded after.
  connect(mSprcan, &GridLock::Open, this, [this] {
    mGridOpen = true;
    if (mPending) load();
  });
  pandialogs::addEditItems(*this, *mSprcan);
}

QString StampBWWin::EditStamp(const QString& text, QWidget* parent) {
  StampBWWin w(parent);
  return w.EditStampHere(text);
}

// The text can come before or after the grid has opened. Before, mPending holds it for the Open
// handler; after, it is loaded at once. In either case load clears mPending, so a later Open does
// not overwrite the user's drawing with the old text.
QString StampBWWin::EditStampHere(const QString& text) {
  mData = text;
  mPending = true;
  if (mGridOpen) load();
  pandialogs::run(*this);
  return mData;
}

void StampBWWin::load() {
  mPending = false;
  // Byte positions 2i+1 and 2i+2 of the text as one "#" item per row.
  const QByteArray bytes = mData.toUtf8();
  QStringList items;
  // "80FF" gives the items "#80" and "#FF". Past the end of a short text mid answers nothing, so
  // the remaining rows are a bare "#" and there are still eight items.
  for (int i = 0; i < 8; ++i) items << u'#' + QString::fromUtf8(bytes.mid(2 * i, 2));
  mSprcan->SetOVData2Bool(items.join(u','));
}

void StampBWWin::OkPB_Action() {
  QString result;
  // The rows come back as decimal numbers and are rewritten as two hex digits each: 129 becomes
  // 81.
  const QStringList rows = mSprcan->GetBool2OvData(1).split(u',');
  for (int i = 0; i < 8 && i < rows.size(); ++i)
    result += QString::fromLatin1(revidozforms::hex2(revidozforms::readDecimal(rows[i].toLatin1())));
  // Only a full set of eight rows replaces the text. Otherwise mData keeps what was given, and the
  // window still closes.
  if (result.size() == 16) mData = result;
  accept();
}

// mData still holds the given text, which EditStampHere then answers.
void StampBWWin::CancelPB_Action() { reject(); }
