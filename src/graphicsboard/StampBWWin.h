// The one-colour stamp editor: a modal window titled "BWStamp" with an 8 x 8 on/off grid in which
// the user draws the STAMP1 pattern. EditStamp takes and returns the pattern as 16 hex digits
// (one byte per row, bit 7 leftmost): the grid's pattern after "OK", the given text after
// "Cancel", Escape or the close box.
#pragma once

#include <QDialog>
#include <QString>

class GridLock;
class QPushButton;

class StampBWWin : public QDialog {
  Q_OBJECT
public:
  explicit StampBWWin(QWidget* parent = nullptr);

  // A new editor, shown modally through the assistant's dialog runner.
  static QString EditStamp(const QString& text, QWidget* parent = nullptr);
  QString EditStampHere(const QString& text);

  QString mData;

  GridLock* sprcan() const { return mSprcan; }
  QPushButton* CancelPB() const { return mCancelPB; }
  QPushButton* OkPB() const { return mOkPB; }

  void OkPB_Action();
  void CancelPB_Action();

private:
  void load();

  GridLock* mSprcan = nullptr;
  QPushButton* mCancelPB = nullptr;
  QPushButton* mOkPB = nullptr;
  bool mGridOpen = false;
  bool mPending = false;
};
