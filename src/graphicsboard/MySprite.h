// MySprite: one of the sixteen sprites of the simulated RevIdoz screen.
#pragma once

#include <QImage>

#include <cstdint>

class MySprite {
public:
  MySprite() = default;

  std::int64_t mF = 0;    // last flip code
  QImage mM;              // current mask (white transparent)
  std::int64_t mN = 255;  // picture number; 255 none (hidden)
  QImage mP;              // current picture with mM applied
  std::int64_t mR = 0;    // last turn code
  std::int64_t mX = 0;
  std::int64_t mY = 0;

  bool Visible() const { return mN != 255; }
  // false hides the sprite; true does nothing (only Create shows it again).
  void setVisible(bool visible) {
    if (!visible) mN = 255;
  }

  // Each throws std::exception when the picture number has no picture (the canvas catches).
  void Create(std::int64_t n, const QByteArray& text = {});
  void Flip(std::int64_t f);
  void Rotate(std::int64_t r);
  void Move(std::int64_t x, std::int64_t y) {
    mX = x;
    mY = y;
  }
  // The stored picture (no mask, flip or turn) enlarged to size x size on black.
  QImage GetPicture(int size) const;
};
