// The history window: steps an editor's program back and forward through its stored versions.
// Modal over its editor, made for one opening and gone when it closes.
#pragma once

#include "editor/EditTools.h"

#include <QDialog>
#include <QPointer>

class EditWin;
class QLabel;
class QPushButton;

class EditHistWin : public QDialog {
public:
  explicit EditHistWin(QWidget* parent = nullptr);

  // Binds the window to editor and shows it modally; returns when it closes.
  void ShowHistWin(EditWin* editor);
  // Back (index 0) or Forward (1).
  void FPbtn_Action(int index);
  void PushButton3_Action();

  QPushButton* FPbtn(int index) const { return index == 0 || index == 1 ? mFPbtn[index] : nullptr; }
  QLabel* NumLV() const { return mNumLV; }
  QPushButton* PushButton3() const { return mPushButton3; }

  QPointer<EditWin> mEf;
  qint64 mPstMax = -1;
  qint64 mTarget = -1;

private:
  void showPosition();

  QPushButton* mFPbtn[2] = {};
  QLabel* mNumLV = nullptr;
  QPushButton* mPushButton3 = nullptr;
};
