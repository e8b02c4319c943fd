// The monitor's pixels: the 2 x 256 glyph pictures of the screen mode's colours, the screen
// picture of 8 x 8 pixels per cell and its blank base, and drawing them scaled onto a canvas.
// QtGui only; the screen container paints through it.
#pragma once

#include "monitor/MonModel.h"

#include <QImage>
#include <QRect>
#include <QRgb>

#include <array>

class QPainter;

namespace monitor {

class MonPicture {
public:
  // Glyphs: set 0 as the screen shows them, set 1 inverted (the cursor block).
  std::array<std::array<QImage, 256>, 2> mChr;
  QImage mPic;  // the screen: mMx x 8 by mMy x 8 (read it through current())
  QImage mBic;  // the blank screen
  bool mFontBW = true;          // light glyphs on the background (false: dark)
  QRgb mBackColor = 0xFF000000;  // background colour

  // Rebuilds both glyph sets from the board font pictures for mFontBW and mBackColor.
  void SetPCG();
  // New screen and base pictures for columns x rows cells, filled with mBackColor, blank.
  void InitPic(std::int64_t columns, std::int64_t rows);
  // The base picture over the screen picture.
  void MakeVramBic();
  // Copies the glyph of code into the cell, scan line by scan line; cells off the picture are
  // ignored.
  void paintCell(std::int64_t column, std::int64_t row, std::uint8_t code);
  // Every cell of the screen from the model's memory.
  void rebuild(const MonModel& model);
  // A whole rebuild owed: done when the picture is next read (a screen that scrolls on every
  // line rebuilds once per shown frame, not once per line).
  void markDirty(const MonModel& model) {
    mDirtyFrom = &model;
  }
  // The screen picture, with any owed rebuild done first.
  const QImage& current() const;
  // The whole screen picture into target, scaled (no smoothing).
  void DrawDiplay(QPainter& painter, const QRect& target) const;
  // The left half of code's inverted glyph into target.
  void DrawCursor(QPainter& painter, const QRect& target, std::uint8_t code) const;

private:
  mutable const MonModel* mDirtyFrom = nullptr;  // the model whose memory the picture owes
};

}  // namespace monitor
