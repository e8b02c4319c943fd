// The colour stamp and sprite editor: a modal window titled "Color Stamp / Sprite" with an 8 x 8
// indexed-colour grid and a column of the 16 palette swatches to paint with. EditStamp takes and
// returns the picture as 64 hex digits (one palette index per pixel): the grid's cell text after
// "OK", the given text after "Cancel", Escape or the close box.
#pragma once

#include <QDialog>
#include <QImage>
#include <QString>

class GridLockIndexColor;
class QPushButton;

class StampColWin : public QDialog {
  Q_OBJECT
public:
  explicit StampColWin(QWidget* parent = nullptr);

  // A new editor, shown modally through the assistant's dialog runner. off is the transparent
  // colour of the command's page, the colour a second press on a cell gives; it is kept within
  // 0-15.
  static QString EditStamp(const QString& text, qint64 off, QWidget* parent = nullptr);
  QString EditStampHere(const QString& text, qint64 off);

  QString mData;
  QImage palpic;  // the swatches, made at the first paint of palcan

  GridLockIndexColor* sprcan() const { return mSprcan; }
  QPushButton* CancelPB() const { return mCancelPB; }
  QPushButton* OkPB() const { return mOkPB; }
  QWidget* palcan() const { return mPalcan; }

  void OkPB_Action();
  void CancelPB_Action();
  // A press on the swatches at (x, y) picks the drawing colour; presses outside them are
  // ignored. Always false: the press is not followed.
  bool palcan_MouseDown(int x, int y);
  // What palcan shows: the swatches and the yellow frame of the drawing colour.
  QImage palcanPicture();

private:
  GridLockIndexColor* mSprcan = nullptr;
  QPushButton* mCancelPB = nullptr;
  QPushButton* mOkPB = nullptr;
  QWidget* mPalcan = nullptr;
};
