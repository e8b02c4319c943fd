// The character editor's and font viewer's logic without widgets: where the eight grids stand,
// a board glyph as the bit text of a grid, the board-font test of the viewer, and the drawing of
// a font table with its row bytes read back as character-data text.
#pragma once

#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>

#include <array>

namespace PcgData {

inline constexpr int kGridCount = 8;
using GridRects = std::array<QRect, kGridCount>;

struct GridPlacement {
  GridRects grids;      // the eight grids, sizes unchanged
  int windowWidth = 0;  // the content width that fits them: right edge of member 3 plus 20
};

// Two rows of four with gap points between neighbours. Members 0 and 4 keep their lefts,
// members 0-3 their tops; members 4-7 go gap points below member 0.
GridPlacement placeGrids(const GridRects& grids, int gap);

// The grids touch when member 1 starts where member 0 ends.
bool gridsInContact(const GridRects& grids);

// The bit text ("1"/"0", row by row) of a board glyph for a grid of columns x rows cells: the
// glyph's right-hand columns (8 - columns to 7) of its first rows; a pixel whose red component
// is above 0 sets its cell. Pixels the picture does not have read as clear.
QString glyphBitText(const QImage& glyph, int columns, int rows);

// A family the font viewer lists: a name that begins with "orvane" in any letter case, or one
// of the built-in board fonts.
bool isBoardFontFamily(const QString& family);
// The board fonts among families, in their order; empty when there is none.
QStringList boardFontFamilies(const QStringList& families);

// The 128 x 128 table of a display font: white ground, code c drawn in black as U+0100 + c at
// 8 pixels, left edge 8 x (c mod 16), baseline 8 x (c div 16) + 8, without smoothing.
QImage drawFontTable(const QString& family);

// The character-data text of a 128 x 128 table: 2,048 decimal row bytes, each followed by a line
// feed; line 8c + r is row r of code c, bit 7 its leftmost pixel. A pixel whose green component
// is below 32 is ink. Pixels outside the picture read as ground.
QString fontRowText(const QImage& table);

}  // namespace PcgData
