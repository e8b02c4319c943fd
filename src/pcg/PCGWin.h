// The character (PCG) editor: eight user-defined characters on bit grids of 8 x 8 or 5 x 8,
// shown side by side at double size and written as board data text in four notations for the
// user to copy. Nothing is sent and no file is written.
#pragma once

#include "controls/GridLock.h"

#include <QMainWindow>
#include <QPointer>

#include <array>

class PaintCanvas;
class QComboBox;
class QLabel;
class QLineEdit;
class QPainter;
class QPlainTextEdit;
class QPushButton;
class QTimer;

class Anchors;

// One member of the editor's grid set: a GridLock that knows its member number. A contextual
// click is taken on press, before the grid sees it, and asks the owner for the context menu.
class PCGGridCanvas : public GridLock {
  Q_OBJECT
public:
  PCGGridCanvas(int index, QWidget* parent);
  const int mIndex;

signals:
  void GotFocus();
  void ContextClicked(QPoint globalPos);

protected:
  void focusInEvent(QFocusEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

private:
  bool mContextPress = false;  // the press under way opened the context menu: no drag paints
};

class PCGWin : public QMainWindow {
  Q_OBJECT
public:
  explicit PCGWin(QWidget* parent = nullptr);

  // The one editor window, made on first use and gone when closed.
  static PCGWin* instance();
  static PCGWin* existing() { return sInstance; }

  // The size of the content area (the window below its menu bar).
  QSize contentSize() const;
  void resizeContent(QSize size);

  qint64 mTarget = 0;

  // Accessors, one per control.
  PCGGridCanvas* GridCanvas(int index) const;
  QPushButton* GridSizeButton() const { return mGridSizeButton; }
  QPushButton* SaveButton() const { return mSaveButton; }
  QPushButton* ClearButton() const { return mClearButton; }
  QPushButton* ContactPB() const { return mContactPB; }
  PaintCanvas* PrevCV() const { return mPrevCV; }
  QPlainTextEdit* HexAllEF() const { return mHexAllEF; }
  QPushButton* ClearButton1() const { return mClearButton1; }
  QLineEdit* HexEF() const { return mHexEF; }
  QComboBox* PCGPM() const { return mPCGPM; }
  QLabel* Label1() const { return mLabel1; }
  QComboBox* TypePM() const { return mTypePM; }
  QTimer* Timer1() const { return mTimer1; }
  QComboBox* PopupMenu2() const { return mPopupMenu2; }
  QLabel* Label2() const { return mLabel2; }

  void ChangeTarget(qint64 n);
  void SetPixelData();
  void ChangeSizeGridPos(int gap);

  // Handlers.
  void GridCanvas_Open(PCGGridCanvas* grid);
  bool GridCanvas_CellClicked(PCGGridCanvas* grid, qint64 row, qint64 column);
  void GridCanvas_ContextClick(PCGGridCanvas* grid, QPoint globalPos);
  void GridCanvas_GotFocus(PCGGridCanvas* grid);
  void GridCanvas_CellChanged(PCGGridCanvas* grid);
  void GridCanvas_CopyPastEvent(PCGGridCanvas* grid);
  void ClearButton_Action();
  void ClearButton1_Action();
  void ContactPB_Action();
  void PrevCV_Paint(QPainter& g);
  void PCGPM_Open();
  void PCGPM_Change(int row);
  void TypePM_Change();
  void PopupMenu2_Change(int row);
  void Timer1_Action();
  void Event_Open();

  // The question asked before a size change clears set cells.
  static QString sizeChangeQuestion();

protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  void buildControls();
  void hookEvents();
  bool anyCellSet() const;

  static inline QPointer<PCGWin> sInstance;

  QWidget* mContent = nullptr;
  Anchors* mAnchors = nullptr;
  std::array<PCGGridCanvas*, 8> mGrids{};
  QPushButton* mGridSizeButton = nullptr;
  QPushButton* mSaveButton = nullptr;
  QPushButton* mClearButton = nullptr;
  QPushButton* mContactPB = nullptr;
  PaintCanvas* mPrevCV = nullptr;
  QPlainTextEdit* mHexAllEF = nullptr;
  QPushButton* mClearButton1 = nullptr;
  QLineEdit* mHexEF = nullptr;
  QComboBox* mPCGPM = nullptr;
  QLabel* mLabel1 = nullptr;
  QComboBox* mTypePM = nullptr;
  QTimer* mTimer1 = nullptr;
  QComboBox* mPopupMenu2 = nullptr;
  QLabel* mLabel2 = nullptr;

  bool mOpened = false;
  int mSizeRow = 1;  // the row of PopupMenu2 the grids have now
};
