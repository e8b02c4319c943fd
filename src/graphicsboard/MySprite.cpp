/*
 * Turns a picture and its mask from the module's slots into the image one sprite shows. Create
 * picks the slot and has to come first, since Flip and Rotate look the slot up again by the stored
 * number and throw while that is 255. Both start from the stored picture, not from the one on
 * show, so a turn replaces an earlier flip instead of adding to it.
 */
#include "graphicsboard/MySprite.h"

#include "graphicsboard/RevIdozModule.h"

#include <QPainter>

#include <stdexcept>

namespace {

const QImage& slotPicture(std::int64_t n) {
  if (n < 0 || n > 255) throw std::out_of_range("picture number outside 0-255");
  const QImage& pic = revidozmodule::gSpritePic[std::size_t(n)];
  if (pic.isNull()) throw std::out_of_range("empty picture slot");
  return pic;
}

// Call slotPicture with the same n first: the range check is there, and here n indexes the mask
// array directly.
const QImage& slotMask(std::int64_t n) {
  const QImage& mask = revidozmodule::gSpriteMsk[std::size_t(n)];
  if (mask.isNull()) throw std::out_of_range("empty mask slot");
  return mask;
}

}  // namespace

void MySprite::Create(std::int64_t n, const QByteArray&) {
  // The number is stored before the slot is looked up, so after a throw mN still names the
  // requested slot while mP stays transparent.
  mN = n;
  if (n == 255) return;
  // Until the slot proves to hold a picture the sprite shows nothing (an empty slot leaves it so).
  mP = QImage(8, 8, QImage::Format_ARGB32);
  mP.fill(Qt::transparent);
  const QImage& pic = slotPicture(n);
  const QImage& mask = slotMask(n);
  mM = mask.copy();
  mP = revidozmodule::applyMask(pic, mM);
}

void MySprite::Flip(std::int64_t f) {
  if (mN == 255) throw std::logic_error("hidden sprite");
  const QImage& pic = slotPicture(mN);
  const QImage& mask = slotMask(mN);
  QImage p = revidozmodule::FlipSpritePic(pic, f);
  QImage m = revidozmodule::FlipSpritePic(mask, f);
  mM = m;
  mP = revidozmodule::applyMask(p, m);
  mF = f;
}

void MySprite::Rotate(std::int64_t r) {
  if (mN == 255) throw std::logic_error("hidden sprite");
  const QImage& pic = slotPicture(mN);
  const QImage& mask = slotMask(mN);
  QImage p = revidozmodule::RotateSpritePic(pic, r);
  QImage m = revidozmodule::RotateSpritePic(mask, r);
  if (r < 0 || r > 3) m.fill(Qt::white);  // a blank turn shows nothing
  mM = m;
  mP = revidozmodule::applyMask(p, m);
  mR = r;
}

QImage MySprite::GetPicture(int size) const {
  QImage out(size, size, QImage::Format_ARGB32);
  out.fill(Qt::black);
  if (mN != 255) {
    const QImage& pic = slotPicture(mN);
    out = pic.convertToFormat(QImage::Format_ARGB32).scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    // The stored picture is opaque everywhere; its pixels show their own colour.
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) out.setPixel(x, y, out.pixel(x, y) | 0xFF000000u);
  }
  return out;
}
