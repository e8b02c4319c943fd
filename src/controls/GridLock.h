// The bit-grid editor: a small grid of on/off cells that the user sets with the mouse (a click
// toggles a cell, a drag paints the cells it passes with the first cell's new state). It keeps
// a one-pixel-per-cell preview, answers Cut, Copy, Paste and Clear while it has the focus, and
// reads and writes its rows as board data text (GridLockData).
#pragma once

#include "controls/GridCanvas.h"
#include "controls/GridLockData.h"

class GridLock : public GridCanvas {
  Q_OBJECT
public:
  explicit GridLock(QWidget* parent = nullptr);

  QColor ColorOff{255, 255, 255};
  QColor ColorOn{0, 0, 0};

  virtual QString GetBool2OvData(qint64 notation) const;
  virtual QString GetBool2TextData() const;
  virtual void SetOVData2Bool(const QString& text);
  // Sets the cells from a bit text, rebuilds the preview and repaints; no event.
  virtual void SetText2BoolData(const QString& text);

protected:
  // The opening: white off colour, dragging on, 8 by 8 cells. ColorOn is the host's.
  void openDefaults() override;
  void resetCells(qint64 rows, qint64 columns) override;
  // A click toggles; a drag step repeats the state the last click gave.
  bool applyClick(qint64 row, qint64 column, bool dragging) override;
  bool dragSteps() const override { return AllowDragging; }
  std::optional<QColor> backgroundColour() const override { return ColorOff; }
  std::optional<QColor> cellColour(qint64 row, qint64 column) const override;
  QColor previewColour(qint64 row, qint64 column) const override;
  QString cellText() const override { return GetBool2TextData(); }
  // Only "0" and "1": a grid's bit text; anything else: a line of board data.
  bool pasteText(const QString& text) override;

  GridLockData::BitGrid GridSelected;
};
