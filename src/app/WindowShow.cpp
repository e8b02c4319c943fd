// Plain and modal showing of launched windows.
#include "app/WindowShow.h"

#include "platform/WinModule.h"

#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QWidget>

namespace {

// Ends a local event loop when the watched window hides.
class HideWatcher final : public QObject {
public:
  explicit HideWatcher(QEventLoop* loop) : mLoop(loop) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Hide) mLoop->quit();
    return QObject::eventFilter(watched, event);
  }

private:
  QEventLoop* mLoop;
};

}  // namespace

void showModal(QWidget* window) {
  if (!window) return;
  // A dialog too is shown the one way every window comes forward (a dialog's own exec() would
  // show one that was closed while minimised minimised again, and the run would wait on a
  // window nobody sees).
  QPointer<QWidget> guard(window);
  const Qt::WindowModality previous = window->windowModality();
  const bool wasVisible = window->isVisible();
  if (wasVisible) window->hide();  // modality only takes effect when shown
  window->setWindowModality(Qt::ApplicationModal);
  QEventLoop loop;
  HideWatcher watcher(&loop);
  window->installEventFilter(&watcher);
  QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
  WinModule::BringToFront(window);
  if (window->isVisible()) loop.exec();
  if (guard) {
    guard->removeEventFilter(&watcher);
    guard->setWindowModality(previous);
  }
}

void launch(const std::function<void()>& viewer) {
  if (viewer) viewer();
}

void launchWindow(const kw::WindowAccessor& accessor, bool modal) {
  if (!accessor) return;
  if (modal)
    showModal(accessor());
  else
    WinModule::BringToFront(accessor());
}
