// Grid placement, glyph bits and font-table reading of the character editor and font viewer.
#include "pcg/PcgData.h"

#include "charset/BoardFonts.h"
#include "platform/AppGlobals.h"

#include <QFont>
#include <QPainter>

namespace PcgData {

// Works on a copy, so sizes and the lefts of members 0 and 4 carry over. With 16-wide grids,
// member 0 at x 20 and a gap of 4, members 1 to 3 land at 40, 60 and 80, and windowWidth is 80 +
// 16 + 20 = 116.
GridPlacement placeGrids(const GridRects& grids, int gap) {
  GridPlacement out{grids, 0};
  GridRects& g = out.grids;
  // Must run left to right, since each grid is placed from the already moved neighbour on its
  // left.
  for (int i = 1; i <= 3; ++i) {
    g[i].moveLeft(g[i - 1].x() + g[i - 1].width() + gap);
    g[i + 4].moveLeft(g[i + 3].x() + g[i + 3].width() + gap);
  }
  for (int i = 4; i <= 7; ++i) g[i].moveTop(g[0].y() + g[0].height() + gap);
  out.windowWidth = g[3].x() + g[3].width() + 20;
  return out;
}

bool gridsInContact(const GridRects& grids) { return grids[1].x() == grids[0].x() + grids[0].width(); }

QString glyphBitText(const QImage& glyph, int columns, int rows) {
  QString bits;
  bits.reserve(qsizetype(std::max(columns, 0)) * std::max(rows, 0));
  // Five columns read x 3 to 7, eight read 0 to 7; more than eight start at a negative x, which
  // valid() turns into clear cells.
  for (int y = 0; y < rows; ++y)
    for (int x = 8 - columns; x <= 7; ++x) {
      const bool ink = glyph.valid(x, y) && qRed(glyph.pixel(x, y)) > 0;
      bits += ink ? u'1' : u'0';
    }
  return bits;
}

bool isBoardFontFamily(const QString& family) {
  if (family.left(6).compare(QStringLiteral("orvane"), Qt::CaseInsensitive) == 0) return true;
  const QStringList builtIn = CharModule::builtInFontFamilies();
  return builtIn.contains(family, Qt::CaseInsensitive);
}

QStringList boardFontFamilies(const QStringList& families) {
  QStringList board;
  for (const QString& family : families)
    if (isBoardFontFamily(family)) board << family;
  return board;
}

QImage drawFontTable(const QString& family) {
  QImage table(128, 128, QImage::Format_RGB32);
  table.fill(Qt::white);
  QPainter p(&table);
  QFont font(family);
  font.setPixelSize(8);
  // No smoothing and no stand-in glyphs from other fonts: the table shows this font's dots only.
  font.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::NoFontMerging));
  font.setHintingPreference(QFont::PreferNoHinting);
  p.setFont(font);
  p.setPen(Qt::black);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setRenderHint(QPainter::TextAntialiasing, false);
  // Code 65 falls in column 1, row 4: left edge 8, baseline 40, so its cell covers y 32 to 39.
  for (int c = 0; c < 256; ++c)
    p.drawText(QPoint(8 * (c % 16), 8 * (c / 16) + 8), QString(QChar(char16_t(0x100 + c))));
  return table;
}

QString fontRowText(const QImage& table) {
  // The loop below reads scan lines as QRgb, which needs 32 bits per pixel, so other formats are
  // converted first.
  const QImage img = (table.format() == QImage::Format_RGB32 || table.format() == QImage::Format_ARGB32)
                         ? table
                         : table.convertToFormat(QImage::Format_RGB32);
  QString text;
  text.reserve(2048 * 4);
  for (int c = 0; c < 256; ++c) {
    const int left = 8 * (c % 16);
    for (int r = 0; r < 8; ++r) {
      const int y = 8 * (c / 16) + r;
      int byte = 0;
      if (y < img.height()) {
        const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        // The leftmost pixel adds 128 and the rightmost 1, so ink at both ends alone gives 129.
        for (int k = 0; k < 8; ++k)
          if (left + k < img.width() && qGreen(line[left + k]) < 32) byte |= 1 << (7 - k);
      }
      text += QString::number(byte);
      text += AppModule::gLF;
    }
  }
  return text;
}

}  // namespace PcgData
