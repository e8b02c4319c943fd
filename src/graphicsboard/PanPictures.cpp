// The command assistant's pictures and their hit tests.
#include "graphicsboard/PanPictures.h"

#include "graphicsboard/RevIdozTables.h"
#include "graphicsboard/RevIdozForms.h"
#include "graphicsboard/RevIdozModule.h"

#include <QPainter>

#include <algorithm>
#include <exception>

namespace panpictures {

namespace {

QImage white(int w, int h) {
  QImage pic(w, h, QImage::Format_RGB32);
  pic.fill(Qt::white);
  return pic;
}

// Sprite picture n of the board, or a null image where the number holds none.
const QImage* picture(std::int64_t n) {
  // Checked before the cast to an index, where a negative number would turn into a huge one.
  if (n < 0 || n > 255) return nullptr;
  const QImage& pic = revidozmodule::gSpritePic[std::size_t(n)];
  return pic.isNull() ? nullptr : &pic;
}

// Takes the nearest source pixel, so no blended colours appear, and fills w x h exactly even if
// the proportions change.
QImage scaledSharp(const QImage& pic, int w, int h) {
  return pic.convertToFormat(QImage::Format_RGB32).scaled(w, h, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

}  // namespace

QImage DrawSpritePreview(const std::array<MySprite, 16>& sprites, int width, int height) {
  QImage pic = white(width, height);
  QPainter p(&pic);
  for (int row = 0; row < 2; ++row)
    for (int column = 0; column < 8; ++column) {
      const MySprite& s = sprites[std::size_t(column + 8 * row)];
      if (s.mN == 255) continue;
      // Caught per slot, so one that fails does not stop the slots after it.
      try {
        p.drawImage(kSlotCell * column, kSlotCell * row, s.GetPicture(kSlotCell));
      } catch (const std::exception&) {
        // A slot whose number holds no picture leaves its cell blank.
      }
    }
  return pic;
}

// Holds only for presses inside the strip, as nothing is checked here: (50, 30) gives 2 + 8 * 1 =
// 10.
int slotAt(int x, int y) { return x / kSlotCell + 8 * (y / kSlotCell); }

QImage DrawStampPreview(const QString& rowText, int width, int height) {
  QImage pic = white(width, height);
  if (const QImage* sprite = picture(revidozforms::readHex(rowText.trimmed().toLatin1()))) {
    QPainter p(&pic);
    p.drawImage(0, 0, scaledSharp(*sprite, width, height));
  }
  return pic;
}

QImage spriteSheet() {
  // Each cell begins with its white line, so one more pixel closes the grid at the right and
  // bottom.
  QImage sheet = white(kSheetColumns * kSheetCell + 1, kSheetRows * kSheetCell + 1);
  QPainter p(&sheet);
  for (int r = 0; r < kSheetRows; ++r)
    for (int c = 0; c < kSheetColumns; ++c)
      if (const QImage* sprite = picture(c + kSheetColumns * r))
        p.drawImage(kSheetCell * c + 1, kSheetCell * r + 1, scaledSharp(*sprite, 24, 24));
  return sheet;
}

std::optional<int> sheetCellAt(int x, int y) {
  // Negatives need their own test: integer division rounds toward zero, so x = -1 would count as
  // column 0.
  if (x < 0 || y < 0 || x >= kSheetColumns * kSheetCell || y >= kSheetRows * kSheetCell) return std::nullopt;
  return x / kSheetCell + kSheetColumns * (y / kSheetCell);
}

QImage sheetWithFrame(const QImage& sheet, int column, int row) {
  // The frame goes on a copy, so the caller's sheet stays unmarked and can be framed again for
  // another cell.
  QImage out = sheet.copy();
  if (column < 0 || column >= kSheetColumns || row < 0 || row >= kSheetRows) return out;
  QPainter p(&out);
  // A one-pixel pen covers one pixel more than the size given, so 24 makes a frame 25 pixels wide.
  p.setPen(QColor(255, 0, 0));
  // Left and top on the cell's white lines, right and bottom on the sprite's last pixels.
  p.drawRect(kSheetCell * column, kSheetCell * row, kSheetCell - 1, kSheetCell - 1);
  return out;
}

QImage colourSwatches() {
  QImage pic(35, 137, QImage::Format_RGB32);
  pic.fill(Qt::black);
  QPainter p(&pic);
  for (int i = 0; i < 16; ++i) {
    const auto& c = RevIdozTables::kPalette[std::size_t(i)];
    p.fillRect(17 * (i % 2) + 1, 17 * (i / 2) + 1, 16, 16, QColor(c.r, c.g, c.b));
  }
  return pic;
}

std::optional<int> swatchAt(int x, int y) {
  if (x < 0 || y < 0 || x >= 34 || y >= 136) return std::nullopt;
  // A press at (20, 40) gives 1 + 2 * 2 = 5.
  return x / 17 + 2 * (y / 17);
}

// t must be 0-15, as it is not checked; 5 is framed from (17, 34), column 1 of row 2.
QImage swatchesWithFrame(const QImage& swatches, int t) {
  QImage out = swatches.copy();
  QPainter p(&out);
  p.setPen(QPen(QColor(255, 255, 0), 2));
  p.setBrush(Qt::NoBrush);
  p.drawRect(17 * (t % 2), 17 * (t / 2), 17, 17);
  return out;
}

}  // namespace panpictures
