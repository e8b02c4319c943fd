// The sprite picker: a small modal window titled "RevIdoz Sprite" showing the 176 built-in sprite
// pictures as a sheet of 16 columns by 11 rows, a red frame on the sprite under the pointer, and
// answering the number of the sprite pressed, or -1 for Cancel, Escape or the close box.
#pragma once

#include <QDialog>
#include <QImage>

class QPushButton;

class SprWin : public QDialog {
  Q_OBJECT
public:
  explicit SprWin(QWidget* parent = nullptr);

  // Shows a new picker modally (through the assistant's dialog runner) and answers its choice.
  static int SelSprite(QWidget* parent = nullptr);
  // This window's answer after it has been shown.
  int SelSpriteHere();

  int mN = 0;      // the answer: 0-175, or -1
  QImage mP;       // the sheet, drawn once when the window is made
  int mX = 0;      // column of the cell under the pointer
  int mY = 0;      // row of the cell under the pointer

  QWidget* sprcan() const { return mSprcan; }
  QPushButton* PushButton1() const { return mPushButton1; }

  // The canvas's presses and moves, in its own pixels.
  void sprcan_MouseMove(int x, int y);
  void sprcan_MouseDown(int x, int y);
  void sprcan_MouseExit();
  // What the canvas shows now: the sheet and the frame.
  QImage canvasPicture() const;

  // Cancel, Escape and the close box: no choice.
  void reject() override;

private:
  QWidget* mSprcan = nullptr;
  QPushButton* mPushButton1 = nullptr;
};
