// The indexed-colour grid editor: a small grid of cells, each a palette index 0-15 of the RevIdoz
// board, painted with the mouse (a press writes the drawing colour, or the off colour on a cell
// that already has it; a drag carries the press's choice over the cells it crosses). It keeps a
// one-pixel-per-cell preview, answers Cut, Copy, Paste and Clear, and exchanges its cells as cell
// text and as board data text (IndexGridData).
#pragma once

#include "graphicsboard/IndexGridData.h"

#include <QColor>
#include <QImage>
#include <QWidget>

#include <array>
#include <functional>

class GridLockIndexColor : public QWidget {
  Q_OBJECT
public:
  explicit GridLockIndexColor(QWidget* parent = nullptr);

  std::array<QColor, 16> ColorPal{};  // black until the grid opens, then the board palette
  qint64 targetColor = 0;             // drawing colour; the host keeps it within 0-15
  qint64 ColorOff = 1;                // off colour; the host keeps it within 0-15
  bool AllowDragging = true;
  bool mActive = false;               // not read here
  QImage mPrevPic;                    // one pixel per cell; null until the first change or load

  // Asked before a press or drag step touches cell (row, column); true: the host handled it.
  std::function<bool(qint64 row, qint64 column)> CellClicked;

  qint64 RowCount() const { return mRowCount; }
  qint64 ColumnCount() const { return mColumnCount; }
  QImage GridImage() const { return mmGridImage; }
  QImage mGridImage() const { return mmGridImage; }
  void mGridImage(const QImage& image) { mmGridImage = image; }
  // The cell value at (row, column), counted from 1.
  int cell(qint64 row, qint64 column) const { return GridSelected.at(row, column); }

  // The control's opening (palette, off colour 1, dragging on, 8 x 8 cells of the off colour,
  // then Open). It runs at the first show, or earlier when a host needs the grid before that;
  // it runs once.
  void ensureOpened();

  virtual void Clear();
  virtual void DefineGrid(qint64 rows, qint64 columns);
  virtual QString GetIndex2OvDataX(qint64 notation) const;
  virtual QString GetIndex2TextData() const;
  virtual void MakePreviewPic();
  virtual void Resize();
  virtual void SetOVData2IndexX(const QString& text);
  virtual void SetText2IndexData(const QString& text);

  bool _EditClear_Action();
  bool _EditCopy_Action();
  bool _EditCut_Action();
  bool _EditPaste_Action();
  void Event_EnableMenuItems();

signals:
  void Open();
  void CellChanged(qint64 row, qint64 column);
  void CopyPastEvent();

protected:
  virtual void TrackClick(qint64 x, qint64 y, bool dragging);

  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

  qint64 CellHeight = 0;
  qint64 CellWidth = 0;
  IndexGridData::IndexGrid GridSelected{0, 0};
  bool LastClickedCellSetting = false;
  qint64 LastClickX = 0;
  qint64 LastClickY = 0;

private:
  void CreateImage();
  void DrawGrid();
  qint64 GetColumnFromX(qint64 x) const;
  qint64 GetRowFromY(qint64 y) const;
  QColor colour(int index) const { return ColorPal[std::size_t(index & 0xF)]; }

  qint64 mColumnCount = 0;
  qint64 mRowCount = 0;
  qint64 mZoom = 16;
  QImage mmGridImage;
  bool mOpened = false;
};
