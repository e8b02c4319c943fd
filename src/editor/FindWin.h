// The find and replace window of one program editor: plain substring search ignoring the case
// of ASCII letters, Replace, Replace and Find, Replace All, and two popups of the board's
// special characters. It works on board text: what is typed into its fields is folded as typing
// it into the program would fold it. Made by the editor's Find command; it deletes itself when
// it closes.
#pragma once

#include <QComboBox>
#include <QPointer>
#include <QWidget>

class EditWin;
class OvListEF;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

class FindWin : public QWidget {
  Q_OBJECT
public:
  // The special-character popups: member 0 beside the find field, 1 beside the replace field.
  class CharPMClass : public QComboBox {
  public:
    CharPMClass(int index, QWidget* parent);
    int mIndex = 0;
  };

  explicit FindWin(QWidget* parent = nullptr);
  ~FindWin() override;

  // The wrap-around choice shared by every find window for the whole run.
  static bool lastWrapAroundValue;

  QLabel* StaticText1() const { return mStaticText1; }
  QLabel* StaticText2() const { return mStaticText2; }
  QCheckBox* wrapAround() const { return mWrapAround; }
  QPushButton* btnReplaceAll() const { return mBtnReplaceAll; }
  QPushButton* btnReplace() const { return mBtnReplace; }
  QPushButton* btnReplaceAndFind() const { return mBtnReplaceAndFind; }
  QPushButton* btnNext() const { return mBtnNext; }
  CharPMClass* CharPM(int index) const { return index == 0 || index == 1 ? mCharPM[index] : nullptr; }
  QLineEdit* txtToFind() const { return mTxtToFind; }
  QLineEdit* txtToReplace() const { return mTxtToReplace; }
  QTimer* ReplaceTimer() const { return mReplaceTimer; }
  EditWin* editor() const { return mEw; }

  void wrapAround_Action();
  void btnReplaceAll_Action();
  void btnReplace_Action();
  void btnReplaceAndFind_Action();
  void btnNext_Action();
  void CharPM_Open(CharPMClass* popup);
  void CharPM_Change(CharPMClass* popup);
  void txtToFind_TextChange();
  void ReplaceTimer_Action();
  void Event_Close();

  void findNextWord(qint64 start);
  void replaceWord();
  void SetEditWin(qint64 targetOS, EditWin* editor);

protected:
  void closeEvent(QCloseEvent* event) override;

private:
  void fitCaptions();
  bool bind();  // mEF := the text area the editor shows; false without one
  // The buttons follow the editor: off while it shows no text, Replace while the match is chosen.
  void followEditor();
  void changed();
  void armAnalysis();
  // The replacement field's text as typing it would leave it; what went is named.
  QString replacement();

  QPointer<EditWin> mEw;
  QPointer<OvListEF> mEF;
  QLabel* mStaticText1 = nullptr;
  QLabel* mStaticText2 = nullptr;
  QLineEdit* mTxtToFind = nullptr;
  QLineEdit* mTxtToReplace = nullptr;
  CharPMClass* mCharPM[2] = {};
  QCheckBox* mWrapAround = nullptr;
  QPushButton* mBtnReplaceAll = nullptr;
  QPushButton* mBtnReplace = nullptr;
  QPushButton* mBtnReplaceAndFind = nullptr;
  QPushButton* mBtnNext = nullptr;
  QTimer* mReplaceTimer = nullptr;
  bool mClosed = false;
};
