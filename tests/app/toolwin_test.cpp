// The tool window: its layout, the place it opens at, the terminal beside it, the launchers,
// the fetch from the board, keys, paste and drops, the link buttons, and the ways it ends the run.
#include "ShellFixture.h"

#include "app/App.h"
#include "app/Launchers.h"
#include "app/LinkTable.h"
#include "app/toolwin.h"
#include "controls/AutoQuoteOffTA.h"
#include "controls/TxBBB.h"
#include "handasm/B2PWin.h"
#include "platform/AppGlobals.h"
#include "platform/MenuPort.h"
#include "platform/Quitting.h"
#include "platform/ToolWinPort.h"
#include "platform/WindowPorts.h"
#include "prefs/Localize.h"
#include "prefs/PreferClass.h"
#include "support/LayoutCheck.h"
#include "support/ScreenshotRun.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QToolButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <utility>

namespace {

using shelltest::ShellTest;

class ToolWinTest : public ShellTest {
protected:
  void SetUp() override {
    ShellTest::SetUp();
    buildMenus();
    readPreferences();
  }
  // The tool window, opened and active.
  toolwin* open() {
    toolwin* w = toolwin::instance();
    QApplication::setActiveWindow(w);
    w->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(w));
    return w;
  }
  // Runs the event loop until the run ends (or 5 s pass: status 99) after action.
  static int runUntilQuit(const std::function<void()>& action) {
    QTimer::singleShot(0, qApp, action);
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, qApp, [] { QCoreApplication::exit(99); });
    guard.start(5000);
    return QCoreApplication::exec();
  }
};

TEST_F(ToolWinTest, LayoutBuildsEveryControlInItsPlace) {
  toolwin* w = toolwin::instance();
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Tool"));
  EXPECT_EQ(w->content->size(), QSize(140, 654));
  const struct {
    const char* name;
    QRect place;
    const char* caption;  // nullptr: not checked
  } rows[] = {
      {"Label1", {5, 69, 130, 20}, "Files / Edit:"},
      {"Label2", {5, 383, 130, 20}, "References:"},
      {"Label3", {5, 458, 130, 20}, "Web:"},
      {"AcquirePU", {82, 265, 52, 20}, nullptr},
      {"TermBtn", {5, 2, 130, 38}, "Terminal"},
      {"BevelButton2", {5, 94, 129, 22}, "New Orv"},
      {"BevelButton3", {5, 191, 129, 22}, "Open"},
      {"ImportBB", {5, 263, 75, 24}, "Import  "},
      {"BevelButton4", {5, 407, 129, 22}, "Command List"},
      {"BevelButton5", {-148, 407, 129, 22}, "PIN Assign"},
      {"BevelButton6", {5, 589, 129, 30}, "Preferences"},
      {"BevelButton7", {5, 628, 129, 22}, "Quit"},
      {"ImportTypePM", {5, -60, 129, 20}, nullptr},
      {"BevelButton8", {5, 432, 129, 22}, "Reference"},
      {"LinkBB", {5, 555, 129, 22}, "Other Links"},
      {"BevelButton9", {5, 215, 129, 22}, "List Viewer"},
      {"Separator1", {0, 582, 140, 4}, nullptr},
      {"Separator2", {0, 622, 140, 4}, nullptr},
      {"EEPROMBB", {5, 239, 129, 22}, "ROM List"},
      {"Label4", {5, 312, 130, 20}, "Utilities:"},
      {"BevelButton10", {5, 337, 129, 22}, "Firm Writer"},
      {"BevelButton11", {5, 361, 129, 22}, "USR Maker"},
      {"BevelButton12", {5, 143, 129, 22}, "New Fen"},
      {"DownloadBB", {5, 289, 129, 22}, "Download"},
      {"BevelButton13", {5, 167, 129, 22}, "New Tov"},
      {"UdpBtn", {5, 42, 130, 22}, "UDP"},
      {"UdpBtn1", {152, 42, 15, 22}, ""},
      {"RAZarBB", {5, 118, 129, 22}, "New RAZar"},
  };
  int found = 0;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    QWidget* c = w->content->findChild<QWidget*>(QString::fromLatin1(row.name), Qt::FindDirectChildrenOnly);
    ASSERT_NE(c, nullptr);
    ++found;
    EXPECT_EQ(c->geometry(), row.place);
    if (!row.caption) continue;
    const QVariant text = c->property("text");
    EXPECT_EQ(text.toString(), QString::fromUtf8(row.caption));
  }
  const QList<toolwin::LinkFanBB*> links =
      w->content->findChildren<toolwin::LinkFanBB*>(QStringLiteral("LinkFanBB"), Qt::FindDirectChildrenOnly);
  ASSERT_EQ(links.size(), 3);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(w->linkFanBB(i)->mIndex, i);
    EXPECT_EQ(w->linkFanBB(i)->geometry(), QRect(5, i == 0 ? 481 : i == 1 ? 506 : 530, 129, 22));
    // Captioned with the link names at once, whatever the layout's captions were.
    EXPECT_EQ(w->linkFanBB(i)->text(), AppModule::gPref->mLinkSite[i]);
  }
  EXPECT_EQ(found + links.size(), 31);
  EXPECT_EQ(w->content->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).size(), 31);

  // Program numbers 0-14 and 100-227, "0" chosen; the listing goes to an editor (row 3).
  QStringList numbers;
  for (int n = 0; n <= 14; ++n) numbers << QString::number(n);
  for (int n = 100; n <= 227; ++n) numbers << QString::number(n);
  QStringList rowsOfPopup;
  for (int i = 0; i < w->AcquirePU->count(); ++i) rowsOfPopup << w->AcquirePU->itemText(i);
  EXPECT_EQ(rowsOfPopup, numbers);
  EXPECT_EQ(rowsOfPopup.size(), 143);
  EXPECT_EQ(w->AcquirePU->currentText(), QStringLiteral("0"));
  EXPECT_EQ(w->ImportTypePM->count(), 4);
  EXPECT_EQ(w->ImportTypePM->currentIndex(), 3);
  EXPECT_EQ(w->ImportTypePM->currentText(), QStringLiteral("エディタ読込み"));
}

// Every caption shows whole at the default font and every menu is a click away.
TEST_F(ToolWinTest, EveryCaptionAndMenuShowsWhole) {
  toolwin* w = toolwin::instance();
  kwtest::lookAt(w, QStringLiteral("tool-window-offscreen.png"));
  QList<QAction*> shown, every;
  for (const QMenuBar* bar : w->findChildren<QMenuBar*>()) shown += bar->actions();
  for (const QMenu* menu : kw::menu::topMenus()) every << menu->menuAction();
  EXPECT_EQ(shown, every) << "every menu, once, in order";
  for (QAbstractButton* b : w->content->findChildren<QAbstractButton*>())
    EXPECT_GT(b->font().pointSizeF(), 6.0) << b->objectName().toStdString() << " is still readable";
  EXPECT_EQ(w->BevelButton4->text(), QStringLiteral("Command List")) << "the caption itself is kept";
}

TEST_F(ToolWinTest, OpensAtTheStoredPlaceKeptOnAScreenWithTheTerminalBeside) {
  shelltest::FakeTerminal terminal;
  const QRect wide(0, 0, 1920, 1080);
  // Where the terminal goes: right of the tool window, else left of it, else as near as fits.
  enum class Side { Right, Left, Near };
  const struct {
    const char* name;
    QRect screen;
    QPoint stored;
    bool moved;
    QPoint expected;
    Side terminal;
    QSize terminalSize = QSize(400, 300);
  } rows[] = {
      {"stored place", wide, {0, 300}, true, {0, 300}, Side::Right},
      {"never moved", wide, {0, 0}, false, {}, Side::Right},
      {"off every screen", wide, {5000, 5000}, true, {}, Side::Left},
      {"near the right edge", wide, {1700, 300}, true, {1700, 300}, Side::Left},
      {"never moved on a small screen (1000 x 700 at 125 %)", QRect(0, 0, 800, 560), {0, 0}, false, {}, Side::Near,
       QSize(700, 500)},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    delete toolwin::existing();
    terminal.window.reset();
    terminal.TermWin()->resize(row.terminalSize);
    services->fake.screenList = {row.screen};
    AppModule::gPref->toolwinX = row.stored.x();
    AppModule::gPref->toolwinY = row.stored.y();
    AppModule::gTargetOS = 2;
    toolwin* w = toolwin::instance();
    // Both on the screen: placed by the frames they really have.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    ASSERT_NE(terminal.window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(terminal.window.get()));
    EXPECT_EQ(AppModule::gTargetOS, 0);
    EXPECT_EQ(w->testAttribute(Qt::WA_Moved), row.moved);
    const QRect frame = w->frameGeometry();
    EXPECT_TRUE(row.screen.contains(frame)) << frame.x() << "," << frame.y();
    if (!row.expected.isNull()) {
      EXPECT_EQ(w->pos(), row.expected);
    }
    if (row.stored.x() >= 1920) {
      EXPECT_EQ(frame.right(), 1919);
      EXPECT_EQ(frame.bottom(), 1079);
    }
    ASSERT_NE(terminal.window, nullptr);
    QWidget* term = terminal.window.get();
    EXPECT_TRUE(term->isVisible());
    const QRect termFrame = term->frameGeometry();
    EXPECT_TRUE(row.screen.contains(termFrame))
        << "the terminal's frame " << termFrame.x() << "," << termFrame.y() << " " << termFrame.width() << "x"
        << termFrame.height();
    switch (row.terminal) {
      case Side::Right: EXPECT_EQ(term->geometry().left(), w->geometry().right() + 1 + 8); break;
      case Side::Left:  // as far left of it, frames apart by the 8 pixels less the frames' own
        EXPECT_LT(termFrame.right(), frame.left());
        EXPECT_GE(termFrame.right() + 1 + 8, frame.left());
        break;
      case Side::Near: EXPECT_EQ(termFrame.right(), row.screen.right()) << "as near beside as fits"; break;
    }
    EXPECT_EQ(term->geometry().top(), w->geometry().top()) << "the tops level";
  }

  // A move the user makes is kept in the preferences object.
  toolwin* w = toolwin::existing();
  w->move(40, 60);
  EXPECT_EQ(AppModule::gPref->toolwinX, 40);
  EXPECT_EQ(AppModule::gPref->toolwinY, 60);
}

// On a screen lower than the buttons (1000 x 700 at 125 %: 800 x 560 free) the tool window opens
// no larger than the screen, scrolls its buttons, and is widened by the scroll bar, not narrowed.
TEST_F(ToolWinTest, OnASmallScreenTheButtonsScroll) {
  services->fake.screenList = {QRect(0, 0, 800, 560)};
  toolwin* w = toolwin::instance();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
  kwtest::spin(30);
  kwtest::expectScrollingDownOnly(w, QStringLiteral("the tool window on a small screen"));
  EXPECT_EQ(static_cast<QScrollArea*>(w->centralWidget())->viewport()->width(), 140);
  EXPECT_EQ(w->content->size(), QSize(140, 654));
}

TEST_F(ToolWinTest, LaunchersOfMissingWindowsAreDisabledAndTheOthersOpenTheirWindow) {
  toolwin* w = toolwin::instance();
  const QList<QWidget*> unavailable{w->TermBtn,      w->BevelButton2,  w->BevelButton3, w->ImportBB,
                                    w->BevelButton4, w->BevelButton9,  w->EEPROMBB,     w->DownloadBB,
                                    w->BevelButton10, w->BevelButton11, w->BevelButton6, w->BevelButton5,
                                    w->BevelButton8, w->UdpBtn,        w->UdpBtn1,      w->RAZarBB};
  for (QWidget* b : unavailable)
    EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
  for (QWidget* b : QList<QWidget*>{w->BevelButton7, w->LinkBB, w->linkFanBB(0)})
    EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();

  shelltest::FakeDispatcher dispatcher;
  int viewer = 0;
  QWidget firmware;
  kw::gViewerPorts.DoData = [&viewer] { ++viewer; };
  kw::gWindowPorts.IspWin = [&firmware] { return &firmware; };
  w->refreshLaunchers();
  for (QPushButton* b : {w->BevelButton2, w->BevelButton12, w->BevelButton13, w->BevelButton3, w->BevelButton9,
                         w->BevelButton10}) {
    ASSERT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    b->click();
  }
  EXPECT_EQ(dispatcher.newTargets, (QList<int>{1, 2, 3}));
  EXPECT_EQ(dispatcher.opened, QStringList{QString()});
  EXPECT_EQ(viewer, 1);
  EXPECT_TRUE(firmware.isVisible());
}

// Every launcher's menu item and tool-window button follow the same row of the one table:
// disabled together while what they open is missing, enabled together once it is installed,
// and both reach the same window.
TEST_F(ToolWinTest, MenuItemsAndButtonsOfEveryLauncherAgreeFromOneTable) {
  toolwin* w = open();
  auto state = [w](const launchers::Launcher& l) {
    kw::menu::updateEnabled(w);
    w->refreshLaunchers();
    QStringList seen;
    if (l.item) seen << QStringLiteral("item ") + (kw::menu::item(QString::fromLatin1(l.item))->isEnabled() ? "on" : "off");
    if (l.button) {
      auto* b = w->content->findChild<QWidget*>(QString::fromLatin1(l.button));
      seen << QStringLiteral("button ") + (b && b->isEnabled() ? "on" : "off");
    }
    return seen;
  };
  auto all = [](const launchers::Launcher& l, const char* on) {
    QStringList seen;
    if (l.item) seen << QStringLiteral("item ") + QLatin1String(on);
    if (l.button) seen << QStringLiteral("button ") + QLatin1String(on);
    return seen;
  };
  for (const launchers::Launcher& l : launchers::all()) {
    SCOPED_TRACE(l.item ? l.item : l.button);
    ASSERT_TRUE(l.item || l.button);
    if (l.item) {
      ASSERT_NE(kw::menu::item(QString::fromLatin1(l.item)), nullptr) << "the bar has the item";
    }
    if (l.button) {
      ASSERT_NE(w->content->findChild<QAbstractButton*>(QString::fromLatin1(l.button)), nullptr);
    }
    EXPECT_EQ(state(l), all(l, "off"));
  }
  EXPECT_NE(launchers::forButton(QStringLiteral("TermBtn")), nullptr);
  EXPECT_EQ(launchers::forButton(QStringLiteral("TermBtn")), launchers::forItem(QStringLiteral("WindowTerminal")))
      << "one row for the menu item and the button";

  // Every port and slot installed: every launcher on, and each opens its window or viewer.
  shelltest::FakeTerminal terminal;
  shelltest::FakeDispatcher dispatcher;
  std::vector<std::unique_ptr<QWidget>> windows;
  QStringList opened;
  for (kw::WindowAccessor kw::WindowPorts::*slot :
       {&kw::WindowPorts::PrefWin, &kw::WindowPorts::MonWin, &kw::WindowPorts::PanEditWin, &kw::WindowPorts::PCGWin,
        &kw::WindowPorts::FontCharWin, &kw::WindowPorts::AqmWin, &kw::WindowPorts::IspWin, &kw::WindowPorts::EspWin,
        &kw::WindowPorts::AutoSendWin, &kw::WindowPorts::DwnWin}) {
    windows.push_back(std::make_unique<QWidget>());
    QWidget* window = windows.back().get();
    kw::gWindowPorts.*slot = [window, &opened] {
      // A modal window is closed again at once, as its user would.
      QTimer::singleShot(0, window, [window] { if (window->isModal()) window->hide(); });
      opened << QStringLiteral("window");
      return window;
    };
  }
  for (std::function<void()> kw::ViewerPorts::*slot :
       {&kw::ViewerPorts::DoData, &kw::ViewerPorts::DoROM, &kw::ViewerPorts::DoBasicCmd, &kw::ViewerPorts::DoHTML,
        &kw::ViewerPorts::DoPinAssign})
    kw::gViewerPorts.*slot = [&opened] { opened << QStringLiteral("viewer"); };
  std::vector<std::unique_ptr<QWidget>> converters;
  kw::gB2PWinPort.New = [&converters, &opened] {
    opened << QStringLiteral("converter");
    converters.push_back(std::make_unique<QWidget>());
    return converters.back().get();
  };
  for (const launchers::Launcher& l : launchers::all()) {
    SCOPED_TRACE(l.item ? l.item : l.button);
    EXPECT_EQ(state(l), all(l, "on"));
    opened.clear();
    dispatcher.newTargets.clear();
    dispatcher.opened.clear();
    terminal.windowRequests = 0;
    terminal.acquired.clear();
    if (l.item) kw::menu::item(QString::fromLatin1(l.item))->trigger();
    if (l.button) w->content->findChild<QAbstractButton*>(QString::fromLatin1(l.button))->click();
    const int reached = int(opened.size() + dispatcher.newTargets.size() + dispatcher.opened.size()) +
                        (terminal.windowRequests > 0 ? 1 : 0);
    EXPECT_GE(reached, 1) << "something opened";
  }
}

// The File menu's ROM List and Download... open what the tool window's buttons open, and are
// enabled exactly when those buttons are.
TEST_F(ToolWinTest, TheFileMenusRomListAndDownloadFollowTheirButtons) {
  toolwin* w = open();
  auto item = [](const char* name) { return kw::menu::item(QString::fromLatin1(name)); };
  auto refresh = [w] {
    kw::menu::updateEnabled(w);
    w->refreshLaunchers();
  };
  refresh();
  EXPECT_FALSE(w->EEPROMBB->isEnabled());
  EXPECT_FALSE(item("FileEEPROM")->isEnabled());
  EXPECT_FALSE(w->DownloadBB->isEnabled());
  EXPECT_FALSE(item("FilekDownload")->isEnabled());

  int lists = 0, downloads = 0;
  kw::gViewerPorts.DoROM = [&lists] { ++lists; };
  QWidget download;
  kw::gWindowPorts.DwnWin = [&download, &downloads] {
    ++downloads;
    QTimer::singleShot(0, &download, [&download] { download.hide(); });  // closed by its user
    return &download;
  };
  refresh();
  EXPECT_TRUE(w->EEPROMBB->isEnabled());
  EXPECT_TRUE(item("FileEEPROM")->isEnabled());
  EXPECT_TRUE(w->DownloadBB->isEnabled());
  EXPECT_TRUE(item("FilekDownload")->isEnabled());
  item("FileEEPROM")->trigger();
  w->EEPROMBB->click();
  EXPECT_EQ(lists, 2);
  item("FilekDownload")->trigger();
  w->DownloadBB->click();
  EXPECT_EQ(downloads, 2);
  EXPECT_EQ(launchers::forItem(QStringLiteral("FileEEPROM")), launchers::forButton(QStringLiteral("EEPROMBB")));
  EXPECT_EQ(launchers::forItem(QStringLiteral("FilekDownload")), launchers::forButton(QStringLiteral("DownloadBB")));
}

TEST_F(ToolWinTest, LowerFoldersReachTheToolWindowThroughItsPort) {
  EXPECT_EQ(kw::toolWinPort(), nullptr);
  toolwin* w = open();
  kw::ToolWinPort* port = kw::toolWinPort();
  ASSERT_EQ(port, static_cast<kw::ToolWinPort*>(w));

  const QImage plain = w->TermBtn->icon().pixmap(32).toImage();
  port->setTermConnected(true);
  EXPECT_NE(w->TermBtn->icon().pixmap(32).toImage(), plain) << "the connected picture";
  port->setTermConnected(false);
  EXPECT_EQ(w->TermBtn->icon().pixmap(32).toImage(), plain);

  EXPECT_EQ(port->importTypeRow(), 3);
  w->ImportTypePM->setCurrentIndex(0);
  EXPECT_EQ(port->importTypeRow(), 0);
  // The terminal beside, tops level.
  QWidget terminal;
  terminal.resize(400, 300);
  port->placeTerminal(&terminal);
  EXPECT_EQ(terminal.geometry().left(), w->geometry().right() + 1 + 8);
  EXPECT_EQ(terminal.geometry().top(), w->geometry().top());

  // After the preferences window's OK: the link menu, the quick links and the Help items.
  PreferClass& pref = *AppModule::gPref;
  pref.mLinkSite[0] = QStringLiteral("Club");
  pref.mLinkSite[2] = QStringLiteral("Recipes");
  pref.mLinkSite[3] = QStringLiteral("Extra");
  pref.mLinkURL[3] = QStringLiteral("https://extra.example.org/");
  port->rebuildLinks();
  EXPECT_EQ(w->linkFanBB(0)->text(), QStringLiteral("Club"));
  EXPECT_EQ(w->linkFanBB(2)->text(), QStringLiteral("Recipes"));
  EXPECT_EQ(HelpOrvaneFAN()->text(), QStringLiteral("Club"));
  EXPECT_EQ(HelpOVResipi()->text(), QStringLiteral("Recipes"));
  ASSERT_FALSE(w->LinkBB->menu()->actions().isEmpty());
  EXPECT_EQ(w->LinkBB->menu()->actions().first()->text(), QStringLiteral("Extra"));

  delete w;
  EXPECT_EQ(kw::toolWinPort(), nullptr);
}

TEST_F(ToolWinTest, ImportAsksFirstThenAsksTheTerminalForTheChosenProgramOnlyWhenConnected) {
  shelltest::FakeTerminal terminal;
  toolwin* w = toolwin::instance();
  ASSERT_TRUE(w->ImportBB->isEnabled());
  w->ImportBB->click();
  EXPECT_EQ(services->fake.beeps(), 1);
  EXPECT_EQ(services->fake.messages(), QStringList{QStringLiteral("Not connected...")});
  EXPECT_TRUE(terminal.acquired.isEmpty());

  // Connected: the board's program is replaced by the one imported, so it asks first, in the
  // editor's words; Cancel sends nothing.
  terminal.connected = true;
  w->AcquirePU->setCurrentText(QStringLiteral("100"));
  services->fake.clear();
  services->fake.askAnswers = {kw::MsgResult::Cancel};
  w->ImportBB->click();
  ASSERT_EQ(services->fake.count(kwtest::FakePlatformServices::Call::Ask), 1);
  const kw::MessageSpec asked = services->fake.calls.first().messageSpec;
  EXPECT_EQ(asked.text, QStringLiteral("Do you want to import the list number 100 from Orvane ?"));
  EXPECT_EQ(asked.icon, kw::MsgIcon::Stop);
  EXPECT_EQ(asked.actionCaption, QStringLiteral("OK"));
  EXPECT_EQ(asked.cancelCaption, QStringLiteral("Cancel"));
  EXPECT_TRUE(terminal.acquired.isEmpty());

  services->fake.askAnswers = {kw::MsgResult::Action};
  w->ImportBB->click();
  EXPECT_EQ(terminal.acquired, QStringList{QStringLiteral("100")});
  EXPECT_EQ(services->fake.beeps(), 0);
  EXPECT_EQ(w->AcquirePU->currentText(), QStringLiteral("100"));
}

TEST_F(ToolWinTest, KeysAndPastedTextGoToTheBoard) {
  shelltest::FakeTerminal terminal;
  toolwin* w = open();
  QTest::keyClicks(w, QStringLiteral("ab"));
  EXPECT_EQ(terminal.keys, (QStringList{"a", "b"}));
  // Alt with a digit or A reaches the terminal's key handling with the key's place, as there.
  terminal.keys.clear();
  QTest::keyClick(w, Qt::Key_1, Qt::AltModifier);
  QTest::keyClick(w, Qt::Key_A, Qt::AltModifier);
  EXPECT_EQ(terminal.keys, (QStringList{"Alt+1", "Alt+A"}));
  terminal.keyResult = false;  // the terminal's own answer is the window's
  EXPECT_FALSE(w->Event_KeyDown(QStringLiteral("c")));

  QApplication::clipboard()->setText(QStringLiteral("10 PRINT 1"));
  kw::menu::updateEnabled();
  ASSERT_TRUE(EditPaste()->isEnabled());
  EditPaste()->trigger();
  EXPECT_EQ(terminal.sent, QStringList{QStringLiteral("10 PRINT 1")});
  QApplication::clipboard()->clear();
  EXPECT_TRUE(kw::menu::dispatch(QStringLiteral("EditPaste"))) << "handled also with nothing to paste";
  EXPECT_EQ(terminal.sent.size(), 1);
}

TEST_F(ToolWinTest, KeysWithoutTextReachTheBoardAsTheirCodes) {
  shelltest::FakeTerminal terminal;
  toolwin* w = open();
  QTest::keyClick(w, Qt::Key_Left);
  QTest::keyClick(w, Qt::Key_Up);
  QTest::keyClick(w, Qt::Key_Delete);
  QTest::keyClick(w, Qt::Key_Enter, Qt::KeypadModifier);
  QTest::keyClick(w, Qt::Key_Shift, Qt::ShiftModifier);  // a modifier alone sends nothing
  QTest::keyClick(w, Qt::Key_Return);
  EXPECT_EQ(terminal.keys, (QStringList{QChar(28), QChar(30), QChar(127), QChar(3), QChar(13)}));
}

TEST_F(ToolWinTest, DroppedFilesReachTheDispatcher) {
  shelltest::FakeDispatcher dispatcher;
  toolwin* w = open();
  QTemporaryDir dir;
  QDir().mkpath(dir.filePath(QStringLiteral("folder")));
  for (const char* name : {"one.bas", "two.bas"})
    ASSERT_TRUE(shelltest::writeFile(dir.filePath(QString::fromLatin1(name)), "10 PRINT 1\n"));
  const QStringList paths{dir.filePath(QStringLiteral("folder")), dir.filePath(QStringLiteral("one.bas")),
                          dir.filePath(QStringLiteral("two.bas"))};
  QMimeData data;
  QList<QUrl> urls;
  for (const QString& p : paths) urls << QUrl::fromLocalFile(p);
  data.setUrls(urls);
  ASSERT_TRUE(w->acceptDrops());
  QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w, &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w, &drop);
  ASSERT_EQ(dispatcher.drops.size(), 1);
  EXPECT_EQ(dispatcher.drops.first(), paths);
}

TEST_F(ToolWinTest, LinkButtonsAndTheLinkMenuOpenTheirAddresses) {
  PreferClass& pref = *AppModule::gPref;
  for (int i = 0; i < 20; ++i) {
    pref.mLinkSite[i] = QStringLiteral("Site %1").arg(i);
    pref.mLinkURL[i] = QStringLiteral("https://site%1.example.org/").arg(i);
  }
  pref.mLinkSite[4] = QStringLiteral("site 1");  // named like link 1, letter case aside
  pref.mLinkSite[7] = pref.mLinkSite[5];         // the same name twice
  pref.mLinkURL[9].clear();                      // no address: no row
  pref.mLinkSite[10].clear();                    // no name: no row
  pref.mLinkSite[2].clear();                     // an empty quick-link name
  toolwin* w = toolwin::instance();

  QStringList rows;
  for (QAction* a : w->LinkBB->menu()->actions()) rows << a->text();
  QStringList expected;
  for (int i = 3; i < 20; ++i)
    if (i != 9 && i != 10) expected << pref.mLinkSite[i];
  EXPECT_EQ(rows, expected);
  EXPECT_EQ(LinkTable::menuRows(pref.mLinkSite, pref.mLinkURL), expected);

  const struct {
    const char* row;
    const char* opens;  // nullptr: nothing
  } choices[] = {
      {"Site 3", "https://site3.example.org/"},
      {"site 1", nullptr},
      {"Site 5", "https://site5.example.org/"},
      {"SITE 19", "https://site19.example.org/"},
      {"Nowhere", nullptr},
  };
  for (const auto& choice : choices) {
    SCOPED_TRACE(choice.row);
    services->fake.clear();
    w->LinkBB_Action(QString::fromLatin1(choice.row));
    if (choice.opens)
      EXPECT_EQ(services->fake.openedUrls(), QList<QUrl>{QUrl(QString::fromLatin1(choice.opens))});
    else
      EXPECT_TRUE(services->fake.openedUrls().isEmpty());
  }
  // The menu's row 7 ("Site 5" again) opens link 5.
  services->fake.clear();
  w->LinkBB->menu()->actions().at(4)->trigger();
  EXPECT_EQ(services->fake.openedUrls(), QList<QUrl>{QUrl(QStringLiteral("https://site5.example.org/"))});

  services->fake.clear();
  EXPECT_EQ(w->linkFanBB(2)->text(), QString());
  w->linkFanBB(2)->click();
  w->linkFanBB(0)->click();
  EXPECT_EQ(services->fake.openedUrls(),
            (QList<QUrl>{QUrl(QStringLiteral("https://site2.example.org/")), QUrl(QStringLiteral("https://site0.example.org/"))}));

  pref.mLinkSite[3].clear();
  w->MakeLinkMenu();
  EXPECT_EQ(w->LinkBB->menu()->actions().size(), expected.size() - 1) << "rebuilt from scratch";
}

// Addresses typed in the preferences: a scheme-less web address opens as one, only web and mail
// addresses open at all, and anything else is named in one message.
TEST_F(ToolWinTest, LinkAddressesOpenOnlyAsWebOrMailAddresses) {
  const struct {
    const char* address;
    const char* opens;  // nullptr: a message instead
  } rows[] = {
      {"www.example.org", "http://www.example.org"},
      {"https://a.example.org/x?y=1", "https://a.example.org/x?y=1"},
      {"  http://b.example.org/  ", "http://b.example.org/"},
      {"mailto:club@example.org", "mailto:club@example.org"},
      {"file:///etc/passwd", nullptr},
      {"/home/user/page.html", nullptr},
      {"javascript:alert(1)", nullptr},
      {"ftp://files.example.org/", nullptr},
  };
  PreferClass& pref = *AppModule::gPref;
  toolwin* w = toolwin::instance();
  for (const auto& row : rows) {
    SCOPED_TRACE(row.address);
    pref.mLinkSite[0] = QStringLiteral("Quick");
    pref.mLinkURL[0] = QString::fromLatin1(row.address);
    pref.mLinkSite[5] = QStringLiteral("Menu row");
    pref.mLinkURL[5] = QString::fromLatin1(row.address);
    services->fake.clear();
    w->linkFanBB(0)->click();
    w->LinkBB_Action(QStringLiteral("Menu row"));
    if (row.opens) {
      EXPECT_EQ(services->fake.openedUrls(), (QList<QUrl>{QUrl(QString::fromLatin1(row.opens)), QUrl(QString::fromLatin1(row.opens))}));
      EXPECT_TRUE(services->fake.messages().isEmpty());
    } else {
      EXPECT_TRUE(services->fake.openedUrls().isEmpty());
      ASSERT_EQ(services->fake.messages().size(), 2);
      EXPECT_TRUE(services->fake.messages().first().contains(QString::fromLatin1(row.address).trimmed()));
    }
  }
  pref.mLinkURL[0].clear();
  services->fake.clear();
  w->linkFanBB(0)->click();
  EXPECT_TRUE(services->fake.calls.isEmpty()) << "an empty address does nothing";
}

// Link names with "&" show as typed on the quick-link buttons, the Other Links rows and the Help
// menu's items, and the rows still open their addresses.
TEST_F(ToolWinTest, LinkNamesWithAmpersandsShowWhole) {
  PreferClass& pref = *AppModule::gPref;
  pref.mLinkSite[0] = QStringLiteral("Tom & Jerry");
  pref.mLinkSite[1] = QStringLiteral("A&B");
  pref.mLinkSite[3] = QStringLiteral("R&D && more");
  pref.mLinkURL[3] = QStringLiteral("https://rd.example.org/");
  toolwin* w = toolwin::instance();
  w->rebuildLinks();
  // What Qt shows: "&&" is one "&", a single "&" marks a mnemonic and is not shown.
  auto shown = [](const QString& caption) {
    QString out;
    for (qsizetype i = 0; i < caption.size(); ++i) {
      if (caption[i] == QLatin1Char('&') && i + 1 < caption.size()) ++i;
      out += caption[i];
    }
    return out;
  };
  EXPECT_EQ(shown(w->linkFanBB(0)->text()), QStringLiteral("Tom & Jerry"));
  EXPECT_EQ(shown(w->linkFanBB(1)->text()), QStringLiteral("A&B"));
  EXPECT_EQ(shown(HelpOrvaneFAN()->text()), QStringLiteral("Tom & Jerry"));
  EXPECT_EQ(shown(HelpOVOfficial()->text()), QStringLiteral("A&B"));
  QAction* row = w->LinkBB->menu()->actions().first();
  EXPECT_EQ(shown(row->text()), QStringLiteral("R&D && more"));
  services->fake.clear();
  row->trigger();
  EXPECT_EQ(services->fake.openedUrls(), QList<QUrl>{QUrl(QStringLiteral("https://rd.example.org/"))});
}

TEST_F(ToolWinTest, CloseBoxAsksAndOnlyYesWritesThePreferencesAndEndsTheRun) {
  toolwin* w = open();
  QFile::remove(preferencesFile());
  services->fake.askAnswers = {kw::MsgResult::Alternate};  // No
  w->close();
  EXPECT_TRUE(w->isVisible());
  EXPECT_FALSE(QFile::exists(preferencesFile()));
  ASSERT_EQ(services->fake.messages(), QStringList{Localize::kWantQuit()});
  EXPECT_EQ(services->fake.calls.first().messageSpec.icon, kw::MsgIcon::Query);

  // Another window is closed first; then the preferences are written and the run ends with 0.
  QWidget other;
  other.show();
  services->fake.askAnswers = {kw::MsgResult::Action};  // Yes
  AppModule::gPref->mMainOS = 2;
  EXPECT_EQ(runUntilQuit([w] { w->close(); }), 0);
  EXPECT_FALSE(other.isVisible());
  ASSERT_TRUE(QFile::exists(preferencesFile()));
  PreferClass reread;
  ASSERT_TRUE(reread.ReadData());
  EXPECT_EQ(reread.mMainOS, 2);
  QFile::remove(preferencesFile());
  w->close();  // the run is over: nothing is asked or written again
  delete w;
  EXPECT_FALSE(QFile::exists(preferencesFile()));
  EXPECT_EQ(services->fake.count(kwtest::FakePlatformServices::Call::Ask), 2);
}

TEST_F(ToolWinTest, MenuQuitAsksNothingAndWritesThePreferencesOnce) {
  toolwin* w = open();
  QFile::remove(preferencesFile());
  EXPECT_EQ(runUntilQuit([] { kw::menu::dispatch(QStringLiteral("FileQuit")); }), 0);
  EXPECT_TRUE(services->fake.messages().isEmpty());
  EXPECT_TRUE(QFile::exists(preferencesFile()));
  QFile::remove(preferencesFile());
  delete w;
  EXPECT_FALSE(QFile::exists(preferencesFile()));

  // A window that refuses to close cancels the quit.
  shelltest::resetShell();
  buildMenus();
  readPreferences();
  open();
  struct Stubborn : QWidget {
    void closeEvent(QCloseEvent* e) override { e->ignore(); }
  } stubborn;
  stubborn.show();
  EXPECT_EQ(runUntilQuit([] {
              kw::menu::dispatch(QStringLiteral("FileQuit"));
              QTimer::singleShot(200, qApp, [] { QCoreApplication::exit(7); });
            }),
            7);
  EXPECT_TRUE(toolwin::existing()->isVisible());
  EXPECT_FALSE(App::instance()->isQuitting());
}

// A window that only hides at its close box (as the terminal does) unless the run is quitting,
// or one that refuses to close at all.
struct QuitWatcher : QWidget {
  bool refuses = false;
  int closes = 0;
  bool sawQuitting = false;
  void closeEvent(QCloseEvent* e) override {
    ++closes;
    sawQuitting = kw::quitting();
    if (refuses || !kw::quitting()) {
      e->ignore();
      if (!refuses) hide();
    }
  }
};

// Closing one window may delete another that the quit was about to close.
TEST_F(ToolWinTest, QuitSurvivesAWindowThatDeletesAnotherAsItCloses) {
  toolwin* w = open();
  struct Pair : QWidget {
    QWidget* partner = nullptr;
    void closeEvent(QCloseEvent* e) override {
      delete std::exchange(partner, nullptr);
      e->accept();
    }
  };
  auto* first = new Pair;
  auto* second = new Pair;
  first->partner = second;
  second->partner = first;
  // Each forgets its partner as that one goes, so whichever closes first deletes the other.
  QObject::connect(first, &QObject::destroyed, second, [second] { second->partner = nullptr; });
  QObject::connect(second, &QObject::destroyed, first, [first] { first->partner = nullptr; });
  QPointer<QWidget> one(first), two(second);
  first->show();
  second->show();
  EXPECT_EQ(runUntilQuit([] { kw::menu::dispatch(QStringLiteral("FileQuit")); }), 0);
  EXPECT_TRUE(one.isNull() != two.isNull()) << "one deleted the other; the one left is closed";
  QWidget* left = one ? one.data() : two.data();
  ASSERT_NE(left, nullptr);
  EXPECT_FALSE(left->isVisible());
  EXPECT_FALSE(w->isVisible());
  delete left;
}

TEST_F(ToolWinTest, BothQuitRoadsSetTheQuittingFlagSoWindowsThatOnlyHideClose) {
  const struct {
    const char* name;
    bool closeBox;  // false: the menu's Quit
    bool refuses;
    int status;  // 0: the run ended; 7: still running
  } rows[] = {
      {"menu Quit, a hiding window", false, false, 0},
      {"close box, a hiding window", true, false, 0},
      {"menu Quit, a refusing window", false, true, 7},
      {"close box, a refusing window", true, true, 7},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    shelltest::resetShell();
    buildMenus();
    readPreferences();
    toolwin* w = open();
    QuitWatcher other;
    other.refuses = row.refuses;
    other.show();
    services->fake.askAnswers = {kw::MsgResult::Action};  // Yes, for the close box
    const int status = runUntilQuit([&row, w] {
      if (row.closeBox)
        w->close();
      else
        kw::menu::dispatch(QStringLiteral("FileQuit"));
      // A run that goes on past the quit is ended by hand; a run that quits is never cut short,
      // however slowly a loaded machine lets it quit (the guard's 99 stands for one that hangs).
      if (row.refuses) QTimer::singleShot(1000, qApp, [] { QCoreApplication::exit(7); });
    });
    EXPECT_EQ(status, row.status);
    EXPECT_EQ(other.closes, 1);
    EXPECT_TRUE(other.sawQuitting);
    EXPECT_EQ(kw::quitting(), !row.refuses) << "a refused quit clears the flag";
    EXPECT_EQ(other.isVisible(), row.refuses);
    EXPECT_EQ(w->isVisible(), row.refuses);
  }
}

// Quit asks about every converter's edited source, as about a changed program, before any window
// closes: Cancel on the second question keeps the run and both windows with their texts (the one
// answered Don't Save too); Don't Save for both ends the run.
TEST_F(ToolWinTest, QuitAsksAboutEditedConverterSourcesFirst) {
  const struct {
    const char* name;
    kw::MsgResult second;
    int status;  // 0: the run ended; 7: still running
  } rows[] = {
      {"Cancel", kw::MsgResult::Cancel, 7},
      {"Don't Save", kw::MsgResult::Alternate, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    shelltest::resetShell();
    buildMenus();
    readPreferences();
    toolwin* w = open();
    QPointer<B2PWin> converters[2] = {new B2PWin, new B2PWin};
    for (int i = 0; i < 2; ++i) {
      converters[i]->show();
      converters[i]->cEF()->setPlainText(QStringLiteral("R0=%1\nRET\n").arg(i));
    }
    services->fake.calls.clear();
    services->fake.askAnswers = {kw::MsgResult::Alternate, row.second};
    const int status = runUntilQuit([&row] {
      kw::menu::dispatch(QStringLiteral("FileQuit"));
      if (row.status == 7) QTimer::singleShot(300, qApp, [] { QCoreApplication::exit(7); });
    });
    EXPECT_EQ(status, row.status);
    ASSERT_EQ(services->fake.messages().size(), 2);
    for (const QString& asked : services->fake.messages()) EXPECT_TRUE(asked.startsWith(Localize::kSaveChangesTo1()));
    for (int i = 0; i < 2; ++i) {
      if (row.status == 7) {
        ASSERT_FALSE(converters[i].isNull());
        EXPECT_TRUE(converters[i]->isVisible()) << i;
        EXPECT_EQ(converters[i]->cEF()->toPlainText(), QStringLiteral("R0=%1\nRET\n").arg(i));
      } else {
        EXPECT_TRUE(converters[i].isNull() || !converters[i]->isVisible());
      }
    }
    if (row.status == 7) {
      EXPECT_TRUE(w->isVisible());
      EXPECT_FALSE(kw::quitting());
    }
    for (auto& c : converters) delete c.data();
  }
}

}  // namespace
