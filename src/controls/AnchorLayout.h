// Edge-follow rules for windows laid out at fixed places: each registered control keeps its
// distance to the container edges it follows. A control that follows left and right stretches
// across; one that follows only the right edge moves with it (top and bottom likewise). Controls
// that follow only left and top are never touched, so code may move them freely.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>

class QWidget;

namespace controls {

enum Edge : unsigned { Left = 1, Top = 2, Right = 4, Bottom = 8 };
using Edges = unsigned;

class AnchorLayout : public QObject {
  Q_OBJECT
public:
  // reference: the container size the controls' places are given for (the layout's size).
  AnchorLayout(QWidget* container, QSize reference);

  // Registers w (a child of the container) at its current geometry. A control that follows
  // neither left nor right keeps its left; neither top nor bottom, its top.
  void add(QWidget* w, Edges edges);
  // Places every registered control for a container of the given size. Sizes below zero are
  // held at zero, and the places come back exactly when the container grows again.
  void apply(QSize size);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  struct Entry {
    QPointer<QWidget> widget;
    Edges edges;
    QRect rect;    // at the reference size
  };
  QWidget* mContainer;
  QSize mReference;
  QList<Entry> mEntries;
};

// Where a control with rect at the reference size stands in a container of the given size.
QRect anchoredRect(QRect rect, Edges edges, QSize reference, QSize size);

}  // namespace controls
