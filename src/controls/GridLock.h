// The bit-grid editor: a small grid of on/off cells that the user sets with the mouse (a click
// toggles a cell, a drag paints the cells it passes with the first cell's new state). It keeps
// a one-pixel-per-cell preview, answers Cut, Copy, Paste and Clear while it has the focus, and
// reads and writes its rows as board data text (GridLockData).
#pragma once

#include "controls/GridLockData.h"

#include <QColor>
#include <QImage>
#include <QWidget>

#include <functional>

class GridLock : public QWidget {
  Q_OBJECT
public:
  explicit GridLock(QWidget* parent = nullptr);

  bool AllowDragging = false;  // the first show sets it true; false makes drags do nothing
  QColor ColorOff{255, 255, 255};
  QColor ColorOn{0, 0, 0};
  bool mActive = false;        // not read here: hosts mark the grid being edited with it
  // One pixel per cell, white on, black off; null until first built. Hosts may keep a copy.
  QImage mPrevPic;

  // Asked before a click or drag step touches cell (row, column); true means the host handled
  // it and the grid changes nothing. Unset counts as false.
  std::function<bool(qint64 row, qint64 column)> CellClicked;

  qint64 RowCount() const { return mRowCount; }
  qint64 ColumnCount() const { return mColumnCount; }
  // The off-screen image of the whole control, redrawn at every paint.
  QImage GridImage() const { return mmGridImage; }
  QImage mGridImage() const { return mmGridImage; }
  void mGridImage(const QImage& image) { mmGridImage = image; }

  // Every cell off, the control sized to 16 pixels a cell plus the closing line; no event, and
  // the preview stays as it was.
  virtual void DefineGrid(qint64 rows, qint64 columns);
  // Every cell off and the preview rebuilt; no event.
  virtual void Clear();
  // Sizes the control and its off-screen image again.
  virtual void Resize();
  virtual QString GetBool2OvData(qint64 notation) const;
  virtual QString GetBool2TextData() const;
  virtual void SetOVData2Bool(const QString& text);
  // Sets the cells from a bit text, rebuilds the preview and repaints; no event.
  virtual void SetText2BoolData(const QString& text);
  virtual void MakePreviewPic();

  // Edit menu handlers while the grid has the focus; each reports the command handled.
  bool _EditCut_Action();
  bool _EditCopy_Action();
  bool _EditPaste_Action();
  bool _EditClear_Action();
  // Before a menu shows: Cut, Copy and Clear enabled, Paste only while the clipboard has text.
  void Event_EnableMenuItems();

signals:
  // At the first show, after the defaults (8 by 8, white off colour, dragging on) are set.
  void Open();
  // After a click or drag step changed a cell and the preview was rebuilt.
  void CellChanged(qint64 row, qint64 column);
  // After the Edit menu's Cut, Paste or Clear changed the grid.
  void CopyPastEvent();

protected:
  // One click (dragging false) or drag step at the position, in pixels from the top left.
  virtual void TrackClick(qint64 x, qint64 y, bool dragging);

  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

  qint64 CellHeight = 0;
  qint64 CellWidth = 0;
  GridLockData::BitGrid GridSelected;
  bool LastClickedCellSetting = false;
  qint64 LastClickX = 0;
  qint64 LastClickY = 0;

private:
  void CreateImage();
  void DrawGrid();
  qint64 GetColumnFromX(qint64 x) const;
  qint64 GetRowFromY(qint64 y) const;

  qint64 mColumnCount = 0;
  qint64 mRowCount = 0;
  qint64 mZoom = 16;
  QImage mmGridImage;
  bool mOpened = false;
};
