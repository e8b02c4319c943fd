// The menu bar's menus and items, one line per item in menu order.
#include "app/MainMenuBar.h"

#include "app/App.h"
#include "platform/MenuPort.h"
#include "platform/Pictures.h"
#include "prefs/Localize.h"

#include <QAction>
#include <QMenu>

namespace {

// Builds the menus once and shares them through this pointer. instance() creates the object,
// Constructor() has the five menu methods fill it through addMenu and addItem, and only a
// completely built bar is stored here and has its menus registered with the menu port.
// destroyInstance() goes the other way: registry first, then the object and its menus. Object
// names tie items to their handlers, so they must match the names used elsewhere, such as those in
// the launcher table.
MainMenuBar* gInstance = nullptr;

using Caption = QString (*)(const QString&);
using Picture = QImage (*)();

// How the class library treats an item.
enum class Kind { Plain, About, Preferences, Quit };

// Filled by position in the menu methods, so a later member can be given only when those before it
// are: an item with an icon but no shortcut passes nullptr in between.
struct ItemSpec {
  QString caption;
  const char* shortcut = nullptr;  // "Ctrl+N"; none when null
  Picture icon = nullptr;
  Kind kind = Kind::Plain;
  bool member0 = false;  // member 0 of an item array: handlers may read its index, always 0
  // The action is still created and named, so it can be found and shown later; it is only
  // invisible.
  bool hidden = false;
};

// The menu is the action's parent, so deleting the menu deletes the item. The name is the item's
// identity; the caption is only for display and may be localized.
QAction* addItem(QMenu* menu, const char* name, const ItemSpec& spec) {
  auto* item = new QAction(menu);
  item->setObjectName(QString::fromLatin1(name));
  // Other items carry no such property, so reading it from them gives an invalid variant, not 0.
  if (spec.member0) item->setProperty("index", 0);
  item->setText(spec.caption);
  item->setVisible(!spec.hidden);
  // Qt maps Ctrl to the Command key on macOS, so "Ctrl+N" is Command+N there.
  if (spec.shortcut) item->setShortcut(QKeySequence(QString::fromLatin1(spec.shortcut)));
  // The picture function is called here, while the item is built; a null pointer leaves the item
  // without an icon.
  if (spec.icon) item->setIcon(kw::pictures::icon(spec.icon()));
  switch (spec.kind) {
    // Qt's default role guesses from the caption, so on macOS a text with a word such as "setup"
    // or "config" could be moved to the application menu. NoRole keeps the item where it was
    // added.
    case Kind::Plain: item->setMenuRole(QAction::NoRole); break;
    case Kind::About: item->setMenuRole(QAction::AboutRole); break;
    case Kind::Preferences: item->setMenuRole(QAction::PreferencesRole); break;
    case Kind::Quit: item->setMenuRole(QAction::QuitRole); break;
  }
  menu->addAction(item);
  return item;
}

// The menu creates and owns the separator; the name lets it be found like an item.
void addSeparator(QMenu* menu, const char* name) {
  QAction* separator = menu->addSeparator();
  separator->setObjectName(QString::fromLatin1(name));
}

// For captions that are not localized. It decodes UTF-8 because some hold characters outside
// Latin-1, such as the "…" of "Web…"; object names are plain ASCII and go through fromLatin1.
QString text(const char* literal) { return QString::fromUtf8(literal); }

}  // namespace

MainMenuBar* MainMenuBar::instance() {
  if (!gInstance) {
    auto* bar = new MainMenuBar;
    try {
      bar->Constructor();
    } catch (...) {
      // The destructor frees the menus appended so far. gInstance is still null at this point and
      // nothing has been registered.
      delete bar;
      throw;
    }
    gInstance = bar;
    // Runs only after all five menus are filled, so the port never receives a half-built one.
    for (QMenu* m : gInstance->mMenus) kw::menu::registerMenu(m);
  }
  return gInstance;
}

// Does nothing without an instance. A later call of instance() builds and registers a new bar.
void MainMenuBar::destroyInstance() {
  if (!gInstance) return;
  // Comes before the delete, so that the registry is not left with pointers to deleted menus.
  kw::menu::clearRegistry();
  delete gInstance;
  gInstance = nullptr;
}

MainMenuBar::MainMenuBar() {
  setObjectName(QStringLiteral("MainMenuBar"));
}

// The menus have no parent widget, so the list is their only owner. Their items, separators and
// the Orvane submenu go with them as children.
MainMenuBar::~MainMenuBar() {
  qDeleteAll(mMenus);
}

// The order of these calls is the bar order, since each one appends its menu to mMenus.
void MainMenuBar::Constructor() {
  FileMenu();
  EditMenu();
  OptionMenu();
  WindowMenu();
  HelpMenu();
}

// The menu joins mMenus before it gets any items, so a failure while it is being filled still
// leaves it to the destructor. Calling a menu method a second time would append a second menu of
// the same name.
QMenu* MainMenuBar::addMenu(const char* name, const QString& caption) {
  auto* menu = new QMenu(caption);
  menu->setObjectName(QString::fromLatin1(name));
  mMenus.append(menu);
  return menu;
}

void MainMenuBar::FileMenu() {
  QMenu* m = addMenu("FileMenu", Localize::kFile());
  addItem(m, "FileNew", {Localize::kNew(), "Ctrl+N", &kw::_x_cmd_NewFileType});
  addItem(m, "FileOpen", {Localize::kOpenP(), "Ctrl+O", &kw::_x_OpenFilesmall});
  addItem(m, "FileViewer", {Localize::kViewer(), nullptr, &kw::_x_DatabaseQuery16});
  addItem(m, "FileClose", {Localize::kClose(), "Ctrl+W"});
  addSeparator(m, "UntitledSeparator1");
  addItem(m, "FileSave", {Localize::kSave(), "Ctrl+S", &kw::_x_disc});
  addItem(m, "FileSaveAs", {Localize::kSaveAsP(), nullptr, &kw::_x_empty16});
  addSeparator(m, "UntitledSeparator7");
  addItem(m, "FileEEPROM", {Localize::kEEPROM(), nullptr, &kw::_x_EEPROM2});
  addSeparator(m, "UntitledSeparator9");
  addItem(m, "FileImport", {Localize::kImport(), nullptr, &kw::_x_upload});
  addItem(m, "FileSendAll", {Localize::kSendAll(), nullptr, &kw::_x_download});
  addSeparator(m, "UntitledSeparator17");
  // Kind::Plain is the default, spelled out only to reach member0, which the final true sets.
  addItem(m, "FilekDownload", {Localize::kDownloadP(), nullptr, &kw::_x_LocationIcon, Kind::Plain, true});
  addSeparator(m, "UntitledSeparator8");
  addItem(m, "FilePageSetup", {Localize::kPageSetupP(), nullptr, &kw::_x_empty16});
  addItem(m, "FilePrint", {Localize::kPrintP(), "Ctrl+P", &kw::_x_Printsmall});
  addSeparator(m, "UntitledSeparator");
  // The Quit role lets macOS move this item to the application menu; elsewhere it stays at the end
  // of File.
  addItem(m, "FileQuit", {App::kFileQuit(), "Ctrl+Q", nullptr, Kind::Quit});
}

void MainMenuBar::EditMenu() {
  QMenu* m = addMenu("EditMenu", Localize::kEdit());
  addItem(m, "EditUndo", {Localize::kUndo(), "Ctrl+Z", &kw::_x_Undosmall});
  addItem(m, "EditHistology", {Localize::kHistoricalData()});
  addSeparator(m, "EditSeparator1");
  addItem(m, "EditCut", {Localize::kCut(), "Ctrl+X", &kw::_x_Cutsmall});
  addItem(m, "EditCopy", {Localize::kCopy(), "Ctrl+C", &kw::_x_Copysmall});
  addItem(m, "EditPaste", {Localize::kPaste(), "Ctrl+V", &kw::_x_Pastesmall});
  addItem(m, "EditClear", {Localize::kDelete(), nullptr, &kw::_x_Deletesmall});
  addSeparator(m, "EditSeparator2");
  addItem(m, "EditSelectAll", {Localize::kSelectAll(), "Ctrl+A"});
  addSeparator(m, "UntitledSeparator16");
  addItem(m, "EditFind", {Localize::kFindReplace(), "Ctrl+F", &kw::_x_SpotlightQuery16, Kind::Plain, true});
  addSeparator(m, "UntitledSeparator11");
  addItem(m, "EdittoBIN", {Localize::ktoBIN()});
  addItem(m, "EdittoDEC", {Localize::ktoDEC()});
  addItem(m, "EdittoHEX", {Localize::ktoHEX()});
  addItem(m, "EdittoMIXD", {Localize::ktoMIXD()});
  addItem(m, "EdittoMIXH", {Localize::ktoMIXH()});
  addSeparator(m, "UntitledSeparator10");
  addItem(m, "EditUppercase", {text("Uppercase"), nullptr, &kw::_x_Uppercase});
  addItem(m, "EditLowercase", {text("Lowercase"), nullptr, &kw::_x_lowercase});
  addSeparator(m, "UntitledSeparator0");
  addItem(m, "EditCopyAsMicroBitJS", {Localize::kCopyAsMicroBit(), nullptr, &kw::_x_microbit});
  addSeparator(m, "UntitledSeparator18");
  // The About role takes this item to the application menu on macOS; on other platforms it remains
  // the last item of Edit.
  addItem(m, "AboutAppItem", {Localize::kAboutKiltwick(), nullptr, &kw::_x_AppIcon16, Kind::About});
}

void MainMenuBar::OptionMenu() {
  QMenu* m = addMenu("OptionMenu", Localize::kOption());
  addItem(m, "OptionRevIdozAssistantItem", {text("RevIdoz Command Assistant..."), nullptr, &kw::_x_pcicon});
  addSeparator(m, "UntitledSeparator14");
  addItem(m, "OptionMachineCodeItem", {Localize::kMachineCode(), nullptr, &kw::_x_bin2poke16});
  // The last two values are member0 off and hidden on, so this item is built but not shown.
  addItem(m, "OptionKestrixItem", {text("Kestrix..."), nullptr, nullptr, Kind::Plain, false, true});
  addSeparator(m, "UntitledSeparator12");
  addItem(m, "OptionPCGEditorItem", {text("PCG Editor..."), nullptr, &kw::_x_PCG});
  addItem(m, "OptionAqmItem", {text("AQM0802A Utility..."), nullptr, &kw::_x_AQM0802});
  addItem(m, "OptionFontCharctorItem", {text("Font Charctor..."), nullptr, nullptr, Kind::Plain, true});
  addSeparator(m, "UntitledSeparator13");
  addItem(m, "Optionlpc21ispItem", {Localize::klpc21ispM(), nullptr, &kw::_x_OVup});
  addItem(m, "ESPToolItem", {text("ESPTool (RazIvozi...)"), nullptr, &kw::_x_ESPTool16});
  addSeparator(m, "UntitledSeparator15");
  // A child of m and not made by addMenu, so it is neither in mMenus nor registered by itself; it
  // is reached through the Option menu.
  auto* sub = new QMenu(text("Orvane (emu, sim...)"), m);
  sub->setObjectName(QStringLiteral("OptionOrvaneItem"));
  // The parent menu lists the submenu through this action, so the action carries the name too and
  // a search among the actions of m finds it.
  sub->menuAction()->setObjectName(QStringLiteral("OptionOrvaneItem"));
  m->addMenu(sub);
  // These three go into sub; the separator after them goes back into m.
  addItem(sub, "OptOrvaneWebItem", {text("Web…")});
  addItem(sub, "OptOrvaneAppItem", {text("App…")});
  addItem(sub, "OptOrvaneMonitorItem", {text("Monitor…")});
  addSeparator(m, "UntitledSeparator19");
  addItem(m, "OptionAutoSenderItem", {text("Send auto program..."), nullptr, nullptr, Kind::Plain, true});
}

void MainMenuBar::WindowMenu() {
  QMenu* m = addMenu("WindowMenu", Localize::kWindow());
  addItem(m, "WindowTool", {Localize::kTool(), nullptr, &kw::_x_BuildAppsmall});
  addSeparator(m, "UntitledSeparator2");
  addItem(m, "WindowTerminal", {Localize::kTerminalCenter(), nullptr, &kw::_x_ctlSerial});
  addItem(m, "WindowTermMonitor", {text("Monitor"), nullptr, &kw::_x_Console16});
  // Closes the menu with no item after it; QMenu by default hides a separator at the end.
  addSeparator(m, "UntitledSeparator3");
}

void MainMenuBar::HelpMenu() {
  QMenu* m = addMenu("HelpMenu", Localize::kHelp());
  addItem(m, "HelpBASICCommand", {Localize::kCommandList(), nullptr, &kw::_x_LanguageReferencesmall});
  addItem(m, "HelpPINAssign", {Localize::kPINAssign(), nullptr, &kw::_x_OV});
  addItem(m, "HelpHTML", {Localize::kReference(), nullptr, &kw::_x_PageSource16});
  addSeparator(m, "UntitledSeparator4");
  addItem(m, "HelpOrvaneFAN", {text("Orvane-FAN"), nullptr, &kw::_x_LocationIcon});
  addItem(m, "HelpOVOfficial", {Localize::kOrvaneOfficial(), nullptr, &kw::_x_LocationIcon});
  addItem(m, "HelpOVResipi", {Localize::kOrvaneRecipe(), nullptr, &kw::_x_LocationIcon});
  addSeparator(m, "UntitledSeparator5");
  addItem(m, "HelpKiltwickOfficial", {Localize::kKiltwickOffical(), nullptr, &kw::_x_AppIcon16});
  addSeparator(m, "UntitledSeparator6");
  // The comma is the key itself, not a separator between two key strokes. The Preferences role
  // moves the item to the application menu on macOS.
  addItem(m, "HelpPreferences", {Localize::kPreferences(), "Ctrl+,", &kw::_x_BuildSettingssmall, Kind::Preferences});
}
