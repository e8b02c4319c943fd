// The splitter bar: a thin bar a window places between two areas. Dragging it moves it and
// resizes or moves the controls the window registered on either side; releasing it near an
// end of its range (or double-clicking it, when asked) docks it there until the next move.
#pragma once

#include <QColor>
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <functional>

class QPainter;

// Where a bar is docked; held as a 64-bit integer in the bar's settings.
enum class imSplitterIs : qint64 { DockedBefore = 0, DockedAfter = 1, NotDocked = 2 };

class imSplitter : public QWidget {
  Q_OBJECT
public:
  explicit imSplitter(QWidget* parent = nullptr);

  // Settings the window lays the bar out with.
  qint64 MinBeforeArea = 0;   // lowest leading edge; the before-side dock position
  qint64 MinAfterArea = 0;    // the leading edge stays at or below extent - MinAfterArea
  qint64 DockBeforeSize = 40; // a release with the leading edge below this docks before
  qint64 DockAfterSize = 40;  // a release with the leading edge above extent - this docks after
  bool DockBefore = true;     // stored only: releases and double-clicks dock on both sides
  bool DockAfter = true;      // stored only
  qint64 DoubleClickAction = 0;  // 0 none, 1 dock before, 2 dock after, other values none
  bool HasBackColor = false;     // fill the bar with BackColor when it paints

  QColor BackColor() const { return mBackColor; }
  // Takes effect at the next paint; it does not repaint by itself.
  void setBackColor(const QColor& color) { mBackColor = color; }

  bool IsDocked() const { return mIsDocked; }
  imSplitterIs IsDockedPosition() const { return mIsDockedPosition; }
  // Fixed at the first show; false (vertical) until then.
  bool IsHorizontal() const { return IsHorizontalSplitter; }

  // Registration: the bar only refers to the controls; a control deleted later is skipped.
  // There is no removal and no duplicate test: a control registered twice moves twice.
  void AddControl(QWidget* control, bool before);
  void AddControlNoResize(QWidget* control, bool before);

  // Docks at the before or after end of the range; a docked bar ignores it.
  virtual void Dock(bool before);
  // Moves the bar by the delta on its axis, within its limits, and adjusts the registered
  // controls. An argument of 0 stands for the pointer's movement on that axis since the last
  // recorded position.
  virtual void MoveSplitter(qint64 dx, qint64 dy);

  // Where the bar reads the pointer's screen position; QCursor::pos() unless replaced.
  using PointerSource = std::function<QPoint()>;
  void setPointerSource(PointerSource source);

signals:
  void Open();
  void Paint(QPainter* painter);
  // The press is always accepted, whatever the window does with it.
  void MouseDown(qint64 x, qint64 y);
  void MouseDrag(qint64 x, qint64 y);
  void MouseUp(qint64 x, qint64 y);
  void DoubleClick(qint64 x, qint64 y);
  // The bar's left and top after an accepted move, before the controls are adjusted.
  void SplitterMoved(qint64 left, qint64 top);
  void Docked(bool before);
  // On the first accepted move after a dock; true when the bar had been docked before.
  void Undocked(bool before);

protected:
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
  using ControlList = QList<QPointer<QWidget>>;

  qint64 extent() const;
  qint64 leadingEdge() const;
  qint64 axisDelta(qint64 dx, qint64 dy) const;
  void adjust(const ControlList& list, qint64 delta, bool move, bool resize, bool shrink) const;
  void recordPointer();
  void AdjustControlsBefore(qint64 dx, qint64 dy);
  void AdjustControlsBeforeNoResize(qint64 dx, qint64 dy);
  void AdjustControlsAfter(qint64 dx, qint64 dy);
  void AdjustControlsAfterNoResize(qint64 dx, qint64 dy);

  ControlList CtrlArrayBefore;          // before side, resized
  ControlList CtrlArrayBeforeNoResize;  // before side, moved
  ControlList CtrlArrayAfter;           // after side, moved and resized
  ControlList CtrlArrayAfterNoResize;   // after side, moved
  bool IsHorizontalSplitter = false;
  qint64 lastX = 0;  // pointer on the screen at the last press or accepted move
  qint64 lastY = 0;
  QColor mBackColor{192, 192, 192};
  bool mIsDocked = false;
  imSplitterIs mIsDockedPosition = imSplitterIs::NotDocked;
  bool mOpened = false;
  PointerSource mPointer;
};
