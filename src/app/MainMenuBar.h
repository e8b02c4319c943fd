// The application's one menu bar: File, Edit, Option, Window and Help with every item, built
// once. It only creates the menus and items; what an item does is decided by the handlers bound
// to its name through the menu port (platform/MenuPort.h), where the menus are registered.
// Every window shows these same menus in a bar of its own (kw::menu::makeMenuBar).
#pragma once

#include <QList>
#include <QObject>

class QMenu;

class MainMenuBar : public QObject {
public:
  // The shared instance, built on the first call. When building fails the error passes to the
  // caller and no instance remains, so the next call builds anew.
  static MainMenuBar* instance();
  // Ends the shared instance (the application object does, before it goes).
  static void destroyInstance();

  ~MainMenuBar() override;

  // The five menus in bar order.
  QList<QMenu*> menus() const { return mMenus; }

  // Each appends its menu to the bar and fills it.
  void FileMenu();
  void EditMenu();
  void OptionMenu();
  void WindowMenu();
  void HelpMenu();

private:
  MainMenuBar();
  void Constructor();
  QMenu* addMenu(const char* name, const QString& caption);

  QList<QMenu*> mMenus;
};
