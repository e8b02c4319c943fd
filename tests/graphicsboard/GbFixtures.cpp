/*
 * Builds sheets whose pixel colours carry the index of their cell, so a drawn pixel tells which
 * cell it came from. SetUp and TearDown both reset the module and clear the sheet sources, so a
 * derived fixture must install its own after the base SetUp. Marked sources are handed over as
 * functions before pcinit runs.
 */
#include "graphicsboard/GbFixtures.h"

#include "graphicsboard/PanBuilders.h"
#include "graphicsboard/RevIdozTables.h"

namespace gbtest {

QImage markedSpriteSheet() {
  QImage sheet(192, 231, QImage::Format_ARGB32);
  sheet.fill(QColor(255, 0, 255));
  for (int n = 0; n < 176; ++n) {
    const auto t = RevIdozTables::kPalette[std::size_t(RevIdozTables::transparentIndex(n))];
    // Cells lie 12 apart across and 21 down, 16 to a row: sprite 17 starts at (12, 21).
    const int x0 = 12 * (n % 16), y0 = 21 * (n / 16);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) sheet.setPixel(x0 + x, y0 + y, qRgb(t.r, t.g, t.b));
    sheet.setPixel(x0 + 1, y0 + 1, qRgb(n, 1, 2));
    sheet.setPixel(x0 + 7, y0 + 7, qRgb(227, 27, 41));
  }
  return sheet;
}

QImage markedImageSheet() {
  QImage sheet(400, 130, QImage::Format_ARGB32);
  sheet.fill(QColor(255, 0, 255));
  // Image 5 starts at (100, 65) in colour (50, 100, 200).
  for (int n = 0; n < 8; ++n)
    for (int y = 0; y < 45; ++y)
      for (int x = 0; x < 80; ++x) sheet.setPixel((n % 4) * 100 + x, (n / 4) * 65 + y, qRgb(10 * n, 100, 200));
  return sheet;
}

void GbTest::SetUp() {
  revidozmodule::resetForTest();
  revidozmodule::setSheetSources({}, {});
}

void GbTest::TearDown() {
  revidozmodule::resetForTest();
  revidozmodule::setSheetSources({}, {});
}

void GbTest::initReal() { revidozmodule::pcinit(); }

void GbTest::initMarked() {
  revidozmodule::setSheetSources(markedSpriteSheet, markedImageSheet);
  revidozmodule::pcinit();
}

bool allOf(const QImage& img, QColor c) {
  // A null image has no pixels to differ, so the loops alone would pass it.
  if (img.isNull()) return false;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (img.pixelColor(x, y) != c) return false;
  return true;
}

QColor at(const QImage& img, int x, int y) { return img.pixelColor(x, y); }

QColor pal(int i) {
  const auto c = RevIdozTables::kPalette[std::size_t(i)];
  return QColor(c.r, c.g, c.b);
}

QByteArray hex(const char* pairs) { return QByteArray::fromHex(QByteArray(pairs).replace(' ', "")); }

QList<revidozforms::Written> packetsWhoseRestReadsAsACommand() {
  using revidozforms::hex2;
  panbuilders::PanState s;
  s.xyEF[7] = "12";
  s.xyEF[8] = "7";
  s.ColorPM[3] = 2;
  // 80030D is 80, total length 3, code 0D; 800400 has length 4, so the following 07 is its
  // argument.
  s.DataCEF[0] = "0102" "80030D" "040506" "800400" "0708" + QString(40, u'9');
  // 128, 40, 11 are the bytes 80 28 0B.
  return {revidozforms::write(0x01, {hex2(128), hex2(40), hex2(11), hex2(100), hex2(15)}), panbuilders::PCStamp(s),
          revidozforms::write(0x01, {hex2('P'), hex2('C'), hex2(' '), hex2(10), hex2(7)})};
}

}  // namespace gbtest
