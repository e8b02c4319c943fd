// Menus and command routing: the shared menu items found by name, their copies for context
// menus, and the router that offers a chosen item to whoever has bound a handler for its name.
//
// The shell builds the menu bar once and registers its top-level menus here (registerMenu); every
// menu and item below them is then found by its objectName (the item name, "EditCut"). Any
// control, window or the application object binds handlers by item name on itself
// (bindHandler). Choosing an item, pressing its shortcut or choosing a copy of it calls
// dispatch(name): the handlers of the focus widget and of its parents are offered the command
// first, then those of the active window, then those of the application object; the first that
// returns true ends it. A control hidden in its window (a view another lies over) is passed over,
// focus or not: what the user cannot see takes no command. Qt's text widgets (line edits, text
// edits) answer EditCut, EditCopy, EditPaste, EditClear and EditSelectAll themselves when they
// have the focus and no handler of their own took the command.
//
// The edit keys (Cut, Copy, Paste, Undo) pressed anywhere take the same road: the command of
// that name is dispatched from the focus widget whenever its chain answers it, before the
// widget's own key handling, so no control re-routes them itself. Where nothing answers, the key
// goes its usual way (a plain line edit's own undo).
//
// An item is enabled while some handler for its name is bound in that chain. The states are
// recomputed before a menu shows, when the focus or the active window changes, when the focus
// widget's text or selection changes (line edits and text areas), when the clipboard changes
// and after a binding changes, so shortcuts agree with what the menu shows without any control
// asking; a control whose own state changes what its enabler sets calls refreshEnabled(). Enablers (bindEnabler) run after
// that automatic pass, outermost first, and may set states explicitly (an editor disables Undo
// when there is nothing to undo; a grid enables Paste only while the clipboard holds text).
//
// Everything here runs on the user-interface thread. Bindings end with their owner's lifetime.
#pragma once

#include <QList>
#include <QString>

#include <exception>
#include <functional>

class QAction;
class QMenu;
class QMenuBar;
class QObject;
class QWidget;

namespace kw::menu {

// A handler: true when it handled the command (no one else is asked).
using Handler = std::function<bool()>;
// Whether a handler counts as bound right now; a handler whose condition is false is skipped
// by dispatch and leaves its item disabled (a launcher whose window is not available yet).
using Condition = std::function<bool()>;
// Sets enabled states explicitly, after the automatic pass.
using Enabler = std::function<void()>;

// ---- Registry (filled by the shell) ----

// Adds a top-level menu of the bar, in bar order. Its items and submenus, with every item added
// to them later, become reachable by objectName; named items route their triggers through
// dispatch(). The menu is not owned.
void registerMenu(QMenu* menu);
// The registered top-level menus, in bar order.
QList<QMenu*> topMenus();
// Forgets every menu and binding (tests start from scratch with it).
void clearRegistry();

// The registered item (QAction) of that name anywhere below the top-level menus; a menu's own
// item (QMenu::menuAction()) answers to the menu's name. nullptr when none bears the name.
QAction* item(const QString& name);
// The registered menu of that name (top-level or submenu); nullptr when none.
QMenu* menu(const QString& name);

// A new menu bar showing the shared menus, for a window of its own (every window on Linux).
// The bar holds the very same QMenus and QActions; it belongs to parent.
QMenuBar* makeMenuBar(QWidget* parent);

// ---- Handlers ----

// Binds handler to the item name on owner (a control, a window, the application object),
// replacing an earlier one of that owner and name. The binding goes when owner is destroyed.
void bindHandler(QObject* owner, const QString& name, Handler handler, Condition available = {});
void unbindHandler(QObject* owner, const QString& name);
// True when owner has a handler for name whose condition holds.
bool isBound(const QObject* owner, const QString& name);
// Runs after every automatic enabling pass while owner is in the chain.
void bindEnabler(QObject* owner, Enabler enabler);

// ---- Routing ----

// Offers the command to the chain that starts at origin (the focus widget when origin is
// nullptr): origin and its parents, the active window, the application object. Returns true
// when a handler (or a text widget) took it.
bool dispatch(const QString& name, QObject* origin = nullptr);
// Where an exception thrown by a handler goes: the application's unexpected-error route, so it
// does not unwind through Qt's action and shortcut code. Without a route it passes to the
// caller of dispatch(). A handler that threw counts as having taken the command.
using ErrorRoute = std::function<void(std::exception_ptr)>;
void setErrorRoute(ErrorRoute route);
// Hands an error caught outside a handler (a timer step) to the route; false when none is set.
bool routeError(std::exception_ptr error);
// Whether dispatch(name, origin) would find a handler.
bool hasHandler(const QString& name, QObject* origin = nullptr);
// Recomputes the enabled state of every named item for the chain that starts at origin, then
// runs the enablers of that chain.
void updateEnabled(QObject* origin = nullptr);
// Schedules updateEnabled() for the focus widget's chain once the current event is done (many
// calls in one event give one pass).
void refreshEnabled();

// ---- Copies for context menus ----

// A separate copy of item that keeps its objectName, caption, shortcut, icon, visibility and
// enabled state (recomputed for origin first). Choosing the copy dispatches the item's name
// starting at origin. Changing the copy leaves the bar's item as it was. parent owns the copy.
QAction* cloneItem(QAction* item, QWidget* origin, QObject* parent);
// cloneItem of the item of that name; nullptr when there is none.
QAction* cloneItem(const QString& name, QWidget* origin, QObject* parent);
// A copy of a whole menu (items, separators, submenus), each item copied as by cloneItem.
QMenu* cloneMenu(QMenu* menu, QWidget* origin, QWidget* parent);

}  // namespace kw::menu

// ---- The menu-item accessors ----
// Each returns the live menu or item of its name in the application's menu bar (the same object
// on every call; a caption or enabled state set through it shows in the bar at once), or
// nullptr when the bar holds none. A caller that wants an item in another menu appends a
// cloneItem of it, never the item itself.
QMenu* WindowMenu();
QMenu* EditMenu();
QAction* EditUndo();
QAction* EditHistology();
QAction* EditCut();
QAction* EditCopy();
QAction* EditPaste();
QAction* EditClear();
QAction* EditSelectAll();
QAction* EdittoBIN();
QAction* EdittoDEC();
QAction* EdittoHEX();
QAction* EdittoMIXD();
QAction* EdittoMIXH();
QAction* EditUppercase();
QAction* EditLowercase();
QAction* EditCopyAsMicroBitJS();
QAction* HelpOrvaneFAN();
QAction* HelpOVOfficial();
QAction* HelpOVResipi();
