// The menu bar and the application's menu commands: every item as built, the accessors, the
// routing of commands to the front window or the application, the enabling of items whose
// window does not exist yet, and the Window menu's editor entries.
#include "ShellFixture.h"

#include "app/App.h"
#include "platform/AppLinks.h"
#include "app/MainMenuBar.h"
#include "platform/MenuPort.h"
#include "platform/PageLayoutText.h"
#include "platform/WinModule.h"
#include "platform/WindowPorts.h"
#include "prefs/PreferClass.h"
#include "support/TestEnv.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

namespace {

using shelltest::ShellTest;

// One expected item. The name is compared with the action's objectName, and an empty shortcut
// means that the action must have none. For a separator only the name and the separator flag are
// checked, so its other fields do not matter.
struct ItemRow {
  const char* name;
  const char* caption;  // as shown, mnemonics removed
  const char* shortcut;
  bool icon;
};

// Menu by menu, every item in order; "-" captions are separators.
const struct MenuRow {
  const char* menu;
  const char* caption;
  // The length of this list is checked against the number of actions in the menu, so an added,
  // dropped or moved item needs the same change here. Hidden items count too, because a menu's
  // actions() still holds them.
  std::vector<ItemRow> items;
} kMenus[] = {
    {"FileMenu", "File",
     {{"FileNew", "New", "Ctrl+N", true},
      {"FileOpen", "Open...", "Ctrl+O", true},
      {"FileViewer", "List Viewer", "", true},
      {"FileClose", "Close", "Ctrl+W", false},
      {"UntitledSeparator1", "-", "", false},
      {"FileSave", "Save", "Ctrl+S", true},
      {"FileSaveAs", "Save As...", "", true},
      {"UntitledSeparator7", "-", "", false},
      {"FileEEPROM", "ROM List", "", true},
      {"UntitledSeparator9", "-", "", false},
      {"FileImport", "Import", "", true},
      {"FileSendAll", "Send All", "", true},
      {"UntitledSeparator17", "-", "", false},
      {"FilekDownload", "Download...", "", true},
      {"UntitledSeparator8", "-", "", false},
      {"FilePageSetup", "Page Setup...", "", true},
      {"FilePrint", "Print...", "Ctrl+P", true},
      {"UntitledSeparator", "-", "", false},
      {"FileQuit", "Quit", "Ctrl+Q", false}}},
    {"EditMenu", "Edit",
     {{"EditUndo", "Undo", "Ctrl+Z", true},
      {"EditHistology", "Historical Data…", "", false},
      {"EditSeparator1", "-", "", false},
      {"EditCut", "Cut", "Ctrl+X", true},
      {"EditCopy", "Copy", "Ctrl+C", true},
      {"EditPaste", "Paste", "Ctrl+V", true},
      {"EditClear", "Delete", "", true},
      {"EditSeparator2", "-", "", false},
      {"EditSelectAll", "Select All", "Ctrl+A", false},
      {"UntitledSeparator16", "-", "", false},
      {"EditFind", "Find & Replace...", "Ctrl+F", true},
      {"UntitledSeparator11", "-", "", false},
      {"EdittoBIN", "to BIN", "", false},
      {"EdittoDEC", "to DEC", "", false},
      {"EdittoHEX", "to HEX", "", false},
      {"EdittoMIXD", "to MIX (Dec)", "", false},
      {"EdittoMIXH", "to MIX (Hex)", "", false},
      {"UntitledSeparator10", "-", "", false},
      {"EditUppercase", "Uppercase", "", true},
      {"EditLowercase", "Lowercase", "", true},
      {"UntitledSeparator0", "-", "", false},
      {"EditCopyAsMicroBitJS", "Copy as micro:bit JS...", "", true},
      {"UntitledSeparator18", "-", "", false},
      {"AboutAppItem", "About Kiltwick...", "", true}}},
    {"OptionMenu", "Option",
     {{"OptionRevIdozAssistantItem", "RevIdoz Command Assistant...", "", true},
      {"UntitledSeparator14", "-", "", false},
      {"OptionMachineCodeItem", "USR Maker", "", true},
      {"OptionKestrixItem", "Kestrix...", "", false},
      {"UntitledSeparator12", "-", "", false},
      {"OptionPCGEditorItem", "PCG Editor...", "", true},
      {"OptionAqmItem", "AQM0802A Utility...", "", true},
      {"OptionFontCharctorItem", "Font Charctor...", "", false},
      {"UntitledSeparator13", "-", "", false},
      {"Optionlpc21ispItem", "Firm Writer (Orvane, RevIdoz...)", "", true},
      {"ESPToolItem", "ESPTool (RazIvozi...)", "", true},
      {"UntitledSeparator15", "-", "", false},
      {"OptionOrvaneItem", "Orvane (emu, sim...)", "", false},
      {"UntitledSeparator19", "-", "", false},
      {"OptionAutoSenderItem", "Send auto program...", "", false}}},
    {"WindowMenu", "Window",
     {{"WindowTool", "Tool", "", true},
      {"UntitledSeparator2", "-", "", false},
      {"WindowTerminal", "Terminal Center", "", true},
      {"WindowTermMonitor", "Monitor", "", true},
      {"UntitledSeparator3", "-", "", false}}},
    {"HelpMenu", "Help",
     {{"HelpBASICCommand", "Command List", "", true},
      {"HelpPINAssign", "PIN Assign", "", true},
      {"HelpHTML", "Reference", "", true},
      {"UntitledSeparator4", "-", "", false},
      {"HelpOrvaneFAN", "Orvane-FAN", "", true},
      {"HelpOVOfficial", "Orvane Official", "", true},
      {"HelpOVResipi", "Orvane Recipe", "", true},
      {"UntitledSeparator5", "-", "", false},
      {"HelpKiltwickOfficial", "Kiltwick Official", "", true},
      {"UntitledSeparator6", "-", "", false},
      {"HelpPreferences", "Preferences", "Ctrl+,", true}}},
};

// A shown, active window with the shared menus in a bar of its own.
struct FrontWindow {
  QMainWindow window;
  // The bar is set before the window is shown, and the constructor returns only after waiting for
  // activation, because commands and shortcuts are routed by the active window. EXPECT_TRUE is
  // used since the fatal ASSERT macros return from the function and cannot stand in a constructor;
  // a failed activation is therefore reported, but the test goes on.
  FrontWindow() {
    window.setMenuBar(kw::menu::makeMenuBar(&window));
    window.resize(300, 200);
    window.show();
    QApplication::setActiveWindow(&window);
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
  }
};

// A caption as a menu shows it: "&" before a letter marks the accelerator and is not shown,
// "&&" shows one "&".
QString shown(const QString& caption) {
  // At "&" the index steps on to the next character, and that one is copied. "Find && Replace..."
  // gives "Find & Replace..." because the second "&" is copied without being looked at as a
  // marker, and "&Quit" gives "Quit". An "&" at the very end has nothing after it and is kept.
  QString out;
  for (qsizetype i = 0; i < caption.size(); ++i) {
    if (caption[i] == QLatin1Char('&') && i + 1 < caption.size()) ++i;
    out += caption[i];
  }
  return out;
}

// Recomputes the state first, so handlers and windows added since the last call are taken into
// account. A name with no item also gives false, so an expected false does not prove that the item
// exists.
bool enabled(const char* name) {
  kw::menu::updateEnabled();
  QAction* item = kw::menu::item(QString::fromLatin1(name));
  return item && item->isEnabled();
}

TEST_F(ShellTest, MenuBarHoldsEveryItemWithItsNameCaptionShortcutAndIcon) {
  MainMenuBar* bar = MainMenuBar::instance();
  EXPECT_EQ(MainMenuBar::instance(), bar);
  // A fatal check, because the loop below indexes five menus and five rows.
  ASSERT_EQ(bar->menus().size(), 5);
  int separators = 0;
  for (int m = 0; m < 5; ++m) {
    const MenuRow& row = kMenus[m];
    QMenu* menu = bar->menus().at(m);
    SCOPED_TRACE(row.menu);
    EXPECT_EQ(menu->objectName(), QString::fromLatin1(row.menu));
    EXPECT_EQ(menu->title(), QString::fromUtf8(row.caption));
    // Also fatal: the inner loop reads actions by row index, and a shorter menu would be read past
    // its end.
    ASSERT_EQ(menu->actions().size(), qsizetype(row.items.size()));
    for (size_t i = 0; i < row.items.size(); ++i) {
      const ItemRow& item = row.items[i];
      QAction* a = menu->actions().at(qsizetype(i));
      SCOPED_TRACE(item.name);
      EXPECT_EQ(a->objectName(), QString::fromLatin1(item.name));
      // Separators leave the loop body early, since they have no caption, shortcut or icon worth
      // comparing. They are counted so that the total can be checked at the end.
      if (QString::fromLatin1(item.caption) == QStringLiteral("-")) {
        EXPECT_TRUE(a->isSeparator());
        ++separators;
        continue;
      }
      // Captions are decoded as UTF-8 because one of them, "Historical Data…", ends in a single
      // ellipsis character outside Latin-1.
      EXPECT_EQ(shown(a->text()), QString::fromUtf8(item.caption));
      // An empty string makes an empty key sequence, so this line also proves that items without a
      // listed shortcut have none.
      EXPECT_EQ(a->shortcut(), QKeySequence(QString::fromLatin1(item.shortcut)));
      EXPECT_EQ(!a->icon().isNull(), item.icon);
    }
  }
  // The total is 6 in File, 7 in Edit, 5 in Option, 2 in Window and 3 in Help. The submenu checked
  // next is not part of it.
  EXPECT_EQ(separators, 23);
  // The same name serves as a row of the Option menu above and as the key of the submenu it opens,
  // so it is looked up here as a menu and not as an item.
  QMenu* sub = kw::menu::menu(QStringLiteral("OptionOrvaneItem"));
  ASSERT_NE(sub, nullptr);
  QStringList subNames;
  for (QAction* a : sub->actions()) subNames << a->objectName();
  EXPECT_EQ(subNames, (QStringList{"OptOrvaneWebItem", "OptOrvaneAppItem", "OptOrvaneMonitorItem"}));

  // The ampersands: "&&" shows one, "&Quit" none; the quit caption comes from App.kFileQuit.
  EXPECT_EQ(kw::menu::item(QStringLiteral("EditFind"))->text(), QStringLiteral("Find && Replace..."));
  EXPECT_EQ(kw::menu::item(QStringLiteral("FileQuit"))->text(), QStringLiteral("&Quit"));
  EXPECT_EQ(App::kFileQuit(), QStringLiteral("&Quit"));
  // Hidden, yet still among the Option menu's actions, which is why it has a row in the table.
  EXPECT_FALSE(kw::menu::item(QStringLiteral("OptionKestrixItem"))->isVisible());
  // Roles for the desktop's own About, Preferences and Quit places; member 0 of item arrays.
  EXPECT_EQ(kw::menu::item(QStringLiteral("AboutAppItem"))->menuRole(), QAction::AboutRole);
  EXPECT_EQ(kw::menu::item(QStringLiteral("HelpPreferences"))->menuRole(), QAction::PreferencesRole);
  EXPECT_EQ(kw::menu::item(QStringLiteral("FileQuit"))->menuRole(), QAction::QuitRole);
  for (const char* name : {"FilekDownload", "EditFind", "OptionFontCharctorItem", "OptionAutoSenderItem"})
    EXPECT_EQ(kw::menu::item(QString::fromLatin1(name))->property("index"), QVariant(0)) << name;
}

TEST_F(ShellTest, AccessorsReturnTheLiveItemsThatEveryWindowsBarShows) {
  MainMenuBar::instance();
  // The accessors return menus as well as actions, so each is wrapped in a lambda that casts to
  // QObject*. Lambdas without captures convert to plain function pointers, which lets one table
  // hold them all.
  const struct {
    const char* name;
    QObject* (*accessor)();
  } rows[] = {
      {"WindowMenu", [] { return static_cast<QObject*>(WindowMenu()); }},
      {"EditMenu", [] { return static_cast<QObject*>(EditMenu()); }},
      {"EditUndo", [] { return static_cast<QObject*>(EditUndo()); }},
      {"EditHistology", [] { return static_cast<QObject*>(EditHistology()); }},
      {"EditCut", [] { return static_cast<QObject*>(EditCut()); }},
      {"EditCopy", [] { return static_cast<QObject*>(EditCopy()); }},
      {"EditPaste", [] { return static_cast<QObject*>(EditPaste()); }},
      {"EditClear", [] { return static_cast<QObject*>(EditClear()); }},
      {"EditSelectAll", [] { return static_cast<QObject*>(EditSelectAll()); }},
      {"EdittoBIN", [] { return static_cast<QObject*>(EdittoBIN()); }},
      {"EdittoDEC", [] { return static_cast<QObject*>(EdittoDEC()); }},
      {"EdittoHEX", [] { return static_cast<QObject*>(EdittoHEX()); }},
      {"EdittoMIXD", [] { return static_cast<QObject*>(EdittoMIXD()); }},
      {"EdittoMIXH", [] { return static_cast<QObject*>(EdittoMIXH()); }},
      {"EditUppercase", [] { return static_cast<QObject*>(EditUppercase()); }},
      {"EditLowercase", [] { return static_cast<QObject*>(EditLowercase()); }},
      {"EditCopyAsMicroBitJS", [] { return static_cast<QObject*>(EditCopyAsMicroBitJS()); }},
      {"HelpOrvaneFAN", [] { return static_cast<QObject*>(HelpOrvaneFAN()); }},
      {"HelpOVOfficial", [] { return static_cast<QObject*>(HelpOVOfficial()); }},
      {"HelpOVResipi", [] { return static_cast<QObject*>(HelpOVResipi()); }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    QObject* first = row.accessor();
    ASSERT_NE(first, nullptr);
    // A repeated call must give the same object; a fresh copy would take changes that no menu
    // shows.
    EXPECT_EQ(row.accessor(), first);
    EXPECT_EQ(first->objectName(), QString::fromLatin1(row.name));
  }
  // Changing the text through the accessor must show in the menu itself. Index 3 is Cut, after
  // Undo, the history item and the first separator.
  EditCut()->setText(QStringLiteral("Cut it"));
  EXPECT_EQ(EditMenu()->actions().at(3)->text(), QStringLiteral("Cut it"));

  FrontWindow one;
  FrontWindow two;
  // Both bars hold the very same action objects, not copies with equal texts, so a change to one
  // item shows in each window. Index 1 is the Edit menu.
  EXPECT_EQ(one.window.menuBar()->actions(), two.window.menuBar()->actions());
  EXPECT_EQ(one.window.menuBar()->actions().size(), 5);
  EXPECT_EQ(one.window.menuBar()->actions().at(1)->menu(), EditMenu());
}

TEST_F(ShellTest, NewGoesToTheFrontWindowsHandlerElseToTheDispatcherForTheMainBoard) {
  buildMenus();
  readPreferences();
  // Takes the New commands that no window handles and records their targets in order, which lets
  // the test tell the two routes apart.
  shelltest::FakeDispatcher dispatcher;
  FrontWindow front;
  // No handler is bound to the front window yet, so each command falls through to the dispatcher.
  // The stored board number counts from 0 and the target from 1: 0, 1 and 2 arrive as 1, 2 and 3.
  for (qint64 mainOS : {0, 1, 2}) {
    AppModule::gPref->mMainOS = mainOS;
    EXPECT_TRUE(kw::menu::dispatch(QStringLiteral("FileNew")));
  }
  EXPECT_EQ(dispatcher.newTargets, (QList<int>{1, 2, 3}));

  int windowNew = 0;
  // With a handler bound to the front window, the command must stop there. Returning true reports
  // it as handled, and the dispatcher's list stays at three entries.
  kw::menu::bindHandler(&front.window, QStringLiteral("FileNew"), [&] { ++windowNew; return true; });
  // Brings the item's state up to date with the new handler before the item is triggered.
  kw::menu::updateEnabled();
  kw::menu::item(QStringLiteral("FileNew"))->trigger();
  EXPECT_EQ(windowNew, 1);
  EXPECT_EQ(dispatcher.newTargets.size(), 3);

  // Choosing the item in the bar, or its shortcut, routes the same way.
  kw::menu::unbindHandler(&front.window, QStringLiteral("FileNew"));
  // A disabled action does not react to its shortcut, so the state is recomputed for the route
  // that is left, the dispatcher.
  kw::menu::updateEnabled();
  QTest::keyClick(&front.window, Qt::Key_N, Qt::ControlModifier);
  // The board number is still 2 from the last turn of the loop, so the shortcut adds another 3.
  EXPECT_EQ(dispatcher.newTargets, (QList<int>{1, 2, 3, 3}));
}

TEST_F(ShellTest, ItemsWithoutAHandlerOrWithoutTheirWindowStayDisabled) {
  buildMenus();
  readPreferences();
  // This front window has no handlers of its own, and no dispatcher exists yet, so an item can be
  // enabled only if it needs neither of them nor a tool window.
  FrontWindow front;
  for (const char* name : {"FileEEPROM", "FileImport", "FileSendAll", "FilekDownload", "FileNew", "FileOpen",
                           "FileViewer", "HelpPreferences", "OptionPCGEditorItem", "OptionMachineCodeItem",
                           "WindowTerminal", "WindowTermMonitor", "HelpBASICCommand", "ESPToolItem"})
    EXPECT_FALSE(enabled(name)) << name;
  for (const char* name : {"AboutAppItem", "FilePageSetup", "HelpOrvaneFAN", "HelpKiltwickOfficial",
                           "OptOrvaneWebItem", "WindowTool", "FileQuit"})
    EXPECT_TRUE(enabled(name)) << name;

  // A window that arrives enables its items, and they show it.
  QWidget pcg;
  pcg.setObjectName(QStringLiteral("PCGWin"));
  // The lambda refers to the local widget, so the port may be called only while that widget lives.
  kw::gWindowPorts.PCGWin = [&pcg] { return &pcg; };
  // Its presence alone enables New, which was disabled in the list above.
  shelltest::FakeDispatcher dispatcher;
  EXPECT_TRUE(enabled("OptionPCGEditorItem"));
  EXPECT_TRUE(enabled("FileNew"));
  EXPECT_FALSE(enabled("FileEEPROM")) << "the slot list is still missing";
  kw::menu::item(QStringLiteral("OptionPCGEditorItem"))->trigger();
  EXPECT_TRUE(pcg.isVisible());
  kw::menu::item(QStringLiteral("OptionPCGEditorItem"))->trigger();  // the same window again
  EXPECT_TRUE(pcg.isVisible());
}

TEST_F(ShellTest, HelpLinkItemsShowTheLinkNamesButOpenTheirFixedAddresses) {
  buildMenus();
  readPreferences();
  PreferClass& pref = *AppModule::gPref;
  EXPECT_EQ(HelpOrvaneFAN()->text(), pref.mLinkSite[0]);
  EXPECT_EQ(HelpOVOfficial()->text(), pref.mLinkSite[1]);
  EXPECT_EQ(HelpOVResipi()->text(), pref.mLinkSite[2]);

  // Renamed and re-addressed links leave the items' own addresses alone.
  pref.mLinkSite[0] = QStringLiteral("My group");
  pref.mLinkURL[0] = QStringLiteral("https://mine.example.org/");
  // The changed links are written before they are read back; reading alone would bring back the
  // stored values. The item text is compared only after ReadData(), the step by which the new name
  // must have reached the menu.
  ASSERT_TRUE(pref.WriteData());
  ASSERT_TRUE(pref.ReadData());
  EXPECT_EQ(HelpOrvaneFAN()->text(), QStringLiteral("My group"));
  FrontWindow front;
  const struct {
    const char* item;
    QString address;
  } rows[] = {
      {"HelpOrvaneFAN", AppLinks::kOrvaneFan},
      {"HelpOVOfficial", AppLinks::kOrvaneOfficial},
      {"HelpOVResipi", AppLinks::kOrvaneRecipe},
      {"HelpKiltwickOfficial", AppLinks::kKiltwickOfficial},
      {"OptionKestrixItem", AppLinks::kKestrix},
      {"OptOrvaneWebItem", AppLinks::kWebEmulator},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.item);
    // The list of opened addresses is emptied for each row, so the comparison below proves that
    // the item opened exactly one address and not merely the right one among several.
    services->fake.clear();
    // Going through dispatch() also reaches the Kestrix item, which is hidden and could not be
    // chosen from the menu.
    EXPECT_TRUE(kw::menu::dispatch(QString::fromLatin1(row.item)));
    EXPECT_EQ(services->fake.openedUrls(), QList<QUrl>{QUrl(row.address)});
  }
}

TEST_F(ShellTest, PageSetupStartsFromTheStoredSetupAndKeepsOnlyAConfirmedOne) {
  buildMenus();
  readPreferences();
  // Landscape and unequal margins are chosen so that a lost orientation or swapped margin sides
  // would show up in the round trip below.
  QPageLayout a4(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(10, 12, 10, 12), QPageLayout::Millimeter);
  const QString confirmed = kw::pageLayoutToString(a4);
  // Answers for the two dialogs in turn: the first is confirmed with a layout, and the second,
  // without a value, is cancelled.
  services->fake.pageSetupAnswers = {confirmed, std::nullopt};
  EXPECT_TRUE(kw::menu::dispatch(QStringLiteral("FilePageSetup")));
  EXPECT_EQ(AppModule::gPref->mPageSetup, confirmed);
  // Cancelling still counts as a handled command, so dispatch() returns true while the stored
  // setup stays as it was.
  EXPECT_TRUE(kw::menu::dispatch(QStringLiteral("FilePageSetup")));  // cancelled
  EXPECT_EQ(AppModule::gPref->mPageSetup, confirmed);
  // The first dialog starts from an empty string, as nothing was stored yet, and the second from
  // the layout that the first one confirmed.
  EXPECT_EQ(services->fake.pageSetupStarts, (QStringList{QString(), confirmed}));

  const auto back = kw::pageLayoutFromString(confirmed);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->pageSize().id(), QPageSize::A4);
  EXPECT_EQ(back->orientation(), QPageLayout::Landscape);
  EXPECT_EQ(back->margins(QPageLayout::Millimeter), QMarginsF(10, 12, 10, 12));
  // Each string breaks one thing: no text at all, no margins, an unknown page size, an unknown
  // orientation, and a margin that is not a number. Parsing must give no value rather than a
  // layout filled with defaults.
  for (const char* bad : {"", "A4;portrait", "Nonsense;portrait;1,1,1,1", "A4;sideways;1,1,1,1", "A4;portrait;1,x,1,1"})
    EXPECT_FALSE(kw::pageLayoutFromString(QString::fromLatin1(bad)).has_value()) << bad;
}

TEST_F(ShellTest, MonitorItemRefreshesOnlyAMonitorThatWasClosed) {
  buildMenus();
  shelltest::FakeTerminal terminal;
  QWidget monitor;
  int refreshes = 0;
  // Both ports capture locals by reference, the widget and the counter, so they must not be called
  // after this test returns.
  kw::gWindowPorts.MonWin = [&monitor] { return &monitor; };
  kw::gWindowPorts.monitorRefresh = [&refreshes] { ++refreshes; };
  EXPECT_TRUE(kw::menu::dispatch(QStringLiteral("WindowTermMonitor")));
  EXPECT_TRUE(monitor.isVisible());
  // The monitor was not open before the command, so showing it brings one refresh.
  EXPECT_EQ(refreshes, 1);
  terminal.monitor = true;  // the monitor now mirrors the terminal
  EXPECT_TRUE(kw::menu::dispatch(QStringLiteral("WindowTermMonitor")));
  // By now the window is visible and the terminal reports a running monitor, so the second command
  // must leave its content alone and the count stays at 1.
  EXPECT_EQ(refreshes, 1);
}

// ---- Window menu

QWidget* editor(std::vector<std::unique_ptr<QWidget>>& owned, const QString& title) {
  // The vector owns the widget and the caller gets a plain pointer. That pointer stays valid when
  // the vector grows, since only the unique_ptr moves and not the widget. Clearing the vector
  // destroys all the editors at once.
  owned.push_back(std::make_unique<QWidget>());
  owned.back()->setWindowTitle(title);
  return owned.back().get();
}

// Editor entries are told from the fixed items by the tag in their data, not by position or title,
// and come back in menu order.
QList<QAction*> entries() {
  QList<QAction*> result;
  for (QAction* a : WindowMenu()->actions())
    if (a->data().toString() == QStringLiteral("OVFileMenu")) result << a;
  return result;
}

// Titles in menu order, with duplicates kept, so a test can check order and count in one
// comparison.
QStringList entryTitles() {
  QStringList titles;
  for (QAction* a : entries()) titles << a->text();
  return titles;
}

TEST_F(ShellTest, WindowMenuListsEditorsAfterItsFixedItems) {
  MainMenuBar::instance();
  std::vector<std::unique_ptr<QWidget>> owned;
  QWidget* first = editor(owned, QStringLiteral("Untitled01 (1)"));
  QWidget* second = editor(owned, QStringLiteral("Untitled02 (2)"));
  QWidget* third = editor(owned, QStringLiteral("Untitled02 (2)"));  // same title as the second
  // Registering does not show the editors; they stay hidden until an entry is chosen, which the
  // visibility checks further down depend on.
  for (QWidget* w : {first, second, third}) WinModule::OpenOVEditorWin(w);
  const QList<QAction*> items = WindowMenu()->actions();
  // Five fixed items and three editors. The last fixed item is the separator at index 4, so the
  // entries begin at index 5.
  ASSERT_EQ(items.size(), 8);
  EXPECT_EQ(items.at(4)->objectName(), QStringLiteral("UntitledSeparator3"));
  EXPECT_EQ(entries(), items.mid(5));
  EXPECT_EQ(entryTitles(), (QStringList{"Untitled01 (1)", "Untitled02 (2)", "Untitled02 (2)"}));

  // Saved under a new name: the second moves last with its new title.
  second->setWindowTitle(QStringLiteral("GAME (2)"));
  // A new window title reaches the menu through this call, which also moves the entry: from first,
  // second, third to first, third, second.
  EXPECT_TRUE(WinModule::ChangeOVEditorTitle(second));
  EXPECT_EQ(entryTitles(), (QStringList{"Untitled01 (1)", "Untitled02 (2)", "GAME (2)"}));
  // A window that was never registered. Changing its title reports false and closing it does
  // nothing, so the three entries remain.
  QWidget stranger;
  EXPECT_FALSE(WinModule::ChangeOVEditorTitle(&stranger));
  WinModule::CloseOVEditorWin(&stranger);
  EXPECT_EQ(entries().size(), 3);

  // Each entry brings its own window forward, also with equal titles.
  entries().at(1)->trigger();
  // Index 1 is now the third editor. The second, which had the same title when both were added,
  // must stay hidden; an entry that looked up its window by the old title could show the wrong
  // one.
  EXPECT_TRUE(third->isVisible());
  EXPECT_FALSE(second->isVisible());

  WinModule::CloseOVEditorWin(first);
  EXPECT_EQ(entryTitles(), (QStringList{"Untitled02 (2)", "GAME (2)"}));
  // The entry goes by window, so closing the third editor leaves the renamed second one in place.
  WinModule::CloseOVEditorWin(third);
  EXPECT_EQ(entryTitles(), (QStringList{"GAME (2)"}));
  // The second editor is still listed here and was never closed through WinModule. Destroying it
  // must remove the entry, or the menu would keep an action for a deleted window.
  owned.clear();  // a destroyed editor takes its entry along
  EXPECT_TRUE(entries().isEmpty());
  // Back to the five fixed items, so removing the entries took none of those along.
  EXPECT_EQ(WindowMenu()->actions().size(), 5);
}

}  // namespace
