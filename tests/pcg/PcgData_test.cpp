// The editor's and viewer's logic without windows: grid placement, glyph bits, the board-font
// test and the row bytes of a font table.
#include "pcg/PcgData.h"

#include "charset/BoardFonts.h"
#include "charset/CharModule.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace {

PcgData::GridRects layoutGrids(int size) {
  const int lefts[8] = {20, 160, 300, 440, 20, 160, 300, 440};
  const int tops[8] = {50, 50, 50, 50, 192, 192, 192, 192};
  PcgData::GridRects r;
  for (int i = 0; i < 8; ++i) r[std::size_t(i)] = QRect(lefts[i], tops[i], size == 8 ? 129 : 81, 129);
  return r;
}

}  // namespace

TEST(PcgData, PlacementTable) {
  struct Case {
    int columns, gap;
    int lefts[4];
    int lowerTop, width;
  } const cases[] = {
      {8, 10, {20, 159, 298, 437}, 189, 586},
      {8, 0, {20, 149, 278, 407}, 179, 556},
      {5, 10, {20, 111, 202, 293}, 189, 394},
      {5, 0, {20, 101, 182, 263}, 179, 364},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.columns << " columns, gap " << c.gap);
    const PcgData::GridPlacement p = PcgData::placeGrids(layoutGrids(c.columns), c.gap);
    for (int j = 0; j < 4; ++j) {
      EXPECT_EQ(p.grids[std::size_t(j)].x(), c.lefts[j]);
      EXPECT_EQ(p.grids[std::size_t(j + 4)].x(), c.lefts[j]);
      EXPECT_EQ(p.grids[std::size_t(j)].y(), 50);
      EXPECT_EQ(p.grids[std::size_t(j + 4)].y(), c.lowerTop);
      EXPECT_EQ(p.grids[std::size_t(j)].size(), QSize(c.columns == 8 ? 129 : 81, 129));
    }
    EXPECT_EQ(p.windowWidth, c.width);
    EXPECT_EQ(PcgData::gridsInContact(p.grids), c.gap == 0);
  }
  // The layout's own places leave a point more than the grids need: apart.
  EXPECT_FALSE(PcgData::gridsInContact(layoutGrids(8)));
}

TEST(PcgData, GlyphBitsTakeTheInkOfTheRightHandColumns) {
  // A glyph drawn like the board font's set 0: white ink on black.
  QImage glyph(8, 8, QImage::Format_RGB32);
  glyph.fill(Qt::black);
  for (int x : {0, 3, 7}) glyph.setPixel(x, 0, qRgb(255, 255, 255));
  glyph.setPixel(2, 7, qRgb(1, 0, 0));     // the faintest red is ink
  glyph.setPixel(4, 7, qRgb(0, 255, 255)); // green and blue without red are not
  struct Case {
    int columns;
    const char* row0;
    const char* row7;
  } const cases[] = {{8, "10010001", "00100000"}, {5, "10001", "00000"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.columns);
    const QString bits = PcgData::glyphBitText(glyph, c.columns, 8);
    ASSERT_EQ(bits.size(), 8 * c.columns);
    EXPECT_EQ(bits.left(c.columns), QLatin1String(c.row0));
    EXPECT_EQ(bits.right(c.columns), QLatin1String(c.row7));
  }
  // A picture smaller than the grid reads as clear where it has no pixels.
  EXPECT_EQ(PcgData::glyphBitText(QImage(), 8, 8), QString(64, u'0'));
}

TEST(PcgData, LoadingTheBoardGlyphOfAGivesItsRowBytes) {
  CharModule::InitChar(*CharModule::builtInFontText(QStringLiteral("Orvane-for-Display 1.4")));
  const QString bits = PcgData::glyphBitText(CharModule::gCPic[0][65], 8, 8);
  const int rows[8] = {0x38, 0x44, 0x44, 0x44, 0x7C, 0x44, 0x44, 0};
  for (int r = 0; r < 8; ++r) EXPECT_EQ(bits.mid(8 * r, 8).toInt(nullptr, 2), rows[r]) << r;
  EXPECT_EQ(PcgData::glyphBitText(CharModule::gCPic[0][0], 8, 8), QString(64, u'0'));
  CharModule::gCPic = {};
}

TEST(PcgData, BoardFontFamilies) {
  struct Case {
    const char* family;
    bool listed;
  } const cases[] = {
      {"Orvane-for-Display 1.4", true}, {"ORVANE Test", true}, {"orvanex", true},
      {"Fennick-for-Display", true},    {"tovrik-for-display", true}, {"Orvan", false},
      {"DejaVu Sans", false},           {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(PcgData::isBoardFontFamily(QString::fromLatin1(c.family)), c.listed) << c.family;
  // In the order given; none at all leaves the viewer's popup empty.
  EXPECT_EQ(PcgData::boardFontFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Tovrik-for-Display"),
                                        QStringLiteral("orvane x"), QStringLiteral("Noto")}),
            (QStringList{QStringLiteral("Tovrik-for-Display"), QStringLiteral("orvane x")}));
  EXPECT_TRUE(PcgData::boardFontFamilies({QStringLiteral("DejaVu Sans")}).isEmpty());
}

TEST(PcgData, RowBytesOfASyntheticTable) {
  QImage table(128, 128, QImage::Format_RGB32);
  table.fill(Qt::white);
  // Code 17 (column 1, row 1 of the table), glyph row 2: inked at both ends only.
  table.setPixel(8, 8 + 2, qRgb(0, 0, 0));
  table.setPixel(15, 8 + 2, qRgb(0, 0, 0));
  // Code 255, row 7: green 31 is ink, green 32 ground, whatever red and blue say.
  table.setPixel(120, 127, qRgb(255, 31, 255));
  table.setPixel(121, 127, qRgb(0, 32, 0));
  const QStringList lines = PcgData::fontRowText(table).split(u'\n');
  ASSERT_EQ(lines.size(), 2049);  // every line ends with a line feed
  EXPECT_TRUE(lines.last().isEmpty());
  EXPECT_EQ(lines[8 * 17 + 2], QStringLiteral("129"));
  EXPECT_EQ(lines[8 * 255 + 7], QStringLiteral("128"));
  int inked = 0;
  for (int i = 0; i < 2048; ++i) inked += lines[i] != QStringLiteral("0");
  EXPECT_EQ(inked, 2);
  // A picture without pixels reads as ground everywhere.
  EXPECT_EQ(PcgData::fontRowText(QImage()).count(QStringLiteral("0\n")), 2048);
}

TEST(PcgData, DrawnFontReadsBackAsItsCharacterData) {
  CharModule::registerBoardFonts();
  for (const QString& family : CharModule::builtInFontFamilies()) {
    SCOPED_TRACE(family.toStdString());
    const QString text = *CharModule::builtInFontText(family);
    QString expected = text;
    expected.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    if (!expected.endsWith(u'\n')) expected += u'\n';
    EXPECT_EQ(PcgData::fontRowText(PcgData::drawFontTable(family)), expected);
  }
}
