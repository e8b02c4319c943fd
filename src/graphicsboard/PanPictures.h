// The pictures of the command assistant and its pickers, and where a press on them lands: the
// sprite-slot strip, the picture preview, the sprite picker's sheet and the colour editor's
// swatches. Pictures are drawn without smoothing, so each board pixel stays a sharp square. No
// widgets: the canvases show these pictures and tests compare their pixels.
#pragma once

#include "graphicsboard/MySprite.h"

#include <QImage>
#include <QString>

#include <array>
#include <optional>

namespace panpictures {

// ---- Sprite-slot strip and picture preview ----

inline constexpr int kSlotCell = 24;
// 192 x 48, white; sprite slot s (not 255) in the 24 x 24 cell at (24 (s mod 8), 24 (s div 8)),
// upright and unflipped, as the slot's GetPicture gives it.
QImage DrawSpritePreview(const std::array<MySprite, 16>& sprites, int width = 192, int height = 48);
// The slot under a press on the strip: x div 24 + 8 (y div 24).
int slotAt(int x, int y);

// 48 x 48, white; the sprite picture that the row text names as hex ("A3" is 163), scaled to the
// whole picture. Blank for a number without a picture.
QImage DrawStampPreview(const QString& rowText, int width = 48, int height = 48);

// ---- Sprite picker sheet ----

inline constexpr int kSheetCell = 25;
inline constexpr int kSheetColumns = 16;
inline constexpr int kSheetRows = 11;
// 401 x 276, white; sprite n = c + 16 r scaled to 24 x 24 at (25 c + 1, 25 r + 1).
QImage spriteSheet();
// The sprite under a press, 0-175; std::nullopt on the closing white column and row and beyond.
std::optional<int> sheetCellAt(int x, int y);
// The sheet with the red one-pixel frame of cell (column, row) when that cell is on the grid.
QImage sheetWithFrame(const QImage& sheet, int column, int row);

// ---- Colour editor swatches ----

// 35 x 137, black; colour i = 2 r + c in the 16 x 16 square at (17 c + 1, 17 r + 1).
QImage colourSwatches();
// The colour under a press, 0-15; std::nullopt on the closing column (x 34) and row (y 136)
// and beyond, which lie outside the swatches.
std::optional<int> swatchAt(int x, int y);
// The swatches with the yellow two-pixel frame of colour t.
QImage swatchesWithFrame(const QImage& swatches, int t);

}  // namespace panpictures
