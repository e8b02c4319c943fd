// The modal runner of the assistant's dialogs and their Edit-menu copies.
#include "graphicsboard/PanDialogs.h"

#include "platform/MenuPort.h"

#include <QAction>
#include <QClipboard>
#include <QDialog>
#include <QGuiApplication>
#include <QList>
#include <QMenu>
#include <QPointer>
#include <QPushButton>

namespace pandialogs {

namespace {

// The function-local static is made on first use and starts out empty, which run() takes as the
// order to use exec().
Runner& current() {
  static Runner runner;
  return runner;
}

}  // namespace

Runner setRunner(Runner runner) {
  // The old runner is moved out before the new one is assigned, so the moved-from state is
  // overwritten and never called.
  Runner previous = std::move(current());
  current() = std::move(runner);
  return previous;
}

void run(QDialog& dialog) {
  if (current()) current()(dialog);
  else dialog.exec();
}

void addEditItems(QDialog& dialog, QWidget& grid) {
  QList<QAction*> copies;
  for (const char* name : {"EditCut", "EditCopy", "EditPaste", "EditClear"})
    if (QAction* copy = kw::menu::cloneItem(QString::fromLatin1(name), &grid, &dialog)) {
      // A window shortcut fires while the window holding the action is active, so the copy must
      // also be added to the dialog itself.
      copy->setShortcutContext(Qt::WindowShortcut);
      dialog.addAction(copy);
      copies << copy;
    }
  // Both connections below live as long as the dialog, so a grid destroyed earlier turns this
  // pointer null and the lambdas return at once.
  QPointer<QWidget> origin(&grid);
  // The copies keep the states they were made with; the grid's enabler decides them again
  // whenever the clipboard changes and before the context menu shows.
  auto sync = [copies, origin] {
    if (!origin) return;
    kw::menu::updateEnabled(origin.data());
    for (QAction* copy : copies)
      if (QAction* source = kw::menu::item(copy->objectName())) copy->setEnabled(source->isEnabled());
  };
  QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, &dialog, sync);
  grid.setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(&grid, &QWidget::customContextMenuRequested, &dialog, [copies, origin, sync](const QPoint& at) {
    if (!origin) return;
    // A state can change without a clipboard change, such as through a new selection, so it is
    // refreshed just before the menu shows.
    sync();
    QMenu menu(origin.data());
    menu.setObjectName(QStringLiteral("GridContextMenu"));
    menu.addActions(copies);
    menu.exec(origin->mapToGlobal(at));
  });
}

QPushButton* button(const QString& caption, const char* name, QRect place, QWidget* parent) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setGeometry(place);
  b->setAutoDefault(false);
  b->setDefault(false);
  QFont f = b->font();
  f.setPixelSize(11);
  b->setFont(f);
  return b;
}

}  // namespace pandialogs
