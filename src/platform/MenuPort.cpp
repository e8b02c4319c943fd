// The shared menu items by name, the command router and the enabling passes.
#include "platform/MenuPort.h"

#include <QAction>
#include <QActionEvent>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QHash>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSet>
#include <QTextEdit>
#include <QTimer>
#include <QWindow>

namespace kw::menu {

namespace {

struct Binding {
  Handler handler;
  Condition available;
  bool holds() const { return handler && (!available || available()); }
};

struct OwnerData {
  QHash<QString, Binding> handlers;
  QList<Enabler> enablers;
  QMetaObject::Connection destroyed;
};

// Follows the registered menus: items added to them later (submenus, named items) join the
// registry, and removed items leave it.
class MenuWatcher final : public QObject {
public:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

// The application-wide route of the edit keys: Cut, Copy, Paste and Undo pressed anywhere go to
// the command of that name for the focus widget's chain, as choosing the menu item would, before
// the widget's own key handling (Qt's text widgets would copy raw text and paste as typed).
// Where nothing in the chain answers the command, the key goes its usual way.
class KeyRoute final : public QObject {
public:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

struct Registry {
  QList<QPointer<QMenu>> tops;
  QHash<QString, QPointer<QAction>> items;
  QHash<QString, QPointer<QMenu>> menus;
  QSet<QAction*> routed;  // actions whose trigger is connected to dispatch()
  QSet<QMenu*> watched;   // menus whose additions and aboutToShow are followed
  QHash<const QObject*, OwnerData> owners;
  QList<QMetaObject::Connection> appConnections;
  QList<QMetaObject::Connection> focusConnections;  // the focus widget's text and selection changes
  MenuWatcher* watcher = nullptr;
  KeyRoute* keyRoute = nullptr;
  ErrorRoute errorRoute;
  bool updatePending = false;
  bool updating = false;
};

Registry& reg() {
  static Registry r;
  return r;
}

void watchMenu(QMenu* m);

void registerAction(QAction* a) {
  Registry& r = reg();
  if (QMenu* sub = a->menu()) {
    watchMenu(sub);
    return;
  }
  const QString name = a->objectName();
  if (name.isEmpty()) return;
  r.items.insert(name, a);
  if (a->isSeparator() || r.routed.contains(a)) return;
  r.routed.insert(a);
  QObject::connect(a, &QAction::triggered, a, [name] { dispatch(name); });
  QObject::connect(a, &QObject::destroyed, [a] { reg().routed.remove(a); });
}

void watchMenu(QMenu* m) {
  Registry& r = reg();
  if (!r.watcher) r.watcher = new MenuWatcher;
  if (!m->objectName().isEmpty()) {
    r.menus.insert(m->objectName(), m);
    r.items.insert(m->objectName(), m->menuAction());
  }
  if (!r.watched.contains(m)) {
    r.watched.insert(m);
    m->installEventFilter(r.watcher);
    QObject::connect(m, &QMenu::aboutToShow, r.watcher, [] { updateEnabled(); });
    QObject::connect(m, &QObject::destroyed, r.watcher, [m] { reg().watched.remove(m); });
  }
  for (QAction* a : m->actions()) registerAction(a);
}

bool MenuWatcher::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ActionAdded) {
    registerAction(static_cast<QActionEvent*>(event)->action());
  } else if (event->type() == QEvent::ActionRemoved) {
    QAction* a = static_cast<QActionEvent*>(event)->action();
    auto it = reg().items.find(a->objectName());
    if (it != reg().items.end() && it.value() == a) reg().items.erase(it);
  }
  return QObject::eventFilter(watched, event);
}

void scheduleUpdate() {
  Registry& r = reg();
  if (r.updatePending || !QCoreApplication::instance() || r.tops.isEmpty()) return;
  r.updatePending = true;
  QTimer::singleShot(0, QCoreApplication::instance(), [] {
    reg().updatePending = false;
    updateEnabled();
  });
}

// Follows the text and selection changes of the focus widget, so Cut, Copy and Undo (and the
// enablers that look at the selection) agree with it without any control asking.
void watchFocusWidget(QWidget* now) {
  Registry& r = reg();
  for (const auto& c : std::as_const(r.focusConnections)) QObject::disconnect(c);
  r.focusConnections.clear();
  if (!now) return;
  auto follow = [&r](auto* sender, auto signal) {
    r.focusConnections.append(QObject::connect(sender, signal, r.watcher, [] { scheduleUpdate(); }));
  };
  if (auto* line = qobject_cast<QLineEdit*>(now)) {
    follow(line, &QLineEdit::selectionChanged);
    follow(line, &QLineEdit::textChanged);
  } else if (auto* text = qobject_cast<QTextEdit*>(now)) {
    follow(text, &QTextEdit::selectionChanged);
    follow(text, &QTextEdit::textChanged);
    follow(text, &QTextEdit::undoAvailable);
  } else if (auto* plain = qobject_cast<QPlainTextEdit*>(now)) {
    follow(plain, &QPlainTextEdit::selectionChanged);
    follow(plain, &QPlainTextEdit::textChanged);
    follow(plain, &QPlainTextEdit::undoAvailable);
  }
}

void hookApplication() {
  Registry& r = reg();
  auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  if (!app || !r.appConnections.isEmpty()) return;
  if (!r.watcher) r.watcher = new MenuWatcher;
  // Deferred: the focus also moves while a widget is being destroyed, and its handlers and
  // enablers must not run then; by the time the update runs its bindings are gone.
  r.appConnections.append(QObject::connect(app, &QApplication::focusChanged, app, [](QWidget*, QWidget* now) {
    watchFocusWidget(now);
    scheduleUpdate();
  }));
  r.appConnections.append(
      QObject::connect(app, &QGuiApplication::focusWindowChanged, app, [] { scheduleUpdate(); }));
  // Paste follows the clipboard.
  if (QClipboard* clipboard = QGuiApplication::clipboard())
    r.appConnections.append(QObject::connect(clipboard, &QClipboard::dataChanged, app, [] { scheduleUpdate(); }));
  r.keyRoute = new KeyRoute;
  app->installEventFilter(r.keyRoute);
  watchFocusWidget(QApplication::focusWidget());
}

// The command an edit key stands for; empty for other keys.
QString editKeyCommand(const QKeyEvent* key) {
  if (key->matches(QKeySequence::Cut)) return QStringLiteral("EditCut");
  if (key->matches(QKeySequence::Copy)) return QStringLiteral("EditCopy");
  if (key->matches(QKeySequence::Paste)) return QStringLiteral("EditPaste");
  if (key->matches(QKeySequence::Undo)) return QStringLiteral("EditUndo");
  return {};
}

// Whether o may take a command: a control hidden in its window (a text area another view lies
// over, a page not shown) takes none, keeping the focus or not, for the user sees nothing of
// what it would change. Its window and the controls around it are still asked.
bool takesCommands(const QObject* o) {
  if (!o->isWidgetType()) return true;
  const auto* w = static_cast<const QWidget*>(o);
  return w->isWindow() || w->isVisibleTo(w->window());
}

// The chain of a command: origin and its parents up to its window, the active window, the
// application object; controls hidden in the window left out.
QList<QPointer<QObject>> chainFor(QObject* origin) {
  if (!origin) origin = QApplication::focusWidget();
  if (!origin) origin = QApplication::activeWindow();
  QList<QPointer<QObject>> chain;
  for (QObject* o = origin; o; o = o->parent()) {
    // A hidden origin keeps its place empty: Qt's own text commands are the origin's alone.
    if (takesCommands(o)) chain.append(o);
    else if (o == origin) chain.append(nullptr);
    if (o->isWidgetType() && static_cast<QWidget*>(o)->isWindow()) break;
  }
  auto contains = [&chain](QObject* o) {
    for (const auto& p : chain)
      if (p == o) return true;
    return false;
  };
  if (QWidget* active = QApplication::activeWindow(); active && !contains(active)) chain.append(active);
  if (QObject* app = QCoreApplication::instance(); app && !contains(app)) chain.append(app);
  return chain;
}

// What Qt's own text widgets answer when they have the focus.
enum class TextCommand { None, Cut, Copy, Paste, Clear, SelectAll };

TextCommand textCommand(const QString& name) {
  static const QHash<QString, TextCommand> table{{QStringLiteral("EditCut"), TextCommand::Cut},
                                                 {QStringLiteral("EditCopy"), TextCommand::Copy},
                                                 {QStringLiteral("EditPaste"), TextCommand::Paste},
                                                 {QStringLiteral("EditClear"), TextCommand::Clear},
                                                 {QStringLiteral("EditSelectAll"), TextCommand::SelectAll}};
  return table.value(name, TextCommand::None);
}

bool changesText(TextCommand c) {
  return c == TextCommand::Cut || c == TextCommand::Paste || c == TextCommand::Clear;
}

// Runs (when run is true) or tests the text command on o; false when o does not answer it.
bool textWidgetCommand(QObject* o, const QString& name, bool run) {
  const TextCommand c = textCommand(name);
  if (c == TextCommand::None || !o) return false;
  if (auto* line = qobject_cast<QLineEdit*>(o)) {
    if (line->isReadOnly() && changesText(c)) return false;
    if (!run) return true;
    switch (c) {
      case TextCommand::Cut: line->cut(); break;
      case TextCommand::Copy: line->copy(); break;
      case TextCommand::Paste: line->paste(); break;
      case TextCommand::Clear: line->del(); break;
      case TextCommand::SelectAll: line->selectAll(); break;
      case TextCommand::None: break;
    }
    return true;
  }
  QTextEdit* text = qobject_cast<QTextEdit*>(o);
  QPlainTextEdit* plain = qobject_cast<QPlainTextEdit*>(o);
  if (!text && !plain) return false;
  if ((text ? text->isReadOnly() : plain->isReadOnly()) && changesText(c)) return false;
  if (!run) return true;
  switch (c) {
    case TextCommand::Cut: text ? text->cut() : plain->cut(); break;
    case TextCommand::Copy: text ? text->copy() : plain->copy(); break;
    case TextCommand::Paste: text ? text->paste() : plain->paste(); break;
    case TextCommand::Clear: {
      QTextCursor cursor = text ? text->textCursor() : plain->textCursor();
      cursor.removeSelectedText();
      text ? text->setTextCursor(cursor) : plain->setTextCursor(cursor);
      break;
    }
    case TextCommand::SelectAll: text ? text->selectAll() : plain->selectAll(); break;
    case TextCommand::None: break;
  }
  return true;
}

bool chainHas(const QList<QPointer<QObject>>& chain, const QString& name) {
  const Registry& r = reg();
  for (qsizetype i = 0; i < chain.size(); ++i) {
    QObject* o = chain[i];
    if (!o) continue;
    auto it = r.owners.constFind(o);
    if (it != r.owners.constEnd()) {
      auto h = it->handlers.constFind(name);
      if (h != it->handlers.constEnd() && h->holds()) return true;
    }
    if (i == 0 && textWidgetCommand(o, name, false)) return true;
  }
  return false;
}

bool KeyRoute::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride) return false;
  auto* widget = qobject_cast<QWidget*>(watched);
  if (!widget) return false;
  // Key events go to the focus widget; a window that is not active (offscreen, or a key sent
  // straight to a control) has none, and the receiver is then the one the key is for.
  if (QWidget* focus = QApplication::focusWidget(); focus && widget != focus) return false;
  const QString name = editKeyCommand(static_cast<QKeyEvent*>(event));
  if (name.isEmpty() || !chainHas(chainFor(widget), name)) return false;
  event->accept();
  // The override only claims the key, so no shortcut of an item runs it a second time; the
  // press that follows runs the command once, as the item would, unless the item is disabled.
  if (type == QEvent::ShortcutOverride) return true;
  updateEnabled(widget);
  QAction* menuItem = reg().items.value(name).data();
  if (!menuItem || menuItem->isEnabled()) dispatch(name, widget);
  return true;
}

OwnerData& ownerData(QObject* owner) {
  Registry& r = reg();
  auto it = r.owners.find(owner);
  if (it != r.owners.end()) return *it;
  OwnerData& d = r.owners[owner];
  d.destroyed = QObject::connect(owner, &QObject::destroyed, [owner] { reg().owners.remove(owner); });
  return d;
}

// Runs a handler; an exception goes to the error route when there is one.
bool runHandler(const Handler& handler) {
  if (!reg().errorRoute) return handler();
  try {
    return handler();
  } catch (...) {
    const ErrorRoute route = reg().errorRoute;
    route(std::current_exception());
    return true;
  }
}

}  // namespace

void setErrorRoute(ErrorRoute route) {
  reg().errorRoute = std::move(route);
}

bool routeError(std::exception_ptr error) {
  const ErrorRoute route = reg().errorRoute;
  if (!route) return false;
  route(std::move(error));
  return true;
}

void registerMenu(QMenu* m) {
  if (!m) return;
  Registry& r = reg();
  for (const auto& t : r.tops)
    if (t == m) return;
  r.tops.append(m);
  watchMenu(m);
  hookApplication();
  scheduleUpdate();
}

QList<QMenu*> topMenus() {
  QList<QMenu*> result;
  for (const auto& t : reg().tops)
    if (t) result.append(t);
  return result;
}

void clearRegistry() {
  Registry& r = reg();
  for (auto it = r.owners.begin(); it != r.owners.end(); ++it) QObject::disconnect(it->destroyed);
  for (const auto& c : r.appConnections) QObject::disconnect(c);
  for (const auto& c : r.focusConnections) QObject::disconnect(c);
  r.focusConnections.clear();
  for (QMenu* m : std::as_const(r.watched)) m->removeEventFilter(r.watcher);
  delete r.keyRoute;  // also leaves the application's event filters
  r.keyRoute = nullptr;
  delete r.watcher;  // also ends the aboutToShow connections
  r.watched.clear();
  r.watcher = nullptr;
  r.tops.clear();
  r.items.clear();
  r.menus.clear();
  r.owners.clear();
  r.appConnections.clear();
  // Routed actions keep their dispatch() connection: they still route by name if reused.
}

QAction* item(const QString& name) {
  if (QAction* a = reg().items.value(name).data()) return a;
  // An item named after it was added: look through the menus once more.
  for (QMenu* m : topMenus()) watchMenu(m);
  return reg().items.value(name).data();
}

QMenu* menu(const QString& name) {
  if (QMenu* m = reg().menus.value(name).data()) return m;
  for (QMenu* m : topMenus()) watchMenu(m);
  return reg().menus.value(name).data();
}

QMenuBar* makeMenuBar(QWidget* parent) {
  auto* bar = new QMenuBar(parent);
  bar->setObjectName(QStringLiteral("MainMenuBar"));
  for (QMenu* m : topMenus()) bar->addMenu(m);
  return bar;
}

void bindHandler(QObject* owner, const QString& name, Handler handler, Condition available) {
  if (!owner || name.isEmpty()) return;
  ownerData(owner).handlers.insert(name, Binding{std::move(handler), std::move(available)});
  scheduleUpdate();
}

void unbindHandler(QObject* owner, const QString& name) {
  auto it = reg().owners.find(owner);
  if (it == reg().owners.end()) return;
  it->handlers.remove(name);
  scheduleUpdate();
}

bool isBound(const QObject* owner, const QString& name) {
  auto it = reg().owners.constFind(owner);
  if (it == reg().owners.constEnd()) return false;
  auto h = it->handlers.constFind(name);
  return h != it->handlers.constEnd() && h->holds();
}

void bindEnabler(QObject* owner, Enabler enabler) {
  if (!owner || !enabler) return;
  ownerData(owner).enablers.append(std::move(enabler));
  scheduleUpdate();
}

bool dispatch(const QString& name, QObject* origin) {
  const QList<QPointer<QObject>> chain = chainFor(origin);
  for (qsizetype i = 0; i < chain.size(); ++i) {
    QObject* o = chain[i];
    if (!o) continue;  // gone while an earlier handler ran
    Handler handler;
    auto it = reg().owners.constFind(o);
    if (it != reg().owners.constEnd()) {
      auto h = it->handlers.constFind(name);
      if (h != it->handlers.constEnd() && h->holds()) handler = h->handler;
    }
    if (handler && runHandler(handler)) return true;
    if (i == 0 && chain[i] && textWidgetCommand(chain[i], name, true)) return true;
  }
  return false;
}

bool hasHandler(const QString& name, QObject* origin) {
  return chainHas(chainFor(origin), name);
}

void refreshEnabled() {
  scheduleUpdate();
}

void updateEnabled(QObject* origin) {
  Registry& r = reg();
  if (r.updating) return;
  r.updating = true;
  const QList<QPointer<QObject>> chain = chainFor(origin);
  for (auto it = r.items.constBegin(); it != r.items.constEnd(); ++it) {
    QAction* a = it.value();
    if (!a || a->isSeparator() || a->menu()) continue;
    a->setEnabled(chainHas(chain, it.key()));
  }
  // Outermost first, so the focused control has the last word.
  for (qsizetype i = chain.size() - 1; i >= 0; --i) {
    if (!chain[i]) continue;
    auto it = r.owners.constFind(chain[i].data());
    if (it == r.owners.constEnd()) continue;
    const QList<Enabler> enablers = it->enablers;
    for (const Enabler& e : enablers) e();
  }
  r.updating = false;
}

QAction* cloneItem(QAction* source, QWidget* origin, QObject* parent) {
  if (!source) return nullptr;
  if (source->menu()) {
    QMenu* sub = cloneMenu(source->menu(), origin, qobject_cast<QWidget*>(parent));
    return sub->menuAction();
  }
  auto* copy = new QAction(parent);
  copy->setObjectName(source->objectName());
  copy->setSeparator(source->isSeparator());
  copy->setText(source->text());
  copy->setIcon(source->icon());
  copy->setShortcuts(source->shortcuts());
  copy->setVisible(source->isVisible());
  copy->setCheckable(source->isCheckable());
  copy->setChecked(source->isChecked());
  copy->setToolTip(source->toolTip());
  copy->setProperty("index", source->property("index"));
  if (source->isSeparator()) return copy;
  if (!source->objectName().isEmpty()) {
    updateEnabled(origin);
    copy->setEnabled(source->isEnabled());
    const QString name = source->objectName();
    QPointer<QWidget> from(origin);
    QObject::connect(copy, &QAction::triggered, copy, [name, from] { dispatch(name, from.data()); });
  } else {
    copy->setEnabled(source->isEnabled());
    QObject::connect(copy, &QAction::triggered, source, &QAction::trigger);
  }
  return copy;
}

QAction* cloneItem(const QString& name, QWidget* origin, QObject* parent) {
  return cloneItem(item(name), origin, parent);
}

QMenu* cloneMenu(QMenu* source, QWidget* origin, QWidget* parent) {
  if (!source) return nullptr;
  auto* copy = new QMenu(source->title(), parent);
  copy->setObjectName(source->objectName());
  copy->setIcon(source->icon());
  updateEnabled(origin);
  for (QAction* a : source->actions()) {
    if (QMenu* sub = a->menu())
      copy->addMenu(cloneMenu(sub, origin, copy));
    else
      copy->addAction(cloneItem(a, origin, copy));
  }
  return copy;
}

}  // namespace kw::menu

QMenu* WindowMenu() { return kw::menu::menu(QStringLiteral("WindowMenu")); }
QMenu* EditMenu() { return kw::menu::menu(QStringLiteral("EditMenu")); }
QAction* EditUndo() { return kw::menu::item(QStringLiteral("EditUndo")); }
QAction* EditHistology() { return kw::menu::item(QStringLiteral("EditHistology")); }
QAction* EditCut() { return kw::menu::item(QStringLiteral("EditCut")); }
QAction* EditCopy() { return kw::menu::item(QStringLiteral("EditCopy")); }
QAction* EditPaste() { return kw::menu::item(QStringLiteral("EditPaste")); }
QAction* EditClear() { return kw::menu::item(QStringLiteral("EditClear")); }
QAction* EditSelectAll() { return kw::menu::item(QStringLiteral("EditSelectAll")); }
QAction* EdittoBIN() { return kw::menu::item(QStringLiteral("EdittoBIN")); }
QAction* EdittoDEC() { return kw::menu::item(QStringLiteral("EdittoDEC")); }
QAction* EdittoHEX() { return kw::menu::item(QStringLiteral("EdittoHEX")); }
QAction* EdittoMIXD() { return kw::menu::item(QStringLiteral("EdittoMIXD")); }
QAction* EdittoMIXH() { return kw::menu::item(QStringLiteral("EdittoMIXH")); }
QAction* EditUppercase() { return kw::menu::item(QStringLiteral("EditUppercase")); }
QAction* EditLowercase() { return kw::menu::item(QStringLiteral("EditLowercase")); }
QAction* EditCopyAsMicroBitJS() { return kw::menu::item(QStringLiteral("EditCopyAsMicroBitJS")); }
QAction* HelpOrvaneFAN() { return kw::menu::item(QStringLiteral("HelpOrvaneFAN")); }
QAction* HelpOVOfficial() { return kw::menu::item(QStringLiteral("HelpOVOfficial")); }
QAction* HelpOVResipi() { return kw::menu::item(QStringLiteral("HelpOVResipi")); }
