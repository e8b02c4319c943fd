// Edge anchoring for windows that place their controls by coordinates: when the host widget is
// resized, each anchored control keeps its distances to the host edges it is anchored to. A
// control anchored left and right stretches; one anchored right only moves with the right edge;
// likewise top and bottom. A control that code moved or resized since the last resize keeps
// its new place, measured against the host size it was placed in.
#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>

#include <vector>

class Anchors : public QObject {
public:
  enum Edge { Left = 1, Top = 2, Right = 4, Bottom = 8, All = Left | Top | Right | Bottom };

  // Follows the resizes of host; owned by host.
  explicit Anchors(QWidget* host);

  // Anchors control (a child of the host) to edges, measured from its present geometry and the
  // host's present size. Anchoring a control again replaces its edges.
  void anchor(QWidget* control, int edges);
  // The edges of control, 0 when it is not anchored.
  int edgesOf(const QWidget* control) const;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  struct Entry {
    QPointer<QWidget> control;
    int edges = 0;
    QRect placed;  // the geometry last measured or applied
    int right = 0, bottom = 0;  // distances to the host's right and bottom edges then
  };
  void measure(Entry& e, QSize host);
  void follow(QSize oldSize, QSize newSize);

  QWidget* mHost;
  QSize mSize;
  std::vector<Entry> mEntries;
};
