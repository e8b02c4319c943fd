// The indexed-colour grid editor: a small grid of cells, each a palette index 0-15 of the RevIdoz
// board, painted with the mouse (a press writes the drawing colour, or the off colour on a cell
// that already has it; a drag carries the press's choice over the cells it crosses). It keeps a
// one-pixel-per-cell preview, answers Cut, Copy, Paste and Clear, and exchanges its cells as cell
// text and as board data text (IndexGridData).
#pragma once

#include "controls/GridCanvas.h"
#include "graphicsboard/IndexGridData.h"

#include <array>

class GridLockIndexColor : public GridCanvas {
  Q_OBJECT
public:
  explicit GridLockIndexColor(QWidget* parent = nullptr);

  std::array<QColor, 16> ColorPal{};  // black until the grid opens, then the board palette
  qint64 targetColor = 0;             // drawing colour; the host keeps it within 0-15
  qint64 ColorOff = 1;                // off colour; the host keeps it within 0-15

  // The cell value at (row, column), counted from 1.
  int cell(qint64 row, qint64 column) const { return GridSelected.at(row, column); }

  virtual QString GetIndex2OvDataX(qint64 notation) const;
  virtual QString GetIndex2TextData() const;
  virtual void SetOVData2IndexX(const QString& text);
  virtual void SetText2IndexData(const QString& text);

protected:
  // The opening: the board palette, off colour 1, dragging on, 8 x 8 cells of the off colour.
  void openDefaults() override;
  void resetCells(qint64 rows, qint64 columns) override;
  // A press writes the drawing colour, or the off colour on a cell that has it; a drag step
  // repeats the press's choice while dragging is allowed, else writes the off colour.
  bool applyClick(qint64 row, qint64 column, bool dragging) override;
  bool dragSteps() const override { return true; }
  std::optional<QColor> backgroundColour() const override { return std::nullopt; }
  std::optional<QColor> cellColour(qint64 row, qint64 column) const override { return colour(cell(row, column)); }
  QColor previewColour(qint64 row, qint64 column) const override { return colour(cell(row, column)); }
  QString cellText() const override { return GetIndex2TextData(); }
  // Any text on the clipboard counts; an empty one changes no cell.
  bool pasteText(const QString& text) override;

  IndexGridData::IndexGrid GridSelected{0, 0};

private:
  QColor colour(int index) const { return ColorPal[std::size_t(index & 0xF)]; }
};
