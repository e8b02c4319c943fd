/*
 * Holds a 16-colour palette and 256 sprite slots, each with a picture and a mask, in globals that
 * callers share. pcinit fills them in a fixed order: palette and transparent indexes, then each
 * picture, then the mask computed from it. GetSprite hands out copies, MakeUserSprite overwrites a
 * slot, and MakeStamp returns a picture without storing it. Stamps and user sprites take their
 * colours from pcpal, so pcinit has to run before them.
 */
#include "graphicsboard/RevIdozModule.h"

#include "graphicsboard/RevIdozForms.h"
#include "graphicsboard/RevIdozTables.h"
#include "platform/Pictures.h"

#include <QPainter>

#include <stdexcept>

namespace revidozmodule {

namespace {

std::function<QImage()> gSpriteSource;
std::function<QImage()> gImageSource;

QColor color(const RevIdozTables::Rgb& c) { return QColor(c.r, c.g, c.b); }

void checkSlot(std::int64_t n) {
  if (n < 0 || n > 255) throw std::out_of_range("sprite number outside 0-255");
}

// White serves both uses: a blank picture, and a mask that is transparent everywhere until pixels
// are set black.
QImage newPicture() {
  QImage img(8, 8, QImage::Format_ARGB32);
  img.fill(Qt::white);
  return img;
}

int pixelDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  // Any other character counts as 0, so the result can index the 16 palette entries unchecked.
  return 0;
}

}  // namespace

void setSheetSources(std::function<QImage()> spriteSheetSource, std::function<QImage()> imageSheetSource) {
  gSpriteSource = std::move(spriteSheetSource);
  gImageSource = std::move(imageSheetSource);
}

QImage spriteSheet() { return gSpriteSource ? gSpriteSource() : kw::_x_pcspriite(); }
QImage imageSheet() { return gImageSource ? gImageSource() : kw::_x_pcimage(); }

void resetForTest() {
  gPcInited = false;
  gSpritePic.fill(QImage());
  gSpriteMsk.fill(QImage());
  pcpal.fill(QColor(0, 0, 0));
  pcsprtc.fill(0);
}

QImage blank8() { return newPicture(); }

QImage applyMask(const QImage& picture, const QImage& mask) {
  // Converting first lets each row be written as QRgb; scanLine detaches, so the caller's picture
  // is unchanged. Pixels beyond the mask's edge keep their alpha.
  QImage out = picture.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < out.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < out.width(); ++x) {
      const bool clear = x < mask.width() && y < mask.height() && qRed(mask.pixel(x, y)) > 127;
      if (clear) row[x] = 0;
    }
  }
  return out;
}

void pcinit() {
  for (int i = 0; i < 16; ++i) pcpal[std::size_t(i)] = color(RevIdozTables::kPalette[std::size_t(i)]);
  for (int n = 0; n < RevIdozTables::kBuiltInSprites; ++n) pcsprtc[std::size_t(n)] = RevIdozTables::transparentIndex(n);
  const QImage sheet = spriteSheet();
  // The last built-in sprite, 175, sits in column 15 and row 10, so the sheet must reach 15 * 12 +
  // 8 = 188 by 10 * 21 + 8 = 218.
  if (sheet.width() < 188 || sheet.height() < 218) throw std::runtime_error("The RevIdoz sprite sheet cannot be loaded.");
  for (int n = 0; n < RevIdozTables::kBuiltInSprites; ++n) {
    // GetSprite prefers a filled slot to the sheet, so a second pcinit keeps pictures already
    // loaded; a new sheet shows only after resetForTest.
    gSpritePic[std::size_t(n)] = GetSprite(n);
    gSpriteMsk[std::size_t(n)] = GetSpriteMsk(n, gSpritePic[std::size_t(n)]);
  }
  for (int n : {253, 254}) {
    gSpritePic[std::size_t(n)] = newPicture();
    gSpriteMsk[std::size_t(n)] = newPicture();
  }
  gPcInited = true;
}

QImage GetSprite(std::int64_t n) {
  checkSlot(n);
  const QImage& slot = gSpritePic[std::size_t(n)];
  if (!slot.isNull()) return slot.copy(0, 0, 8, 8).convertToFormat(QImage::Format_ARGB32);
  const QImage sheet = spriteSheet();
  QImage out = newPicture();
  QPainter p(&out);
  // Source mode copies the sheet's pixels with their alpha instead of blending them over the
  // white.
  p.setCompositionMode(QPainter::CompositionMode_Source);
  // Sprite 37 is column 5, row 2, cut from (60, 42).
  p.drawImage(QPoint(0, 0), sheet, QRect(12 * int(n % 16), 21 * int(n / 16), 8, 8));
  return out;
}

QImage GetSpriteMsk(std::int64_t n) {
  checkSlot(n);
  const QImage& slot = gSpriteMsk[std::size_t(n)];
  if (slot.isNull()) throw std::out_of_range("sprite slot without a mask");
  return slot.copy(0, 0, 8, 8);
}

QImage GetSpriteMsk(std::int64_t n, const QImage& picture) {
  checkSlot(n);
  const std::int64_t t = pcsprtc[std::size_t(n)];
  // An index outside 0-15 leaves black as the only transparent colour.
  const QRgb first = t >= 0 && t < 16 ? color(RevIdozTables::kPalette[std::size_t(t)]).rgb() : qRgb(0, 0, 0);
  const QRgb second = t >= 0 && t < 16 ? color(RevIdozTables::kSecondTransparent[std::size_t(t)]).rgb() : qRgb(0, 0, 0);
  QImage mask = newPicture();
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      // The palette colours are opaque, so alpha is forced to 255 before comparing.
      const QRgb px = picture.pixel(x, y) | 0xFF000000u;
      mask.setPixel(x, y, px == first || px == second ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    }
  return mask;
}

QImage FlipSpritePic(const QImage& picture, std::int64_t fs) {
  if (picture.isNull()) throw std::invalid_argument("no picture");
  QImage out(8, 8, QImage::Format_ARGB32);
  out.fill(Qt::transparent);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) out.setPixel(fs != 0 ? 7 - x : x, y, picture.pixel(x, y));
  return out;
}

QImage RotateSpritePic(const QImage& picture, std::int64_t ra) {
  if (picture.isNull()) throw std::invalid_argument("no picture");
  QImage out(8, 8, QImage::Format_ARGB32);
  out.fill(Qt::transparent);
  if (ra < 0 || ra > 3) return out;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      QPoint d(x, y);
      if (ra == 1) d = QPoint(7 - y, 7 - x);
      else if (ra == 2) d = QPoint(7 - x, 7 - y);
      else if (ra == 3) d = QPoint(y, 7 - x);
      out.setPixel(d, picture.pixel(x, y));
    }
  return out;
}

namespace {

// Picture and mask of a 64-digit colour text, c the transparent index.
void colourPixels(std::int64_t c, const QByteArray& text, QImage& pic, QImage& mask) {
  pic = newPicture();
  mask = newPicture();
  for (int k = 0; k < 64; ++k) {
    const int d = pixelDigit(text[k]);
    pic.setPixel(k % 8, k / 8, pcpal[std::size_t(d)].rgb());
    mask.setPixel(k % 8, k / 8, d == c ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
  }
}

}  // namespace

QImage MakeStamp(std::int64_t c, const QByteArray& text) {
  if (text.size() == 64) {
    QImage pic, mask;
    colourPixels(c, text, pic, mask);
    return applyMask(pic, mask);
  }
  if (text.size() != 16) return {};
  // Here c indexes the palette and has to be in range; with 64 digits it is only compared.
  if (c < 0 || c > 15) throw std::out_of_range("stamp colour outside 0-15");
  QImage pic = newPicture();
  QImage mask = newPicture();
  for (int y = 0; y < 8; ++y) {
    // A row byte reads as far as its hex digits go: "3x" is 3, "x3" is 0.
    const std::int64_t row = revidozforms::readHex(text.mid(y * 2, 2));
    // The high bit is the left pixel: "81" sets x = 0 and x = 7. Unset pixels keep the white mask
    // and become transparent.
    for (int x = 0; x < 8; ++x)
      if (row & (0x80 >> x)) {
        pic.setPixel(x, y, pcpal[std::size_t(c)].rgb());
        mask.setPixel(x, y, qRgb(0, 0, 0));
      }
  }
  return applyMask(pic, mask);
}

void MakeUserSprite(std::int64_t sn, std::int64_t tc, const QByteArray& text) {
  // Tested before the slot number, so text of another length returns quietly even when sn is out
  // of range.
  if (text.size() != 64) return;
  checkSlot(sn);
  QImage pic, mask;
  colourPixels(tc, text, pic, mask);
  gSpritePic[std::size_t(sn)] = pic;
  gSpriteMsk[std::size_t(sn)] = mask;
}

QByteArray toHexStr(std::int64_t n) {
  const QByteArray digits = QByteArray::number(quint64(n), 16).toUpper();
  return n < 16 ? "0" + digits : digits;
}

QByteArray toHexStr(const QString& text) {
  // "&h1F" gives "1F" and "12.9" gives "0C".
  const QByteArray t = text.trimmed().toLatin1();
  if (t.startsWith("&h") || t.startsWith("&H")) return toHexStr(revidozforms::readHex(t.mid(2)));
  return toHexStr(revidozforms::readDecimal(t));
}

}  // namespace revidozmodule
