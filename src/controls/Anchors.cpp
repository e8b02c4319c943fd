// Edge anchoring of coordinate-placed controls.
#include "controls/Anchors.h"

#include <QEvent>
#include <QResizeEvent>

#include <algorithm>

// Measures each control's gaps to the host's right and bottom edges and rebuilds its rectangle
// from them on a resize. The event filter hands follow the old and new host sizes, with mSize
// holding the last one seen. The old size matters because controls moved by code are measured
// again against it.
Anchors::Anchors(QWidget* host) : QObject(host), mHost(host), mSize(host->size()) {
  host->installEventFilter(this);
}

void Anchors::measure(Entry& e, QSize host) {
  e.placed = e.control->geometry();
  // Uses x plus width because QRect::right() is one pixel less: host 200, x 150, width 40 gives
  // 10.
  e.right = host.width() - (e.placed.x() + e.placed.width());
  e.bottom = host.height() - (e.placed.y() + e.placed.height());
}

void Anchors::anchor(QWidget* control, int edges) {
  mSize = mHost->size();
  for (Entry& e : mEntries)
    if (e.control == control) {
      e.edges = edges;
      measure(e, mSize);
      return;
    }
  Entry e;
  e.control = control;
  e.edges = edges;
  measure(e, mSize);
  mEntries.push_back(e);
}

int Anchors::edgesOf(const QWidget* control) const {
  for (const Entry& e : mEntries)
    if (e.control == control) return e.edges;
  return 0;
}

void Anchors::follow(QSize oldSize, QSize newSize) {
  // Deleted controls leave null pointers, which must go before the loop dereferences them.
  std::erase_if(mEntries, [](const Entry& e) { return e.control.isNull(); });
  for (Entry& e : mEntries) {
    // Placed by code since: its new place counts, in the size the host had then.
    if (e.control->geometry() != e.placed) measure(e, oldSize);
    QRect r = e.placed;
    if ((e.edges & Left) && (e.edges & Right))
      r.setWidth(std::max(0, newSize.width() - r.x() - e.right));
    else if (e.edges & Right)
      r.moveLeft(newSize.width() - e.right - r.width());
    if ((e.edges & Top) && (e.edges & Bottom))
      r.setHeight(std::max(0, newSize.height() - r.y() - e.bottom));
    else if (e.edges & Bottom)
      r.moveTop(newSize.height() - e.bottom - r.height());
    e.control->setGeometry(r);
    // Read back because the widget's size limits can alter r; storing r would make the next resize
    // mistake that for a move by code.
    e.placed = e.control->geometry();
  }
}

bool Anchors::eventFilter(QObject* watched, QEvent* event) {
  if (watched == mHost && event->type() == QEvent::Resize) {
    const QSize now = static_cast<QResizeEvent*>(event)->size();
    if (now != mSize) {
      const QSize old = mSize;
      mSize = now;
      follow(old, now);
    }
  }
  return QObject::eventFilter(watched, event);
}
