// The picture accessors and the generated pictures: every picture loads and stays cached, and
// the graphics board's sheets follow the board's palette and sprite tables.
#include "graphicsboard/RevIdozTables.h"
#include "platform/Pictures.h"

#include <QColor>

#include <gtest/gtest.h>

namespace {

struct PictureRow {
  const char* name;
  QImage (*accessor)();
};

// KW_PICTURES applies this to its entries. Each one becomes an initialiser whose name is the
// accessor's own spelling, and the trailing comma separates it from the next; the resource
// argument is dropped.
#define KW_PICTURE_ROW(accessor, resource) PictureRow{#accessor, &kw::accessor},
const PictureRow kRows[] = {KW_PICTURES(KW_PICTURE_ROW)};
#undef KW_PICTURE_ROW

// Alpha stays at 255, so a sheet pixel equals the result only if it is fully opaque too.
QColor rgb(const RevIdozTables::Rgb& c) { return QColor(c.r, c.g, c.b); }

TEST(Pictures, EveryPictureLoadsOnceAndIsSharedAfterwards) {
  ASSERT_EQ(std::size(kRows), static_cast<size_t>(kw::kPictureCount));
  for (const PictureRow& row : kRows) {
    SCOPED_TRACE(row.name);
    const QImage first = row.accessor();
    ASSERT_FALSE(first.isNull());
    // Equal cache keys mean both images share one set of pixels; decoding the picture again would
    // give a new key.
    EXPECT_EQ(row.accessor().cacheKey(), first.cacheKey());
  }
  EXPECT_TRUE(kw::pictures::load(QStringLiteral("no such picture.png")).isNull());
  // Names without an ending are loaded bare, as their users ask for them.
  EXPECT_FALSE(kw::pictures::load(QStringLiteral("VuzazaRez")).isNull());
  EXPECT_FALSE(kw::pictures::load(QStringLiteral("1325038343_USB green.png")).isNull());
}

TEST(Pictures, SizesTheirUsersRelyOn) {
  const struct {
    const char* name;
    QImage (*accessor)();
    QSize size;
  } rows[] = {
      {"sprite sheet", &kw::_x_pcspriite, QSize(192, 231)},
      {"image sheet", &kw::_x_pcimage, QSize(400, 130)},
      {"logo", &kw::_x_logo, QSize(300, 66)},
      {"licence badge", &kw::_x_by2, QSize(75, 26)},
      {"licence badge nc", &kw::_x_bync2, QSize(75, 26)},
      {"icon 128", &kw::_x_AppIcon128, QSize(128, 128)},
      {"icon 16", &kw::_x_AppIcon16, QSize(16, 16)},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.accessor().size(), row.size);
  }
  // The palette test below divides the width by 16 to find each swatch, and a remainder would
  // shift its sample points.
  EXPECT_EQ(kw::_x_pcpallete().width() % 16, 0);
}

TEST(Pictures, SpriteSheetDrawsEverySpriteOnItsTransparentColour) {
  const QImage sheet = kw::_x_pcspriite();
  EXPECT_EQ(sheet.pixelColor(0, 0), QColor(255, 255, 255));      // sprite 0
  EXPECT_EQ(sheet.pixelColor(14 * 12, 0), QColor(145, 202, 24));  // sprite 14
  for (int n = 0; n < RevIdozTables::kBuiltInSprites; ++n) {
    SCOPED_TRACE(n);
    const int t = RevIdozTables::transparentIndex(n);
    const QColor clear = rgb(RevIdozTables::kPalette[t]);
    // A transparent index has two accepted colours, and a pixel in either one counts as clear.
    const QColor second = rgb(RevIdozTables::kSecondTransparent[t]);
    int transparent = 0;
    int opaque = 0;
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) {
        // Cells are 12 wide and 21 high, 16 to a row, and only the top left 8 x 8 of each is read.
        // Sprite 17 starts at (12, 21).
        const QColor c = sheet.pixelColor((n % 16) * 12 + x, (n / 16) * 21 + y);
        if (c == clear || c == second)
          ++transparent;
        else
          ++opaque;
      }
    }
    // A cell filled edge to edge fails here, a blank one fails the next check.
    EXPECT_GT(transparent, 0);
    EXPECT_GT(opaque, 0) << "the sprite shows something";
  }
}

TEST(Pictures, PaletteStripAndImageSheetUseTheBoardColours) {
  const QImage strip = kw::_x_pcpallete();
  const int swatch = strip.width() / 16;
  for (int i = 0; i < 16; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(strip.pixelColor(i * swatch + swatch / 2, strip.height() / 2), rgb(RevIdozTables::kPalette[i]));
  }
  // Fixed numbers pin entry 2, which the loop alone would let change along with the table.
  EXPECT_EQ(strip.pixelColor(2 * swatch + swatch / 2, strip.height() / 2), QColor(227, 27, 41));
  // Image n is the 80 x 45 block at ((n mod 4) * 100, (n div 4) * 65): opaque inside.
  const QImage images = kw::_x_pcimage();
  for (int n = 0; n < 8; ++n) {
    SCOPED_TRACE(n);
    // Image 5 starts at (100, 65); its last pixel, 79 right and 44 down, is (179, 109).
    const QPoint corner((n % 4) * 100, (n / 4) * 65);
    EXPECT_EQ(images.pixelColor(corner).alpha(), 255);
    EXPECT_EQ(images.pixelColor(corner + QPoint(79, 44)).alpha(), 255);
  }
}

}  // namespace
