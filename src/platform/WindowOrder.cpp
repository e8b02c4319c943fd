// Front-to-back order of the top-level windows, from their activations.
#include "platform/WindowOrder.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace {

// Activated windows, most recent first.
QList<QPointer<QWidget>>& activations() {
  static QList<QPointer<QWidget>> list;
  return list;
}

class ActivationFilter final : public QObject {
public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::WindowActivate && watched->isWidgetType()) {
      auto* widget = static_cast<QWidget*>(watched);
      // An application-wide filter sees the events of every object, and child widgets get
      // WindowActivate too, so only top-level windows are recorded.
      if (widget->isWindow()) WinModule::NoteWindowActivated(widget);
    }
    return false;
  }
};

}  // namespace

namespace WinModule {

void TrackWindowOrder() {
  static bool installed = false;
  if (installed || !qApp) return;
  installed = true;
  // The application owns the filter, which therefore lives as long as the events it watches.
  qApp->installEventFilter(new ActivationFilter(qApp));
}

void NoteWindowActivated(QWidget* window) {
  if (!window) return;
  QList<QPointer<QWidget>>& list = activations();
  // Taking out the earlier entry first keeps each window listed once: with A, B, C, activating C
  // gives C, A, B. Entries of destroyed windows, null by now, go in the same pass.
  list.removeIf([window](const QPointer<QWidget>& w) { return w.isNull() || w.data() == window; });
  list.prepend(window);
}

QList<QWidget*> WindowsFrontToBack() {
  QList<QWidget*> ordered;
  const QWidgetList tops = QApplication::topLevelWidgets();
  // A hidden window is skipped but keeps its rank for when it shows again.
  for (const QPointer<QWidget>& w : activations())
    if (w && w->isVisible() && tops.contains(w.data())) ordered << w.data();
  for (QWidget* w : tops)
    if (w->isVisible() && !ordered.contains(w)) ordered << w;
  return ordered;
}

}  // namespace WinModule
