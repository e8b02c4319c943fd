// What the two grid editors share: cells of 16 pixels framed by one-pixel lines, the left-button
// press and drag that reach a cell (the other buttons are left to a host's menu), the host's
// veto, the one-pixel-per-cell preview, and the Edit menu's Cut, Copy, Paste and Clear. A grid
// built on it says what its cells hold, how a press or drag step changes one, how a cell is
// painted, and how its cells read and write as clipboard text.
#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

#include <functional>
#include <optional>

class GridCanvas : public QWidget {
  Q_OBJECT
public:
  explicit GridCanvas(QWidget* parent = nullptr);

  bool AllowDragging = false;
  bool mActive = false;  // not read here: hosts mark the grid being edited with it
  // One pixel per cell; null until first built. Hosts may keep a copy.
  QImage mPrevPic;

  // Asked before a press or drag step touches cell (row, column); true means the host handled
  // it and the grid changes nothing. Unset counts as false.
  std::function<bool(qint64 row, qint64 column)> CellClicked;

  qint64 RowCount() const { return mRowCount; }
  qint64 ColumnCount() const { return mColumnCount; }
  // The off-screen image of the whole control, redrawn at every paint.
  QImage GridImage() const { return mmGridImage; }
  QImage mGridImage() const { return mmGridImage; }
  void mGridImage(const QImage& image) { mmGridImage = image; }

  // The control's opening (the grid's defaults, then Open): at the first show, or earlier when a
  // host needs the grid before that; once.
  void ensureOpened();

  // Every cell cleared, the control sized to 16 pixels a cell plus the closing line; no event,
  // and the preview stays as it was.
  virtual void DefineGrid(qint64 rows, qint64 columns);
  // Every cell cleared and the preview rebuilt; no event.
  virtual void Clear();
  // Sizes the control and its off-screen image again.
  virtual void Resize();
  virtual void MakePreviewPic();

  // Edit menu handlers while the grid has the focus; each reports the command handled.
  bool _EditCut_Action();
  bool _EditCopy_Action();
  bool _EditPaste_Action();
  bool _EditClear_Action();
  // Before a menu shows: Cut, Copy and Clear enabled, Paste only while the clipboard has text.
  void Event_EnableMenuItems();

signals:
  // At the opening, after the defaults are set, so the host's handler can override them.
  void Open();
  // After a press or drag step changed a cell and the preview was rebuilt.
  void CellChanged(qint64 row, qint64 column);
  // After the Edit menu's Cut, Paste or Clear changed the grid.
  void CopyPastEvent();

protected:
  // One press (dragging false) or drag step at the position, in pixels from the top left.
  virtual void TrackClick(qint64 x, qint64 y, bool dragging);

  // ---- What a grid built on this one says ----
  // Its defaults at the opening, the grid defined last.
  virtual void openDefaults() = 0;
  // Cells for a grid of this shape, all in their cleared state.
  virtual void resetCells(qint64 rows, qint64 columns) = 0;
  // Writes a press or drag step into a cell (keeping LastClickedCellSetting); whether it changed.
  virtual bool applyClick(qint64 row, qint64 column, bool dragging) = 0;
  // Whether a drag makes steps at all.
  virtual bool dragSteps() const = 0;
  // The fill under the cells, if any, and a cell's own fill, if it has one.
  virtual std::optional<QColor> backgroundColour() const = 0;
  virtual std::optional<QColor> cellColour(qint64 row, qint64 column) const = 0;
  virtual QColor previewColour(qint64 row, qint64 column) const = 0;
  // The clipboard's text of the cells, and a pasted text taken in; whether the paste counts.
  virtual QString cellText() const = 0;
  virtual bool pasteText(const QString& text) = 0;

  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

  qint64 CellHeight = 0;
  qint64 CellWidth = 0;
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
