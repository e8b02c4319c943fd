// Window-menu entries of editors: adding, re-captioning and removing them.
#include "platform/WinModule.h"

#include "platform/MenuPort.h"

#include <QMenu>

namespace {

const QString kTag = QStringLiteral("OVFileMenu");

// The entry of window, or nullptr. Editor entries start at the first item tagged kTag.
WindowMenuItem* findEntry(QMenu* menu, const QWidget* window) {
  if (!menu || !window) return nullptr;
  const QList<QAction*> items = menu->actions();
  qsizetype first = -1;
  for (qsizetype i = 0; i < items.size() && first < 0; ++i)
    if (items[i]->data().toString().compare(kTag, Qt::CaseInsensitive) == 0) first = i;
  if (first < 0) return nullptr;
  for (qsizetype i = first; i < items.size(); ++i) {
    auto* entry = dynamic_cast<WindowMenuItem*>(items[i]);
    if (entry && entry->IsWindow(window)) return entry;
  }
  return nullptr;
}

}  // namespace

WindowMenuItem::WindowMenuItem(QWidget* window, QObject* parent) : QAction(parent), mWindow(window) {
  connect(this, &QAction::triggered, this, [this] { Event_Action(); });
}

bool WindowMenuItem::IsWindow(const QWidget* window) const {
  return window && mWindow.data() == window;
}

bool WindowMenuItem::Event_Action() {
  WinModule::BringToFront(mWindow.data());
  return false;
}

namespace WinModule {

void BringToFront(QWidget* window, FrontKeys keys) {
  if (!window) return;
  if (window->windowState() & Qt::WindowMinimized) {
    Qt::WindowStates state = window->windowState() & ~Qt::WindowMinimized;
    if (keys == FrontKeys::Take) state |= Qt::WindowActive;
    window->setWindowState(state);
  }
  window->show();
  window->raise();
  if (keys == FrontKeys::Take) window->activateWindow();
}

void OpenOVEditorWin(QWidget* window) {
  QMenu* menu = WindowMenu();
  if (!menu || !window) return;
  auto* entry = new WindowMenuItem(window, menu);
  entry->setText(window->windowTitle());
  entry->setData(kTag);
  menu->addAction(entry);
  QObject::connect(window, &QObject::destroyed, entry, [entry] { delete entry; });
}

bool ChangeOVEditorTitle(QWidget* window) {
  WindowMenuItem* entry = findEntry(WindowMenu(), window);
  if (!entry) return false;
  delete entry;
  OpenOVEditorWin(window);
  return true;
}

void CloseOVEditorWin(QWidget* window) {
  delete findEntry(WindowMenu(), window);
}

}  // namespace WinModule
