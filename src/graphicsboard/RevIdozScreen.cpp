/*
 * Carries out the board's commands on an 80x45 picture and sixteen sprites, and composes the two
 * into the image a viewer shows. Execute reads a line, and run hands its values to the matching
 * operation; operations that change what is seen emit repaint, after which paint or composed gives
 * the new view. The picture mPic does not exist until the first clear or image, so lines, circles
 * and stamps before that do nothing. The sixteen sprites are laid over a copy of mPic in composed,
 * so moving one needs no repair of the backdrop.
 */
#include "graphicsboard/RevIdozScreen.h"

#include "graphicsboard/RevIdozModule.h"

#include <QPainter>

#include <algorithm>
#include <exception>

namespace {

constexpr int kW = 80;
constexpr int kH = 45;

// The board's drawing operations end quietly on any error: what was drawn stays.
template <typename F>
void quietly(F&& f) {
  // An exception skips the rest of f, including the repaint signal that callers put last, so a
  // refused command causes no redraw.
  try {
    f();
  } catch (const std::exception&) {
  }
}

// Throws instead of clamping: inside quietly a colour of 16 drops the whole command rather than
// drawing in a neighbouring colour.
QColor palette(std::int64_t colour) {
  if (colour < 0 || colour > 15) throw std::out_of_range("colour outside 0-15");
  return revidozmodule::pcpal[std::size_t(colour)];
}

// Answers a reference into the array, so the caller's Move or Flip changes the stored sprite and
// not a copy.
MySprite& sprite(std::array<MySprite, 16>& sprites, std::int64_t n) {
  if (n < 0 || n > 15) throw std::out_of_range("sprite number outside 0-15");
  return sprites[std::size_t(n)];
}

// Coordinates far outside the screen are clipped anyway; keeping them in int range keeps the
// painter's arithmetic sound.
int clampCoord(std::int64_t v) { return int(std::clamp<std::int64_t>(v, -100000, 100000)); }

}  // namespace

RevIdozScreen::RevIdozScreen(QObject* parent) : QObject(parent) {}

void RevIdozScreen::Open() {
  mSprite.fill(MySprite());
  Reset();
}

// Makes the white picture once; later calls keep what is drawn.
bool RevIdozScreen::makePicture() {
  if (mPic.isNull()) {
    mPic = QImage(kW, kH, QImage::Format_ARGB32);
    mPic.fill(Qt::white);
  }
  return true;
}

void RevIdozScreen::DoClear(std::int64_t colour) {
  // Stands outside quietly: on a screen without a picture DoClear(16) fails in palette, yet leaves
  // a white picture that lines and stamps can draw on.
  makePicture();
  quietly([&] {
    mPic.fill(palette(colour));
    emit repaint();
  });
}

// Backdrop codes below 8 are image numbers, the others a colour plus 16: code 18 clears to colour
// 2. Codes 8 to 15 and 32 give colours outside 0-15, which palette refuses, so the picture stays.
void RevIdozScreen::DrawBack() {
  if (mBackType < 8) DrawImage(mBackType);
  else DoClear(mBackType - 16);
}

void RevIdozScreen::DrawCircle(std::int64_t x, std::int64_t y, std::int64_t radius, std::int64_t colour) {
  // Lines and circles are ignored in sprite mode; clears, images and stamps are not.
  if (mNowSpritting || mPic.isNull()) return;
  quietly([&] {
    const QColor c = palette(colour);
    QPainter p(&mPic);
    p.setRenderHint(QPainter::Antialiasing, false);
    // Width 0 is Qt's cosmetic pen, one pixel wide.
    p.setPen(QPen(c, 0));
    const int r = clampCoord(radius);
    p.drawEllipse(QRect(clampCoord(x) - r, clampCoord(y) - r, 2 * r, 2 * r));
    p.end();
    emit repaint();
  });
}

void RevIdozScreen::DrawImage(std::int64_t number) {
  makePicture();
  quietly([&] {
    const QImage sheet = revidozmodule::imageSheet();
    // Numbers outside 0-7 name no image: nothing is drawn.
    if (number >= 0 && number <= 7) {
      QPainter p(&mPic);
      // Source mode replaces the old pixels, alpha included, so nothing of the former picture
      // shows through.
      p.setCompositionMode(QPainter::CompositionMode_Source);
      // The sheet holds four images to a row, at steps of 100 across and 65 down: number 6 is
      // column 2, row 1, cut from (200, 65).
      p.drawImage(QPoint(0, 0), sheet, QRect(int(number % 4) * 100, int(number / 4) * 65, kW, kH));
    }
    emit repaint();
  });
}

void RevIdozScreen::DrawLine(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, std::int64_t colour) {
  if (mNowSpritting || mPic.isNull()) return;
  quietly([&] {
    const QColor c = palette(colour);
    QPainter p(&mPic);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(c, 0));
    p.drawLine(clampCoord(x1), clampCoord(y1), clampCoord(x2), clampCoord(y2));
    p.end();
    emit repaint();
  });
}

void RevIdozScreen::DrawStamp(std::int64_t x, std::int64_t y, std::int64_t colour, const QByteArray& data) {
  if (mPic.isNull()) return;
  quietly([&] {
    const QImage stamp = revidozmodule::MakeStamp(colour, data);
    // Leaves only the lambda, and with it skips the repaint: no stamp, no change.
    if (stamp.isNull()) return;
    QPainter p(&mPic);
    p.drawImage(QPoint(clampCoord(x), clampCoord(y)), stamp);
    p.end();
    emit repaint();
  });
}

void RevIdozScreen::DrawStamp1(std::int64_t x, std::int64_t y, std::int64_t colour, const QByteArray& data) {
  DrawStamp(x, y, colour, data);
}

void RevIdozScreen::DrawStamps(std::int64_t x, std::int64_t y, std::int64_t picture, std::int64_t flip,
                               std::int64_t rotation) {
  if (mPic.isNull()) return;
  quietly([&] {
    QImage pic = revidozmodule::GetSprite(picture);
    QImage mask = revidozmodule::GetSpriteMsk(picture);
    // Picture and mask go through the same steps, flip before rotation, so that they still cover
    // each other in applyMask.
    if (flip > 0) {
      pic = revidozmodule::FlipSpritePic(pic, flip);
      mask = revidozmodule::FlipSpritePic(mask, flip);
    }
    if (rotation > 0) {
      pic = revidozmodule::RotateSpritePic(pic, rotation);
      mask = revidozmodule::RotateSpritePic(mask, rotation);
      // From rotation 4 up the mask becomes uniform, so the sprite's outline has no more effect on
      // applyMask.
      if (rotation > 3) mask.fill(Qt::white);
    }
    QPainter p(&mPic);
    p.drawImage(QPoint(clampCoord(x), clampCoord(y)), revidozmodule::applyMask(pic, mask));
    p.end();
    emit repaint();
  });
}

// Hides the sprites without replacing them as Open does. mHide is not touched: a screen with its
// video off stays black after a reset.
void RevIdozScreen::Reset() {
  for (MySprite& s : mSprite) s.setVisible(false);
  SetOut(0);
  mNowSpritting = false;
  mBackType = 0;
  DrawImage(0);
  emit repaint();
}

void RevIdozScreen::SetBps(std::int64_t rate) { emit Bps(qint64(rate)); }

void RevIdozScreen::SetOut(std::uint8_t byte) {
  std::array<bool, 8> bits{};
  // Element 0 is the lowest bit: byte 5 sets elements 0 and 2.
  for (int i = 0; i < 8; ++i) bits[std::size_t(i)] = (byte & (1 << i)) != 0;
  emit Out(bits);
}

void RevIdozScreen::SetVideo(std::int64_t value) {
  // Drawing goes on while the video is off; the result appears when a non-zero value turns it on.
  mHide = value == 0;
  emit repaint();
}

void RevIdozScreen::SpriteCreate(std::int64_t n, std::int64_t picture) {
  quietly([&] {
    sprite(mSprite, n).Create(picture, {});
    emit repaint();
  });
}

void RevIdozScreen::SpriteFlip(std::int64_t n, std::int64_t flip) {
  quietly([&] {
    sprite(mSprite, n).Flip(flip);
    emit repaint();
  });
}

void RevIdozScreen::SpriteMove(std::int64_t n, std::int64_t x, std::int64_t y) {
  quietly([&] {
    sprite(mSprite, n).Move(x, y);
    emit repaint();
  });
}

void RevIdozScreen::SpriteRotate(std::int64_t n, std::int64_t rotation) {
  quietly([&] {
    sprite(mSprite, n).Rotate(rotation);
    emit repaint();
  });
}

// Codes above 32 leave sprite mode: mPic keeps the backdrop, and the sprites drop out of composed
// but stay in mSprite for the next start.
void RevIdozScreen::SpriteStart(std::int64_t code) {
  if (code > 32) {
    mNowSpritting = false;
  } else {
    mBackType = code;
    mNowSpritting = true;
    DrawBack();
  }
  emit repaint();
}

void RevIdozScreen::SpriteUser(std::int64_t number, std::int64_t colour, const QByteArray& data) {
  quietly([&] { revidozmodule::MakeUserSprite(number, colour, data); });
}

revidozforms::Status RevIdozScreen::Execute(const QByteArray& line) {
  const revidozforms::Command cmd = revidozforms::read(line);
  // run indexes the values unchecked, so it may only see a command that was read completely.
  if (cmd.status == revidozforms::Status::Done) run(cmd);
  return cmd.status;
}

void RevIdozScreen::run(const revidozforms::Command& cmd) {
  const auto& v = cmd.values;
  switch (cmd.code) {
    case 0x00: DoClear(v[0]); break;
    case 0x01: DrawLine(v[0], v[1], v[2], v[3], v[4]); break;
    case 0x02: DrawStamp(v[0], v[1], v[2], cmd.data); break;
    case 0x03: DrawStamp1(v[0], v[1], v[2], cmd.data); break;
    case 0x04: DrawImage(v[0]); break;
    case 0x05: SetVideo(v[0]); break;
    case 0x06: SpriteStart(v[0]); break;
    case 0x07: SpriteCreate(v[0], v[1]); break;
    case 0x08: SpriteMove(v[0], v[1], v[2]); break;
    case 0x0D: Reset(); break;
    case 0x0E: DrawCircle(v[0], v[1], v[2], v[3]); break;
    // Only the low byte counts: 0x1FF sets the same outputs as 0xFF.
    case 0x0F: SetOut(std::uint8_t(v[0] & 0xFF)); break;
    case 0x10: SpriteFlip(v[0], v[1]); break;
    case 0x11: SpriteRotate(v[0], v[1]); break;
    case 0x12: SpriteUser(v[0], v[1], cmd.data); break;
    case 0x13: SetBps(v[0]); break;
    case 0x14: DrawStamps(v[0], v[1], v[2], v[3], v[4]); break;
    default: break;  // sound and music: accepted, nothing to show
  }
}

QImage RevIdozScreen::composed() const {
  if (mHide) {
    QImage black(kW, kH, QImage::Format_ARGB32);
    black.fill(Qt::black);
    return black;
  }
  if (mPic.isNull()) return {};
  if (!mNowSpritting) return mPic;
  // A copy, so that sprites leave no trail in mPic.
  QImage out = mPic.copy();
  QPainter p(&out);
  // Drawn in array order: where two sprites overlap, the higher number covers the lower.
  for (const MySprite& s : mSprite)
    if (s.Visible() && !s.mP.isNull()) p.drawImage(QPoint(clampCoord(s.mX), clampCoord(s.mY)), s.mP);
  return out;
}

void RevIdozScreen::paint(QPainter& painter, int w, int h) const {
  // The full w x h is filled directly, so a hidden screen is black even before a picture exists.
  if (mHide) {
    painter.fillRect(0, 0, w, h, Qt::black);
    return;
  }
  const QImage pic = composed();
  if (pic.isNull()) return;
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.drawImage(QRect(0, 0, w, h), pic, QRect(0, 0, kW, kH));
}
