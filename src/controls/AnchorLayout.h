// Places child widgets at fixed design rectangles and moves or stretches them with the
// container as their anchors say: tied to left and right a widget stretches with the width,
// tied to the right only it moves with the right edge, otherwise it keeps its left; the same
// vertically with top and bottom. A widget placed above the container (negative top) is parked:
// it exists and keeps its value, but stays hidden at every size.
#pragma once

#include <QLayout>
#include <QList>
#include <QRect>
#include <QSize>

namespace kw {

enum Anchor : unsigned {
  AnchorNone = 0,
  AnchorLeft = 1,
  AnchorTop = 2,
  AnchorRight = 4,
  AnchorBottom = 8,
};

// Where a design rectangle goes when its container grows from design by (dw, dh).
QRect anchoredRect(const QRect& place, unsigned anchors, int dw, int dh);

class AnchorLayout : public QLayout {
public:
  // design: the container size the rectangles are given for.
  explicit AnchorLayout(QSize design, QWidget* parent = nullptr);
  ~AnchorLayout() override;

  // Adds widget at place (design coordinates) with its anchors. Parked widgets are hidden.
  void addWidget(QWidget* widget, const QRect& place, unsigned anchors);
  // The design rectangle and anchors of a widget added here (an empty rect when not).
  QRect designRect(const QWidget* widget) const;
  unsigned anchors(const QWidget* widget) const;

  // QLayout
  void addItem(QLayoutItem* item) override;
  int count() const override;
  QLayoutItem* itemAt(int index) const override;
  QLayoutItem* takeAt(int index) override;
  QSize sizeHint() const override { return mDesign; }
  QSize minimumSize() const override { return QSize(0, 0); }
  void setGeometry(const QRect& rect) override;

private:
  struct Entry {
    QLayoutItem* item;
    QRect place;
    unsigned anchors;
  };
  QSize mDesign;
  QList<Entry> mEntries;
};

}  // namespace kw
