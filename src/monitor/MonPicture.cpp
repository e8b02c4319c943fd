// Glyphs, the screen picture and their drawing.
#include "monitor/MonPicture.h"

#include "charset/CharModule.h"

#include <QPainter>

#include <cstring>

namespace monitor {

// Cells already in mPic keep their old look after this; they change only when painted again, as
// rebuild does for the whole screen.
void MonPicture::SetPCG() {
  const int fromFirst = mFontBW ? 0 : 1;  // the font set whose look set 0 takes
  // Pixels of this colour become the background in both sets. Set 1 takes the other font with the
  // same key, which is how it comes out inverted.
  const QRgb key = mFontBW ? 0xFF000000 : 0xFFFFFFFF;
  const QRgb back = mBackColor | 0xFF000000;
  for (int set = 0; set < 2; ++set) {
    const int from = set == 0 ? fromFirst : 1 - fromFirst;
    for (int code = 0; code < 256; ++code) {
      QImage glyph(8, 8, QImage::Format_RGB32);
      const QImage& source = CharModule::gCPic[static_cast<std::size_t>(from)][static_cast<std::size_t>(code)];
      if (source.isNull()) {
        glyph.fill(back);  // no board font yet: blank glyphs
      } else {
        const QImage font = source.convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < 8; ++y) {
          // A font picture under 8 rows repeats its last row; columns past its width count as key,
          // so with 6 columns, x 6 and 7 turn to background.
          const auto* in = reinterpret_cast<const QRgb*>(font.constScanLine(std::min(y, font.height() - 1)));
          auto* out = reinterpret_cast<QRgb*>(glyph.scanLine(y));
          for (int x = 0; x < 8; ++x) {
            const QRgb p = x < font.width() ? (in[x] | 0xFF000000) : key;
            out[x] = p == key ? back : p;
          }
        }
      }
      mChr[static_cast<std::size_t>(set)][static_cast<std::size_t>(code)] = glyph;
    }
  }
}

void MonPicture::InitPic(std::int64_t columns, std::int64_t rows) {
  // Dropped so that a rebuild owed from before is not drawn into the new picture.
  mDirtyFrom = nullptr;
  if (columns < 1) columns = 32;
  if (rows < 1) rows = 24;
  mPic = QImage(static_cast<int>(columns * 8), static_cast<int>(rows * 8), QImage::Format_RGB32);
  mBic = QImage(mPic.size(), QImage::Format_RGB32);
  mPic.fill(mBackColor | 0xFF000000);
  mBic.fill(mBackColor | 0xFF000000);
  MakeVramBic();
}

void MonPicture::MakeVramBic() {
  mDirtyFrom = nullptr;  // a blank screen owes nothing: the memory was cleared with it
  // The copy below takes mPic's byte count from mBic, so the sizes must match.
  if (mPic.isNull() || mBic.size() != mPic.size()) return;
  std::memcpy(mPic.bits(), mBic.constBits(), static_cast<std::size_t>(mPic.sizeInBytes()));
}

void MonPicture::paintCell(std::int64_t column, std::int64_t row, std::uint8_t code) {
  if (mDirtyFrom) return;  // the owed rebuild draws it
  // With 32 columns the width is 256: column 31 ends at 256 and passes, column 32 would end at 264
  // and is ignored.
  if (mPic.isNull() || column < 0 || row < 0 || (column + 1) * 8 > mPic.width() || (row + 1) * 8 > mPic.height())
    return;
  const QImage& glyph = mChr[0][code];
  if (glyph.isNull()) return;
  const int x = static_cast<int>(column * 8), y = static_cast<int>(row * 8);
  // Raw copy of 32 bytes a line: glyph and picture must both be Format_RGB32, and the glyph 8 x 8.
  for (int line = 0; line < 8; ++line)
    std::memcpy(reinterpret_cast<QRgb*>(mPic.scanLine(y + line)) + x, glyph.constScanLine(line), 8 * sizeof(QRgb));
}

void MonPicture::rebuild(const MonModel& model) {
  // Must come before the loop, since paintCell returns at once while a rebuild is owed.
  mDirtyFrom = nullptr;
  for (std::int64_t r = 0; r <= model.mMyy; ++r)
    for (std::int64_t c = 0; c <= model.mMxx; ++c) paintCell(c, r, model.vram(c, r));
}

const QImage& MonPicture::current() const {
  // Reads the model as it stands now, so a model passed to markDirty must live until the rebuild
  // is done or dropped.
  if (mDirtyFrom) const_cast<MonPicture*>(this)->rebuild(*mDirtyFrom);
  return mPic;
}

void MonPicture::DrawDiplay(QPainter& painter, const QRect& target) const {
  const QImage& pic = current();
  if (pic.isNull()) return;
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter.drawImage(target, pic, pic.rect());
}

void MonPicture::DrawCursor(QPainter& painter, const QRect& target, std::uint8_t code) const {
  const QImage& glyph = mChr[1][code];
  if (glyph.isNull()) return;
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  // Half of the 8-pixel glyph width, at full height.
  painter.drawImage(target, glyph, QRect(0, 0, 4, 8));
}

}  // namespace monitor
