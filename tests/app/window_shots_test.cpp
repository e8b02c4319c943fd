// Every window of the program at its default size, opened as the running program opens it (the
// start-up's ports, the launchers), checked by the layout check and pictured for a person to look
// at. The e2e test runs these on a virtual display, with a window manager and without.
#include "ShellFixture.h"

#include "app/AboutWin.h"
#include "app/FileDispatcher.h"
#include "app/Launchers.h"
#include "app/StartUp.h"
#include "app/toolwin.h"
#include "browsers/DataWin.h"
#include "browsers/HtmlWin.h"
#include "browsers/PinWin.h"
#include "browsers/RefWin.h"
#include "editor/EditHistWin.h"
#include "editor/EditWin.h"
#include "editor/EditorHooks.h"
#include "firmware/EspWin.h"
#include "firmware/IspWin.h"
#include "graphicsboard/PanEditWin.h"
#include "graphicsboard/PanMonWin.h"
#include "graphicsboard/SprWin.h"
#include "graphicsboard/StampBWWin.h"
#include "graphicsboard/StampColWin.h"
#include "handasm/B2PWin.h"
#include "lcd/AqmWin.h"
#include "microbit/microbitWin.h"
#include "monitor/ChrWin.h"
#include "monitor/MonWin.h"
#include "pcg/FontCharWin.h"
#include "pcg/PCGWin.h"
#include "platform/MenuPort.h"
#include "platform/TermSendPort.h"
#include "platform/WinModule.h"
#include "platform/WindowPorts.h"
#include "prefs/PreferClass.h"
#include "support/ScreenshotRun.h"
#include "support/TestEnv.h"
#include "terminal/TermWin.h"
#include "transfer/AutoSendWin.h"
#include "transfer/RomWin.h"
#include "transfer/UpWin.h"
#include "webemu/RAZarWin.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace {

using shelltest::ShellTest;

struct WindowCase {
  const char* name;                   // the picture's name, and the case's
  std::function<QWidget*()> open;     // the window, opened as the program opens it
  kwtest::LayoutAllowance allow = {};  // what the window places on purpose where the check objects
};

void PrintTo(const WindowCase& c, std::ostream* out) { *out << c.name; }

// Runs the launcher of a menu item or tool-window button, as a click on it does.
void launch(const char* item, const char* button = nullptr) {
  const launchers::Launcher* l = item ? launchers::forItem(QString::fromLatin1(item))
                                      : launchers::forButton(QString::fromLatin1(button));
  ASSERT_NE(l, nullptr) << (item ? item : button);
  ASSERT_TRUE(l->available()) << (item ? item : button);
  l->action();
}

// The newest shown top-level window of type Window.
template <typename Window>
Window* shownWindow() {
  Window* found = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* window = dynamic_cast<Window*>(w); window && window->isVisible()) found = window;
  return found;
}

template <typename Window>
QWidget* launched(const char* item, const char* button = nullptr) {
  launch(item, button);
  return shownWindow<Window>();
}

EditWin* newEditor(int kind) {
  return static_cast<EditWin*>(FileDispatcher::instance().DoFileNew(kind));
}

// A window the program shows modally, shown here without blocking.
QWidget* modeless(QWidget* w) {
  if (!w) return nullptr;
  w->setWindowModality(Qt::NonModal);
  w->show();
  return w;
}

// A window the case makes itself, shown as modeless does: it goes when the test closes it.
QWidget* made(QWidget* w) {
  w->setAttribute(Qt::WA_DeleteOnClose);
  return modeless(w);
}

kwtest::LayoutAllowance terminalAllowance() {
  kwtest::LayoutAllowance allow;
  // The tab panel's page lies under the receive view, and its frame runs past the window's sides:
  // only its tabs show.
  allow.outside = {QStringLiteral("TabPanel1")};
  allow.overlaps = {{QStringLiteral("TabPanel1"), QStringLiteral("ResEF")}};
  return allow;
}

kwtest::LayoutAllowance monitorAllowance() {
  kwtest::LayoutAllowance allow;
  // The screen's box reaches under the size row; it paints only the screen above the row. The
  // cursor's canvas lies over the screen's.
  allow.overlaps = {{QStringLiteral("mcc"), QStringLiteral("Label1")},
                    {QStringLiteral("mcc"), QStringLiteral("SizeBB*")},
                    {QStringLiteral("ovc"), QStringLiteral("bcc")}};
  return allow;
}

const WindowCase kWindows[] = {
    {"tool-window", [] { return static_cast<QWidget*>(toolwin::instance()); }},
    {"terminal", [] { return launched<TermWin>("WindowTerminal"); }, terminalAllowance()},
    {"monitor", [] { return launched<MonWin>("WindowTermMonitor"); }, monitorAllowance()},
    {"palette", [] { return modeless(ChrWin::shared()); }},
    {"editor-orvane", [] { return static_cast<QWidget*>(newEditor(1)); }},
    {"editor-fennick", [] { return static_cast<QWidget*>(newEditor(2)); }},
    {"editor-tovrik", [] { return static_cast<QWidget*>(newEditor(3)); }},
    {"find", [] { return modeless(EditorHooks::gFindWinFactory(*newEditor(1))); }},
    {"edit-history", [] { return made(new EditHistWin(newEditor(1))); }},
    {"preferences", [] { return modeless(kw::gWindowPorts.PrefWin()); }},
    {"program-list", [] { return launched<DataWin>("FileViewer"); }},
    {"command-reference", [] { return launched<RefWin>("HelpBASICCommand"); }},
    {"html-reference", [] { return launched<HtmlWin>("HelpHTML"); }},
    {"pin-viewer", [] { return launched<PinWin>("HelpPINAssign"); }},
    {"rom-list", [] { return launched<RomWin>(nullptr, "EEPROMBB"); }},
    {"download", [] { return modeless(kw::gWindowPorts.DwnWin()); }},
    {"upload", [] { return modeless(UpWin::Prepare(newEditor(1), QString())); }},
    {"auto-sender", [] { return launched<AutoSendWin>("OptionAutoSenderItem"); }},
    {"lpc-writer", [] { return launched<IspWin>("Optionlpc21ispItem"); }},
    {"esp-writer", [] { return launched<EspWin>("ESPToolItem"); }},
    {"converter", [] { return launched<B2PWin>("OptionMachineCodeItem"); }},
    {"lcd", [] { return launched<AqmWin>("OptionAqmItem"); }},
    {"microbit", [] { return modeless(microbitWin::instance()); }},
    {"pcg", [] { return launched<PCGWin>("OptionPCGEditorItem"); }},
    {"font-viewer", [] { return launched<FontCharWin>("OptionFontCharctorItem"); }},
    {"assistant", [] { return launched<PanEditWin>("OptionRevIdozAssistantItem"); }},
    {"graphics-monitor", [] { return modeless(PanMonWin::instance()); }},
    {"sprites", [] { return made(new SprWin); }},
    {"stamp-bw", [] { return made(new StampBWWin); }},
    {"stamp-colour", [] { return made(new StampColWin); }},
    {"web-emulator", [] { return made(new RAZarWin); }},
    {"about", [] { return made(new AboutWin); }},
};

// The shell as the running program has it after its start, with every viewer's folder set.
class ShellWithWindows : public ShellTest {
protected:
  void SetUp() override {
    ShellTest::SetUp();
    buildMenus();
    readPreferences();
    // Each folder the viewers show holds a file, so no viewer asks for its folder.
    PreferClass& p = *AppModule::gPref;
    const std::pair<QString*, const char*> folders[] = {{&p.mDATAFolder, "data"}, {&p.mCmdFolder[0], "ref"},
                                                        {&p.mHTMLFolder, "html"}, {&p.mPINFolder, "pins"},
                                                        {&p.mROMFolder, "rom"}};
    for (const auto& [folder, name] : folders) {
      *folder = files.filePath(QString::fromLatin1(name));
      QDir().mkpath(*folder);
    }
    put(p.mDATAFolder + QStringLiteral("/HELLO.TXT"), "10 PRINT \"HELLO\"\n");
    put(p.mCmdFolder[0] + QStringLiteral("/PRINT.TXT"), "PRINT [expression]\n\nWrites the value.\n");
    put(p.mHTMLFolder + QStringLiteral("/index.html"), "<html><body><h1>Reference</h1></body></html>");
    put(p.mPINFolder + QStringLiteral("/Board 1.TXT"),
        "＜バージョン＞\nBoard 1.0\n＜ピンアサイン表＞\n\tPIO0_1\tXTALIN\t1\t\t8\tVCC\tOUT4\tLED\n＜説明＞\nAbout\n");
    StartUp::installSubsystemPorts();
    // A window that asks for a setting when it opens (a writer without its tool asks for the
    // preferences) is answered No: nothing may wait for a person.
    QObject::connect(&dismiss, &QTimer::timeout, [] {
      if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) dialog->reject();
    });
    dismiss.start(50);
  }
  void TearDown() override {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible()) w->close();
    kwtest::spin(50);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ShellTest::TearDown();
  }
  static void put(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  QTemporaryDir files;
  QTimer dismiss;
};

class WindowShots : public ShellWithWindows, public testing::WithParamInterface<WindowCase> {};

TEST_P(WindowShots, ShowsEveryCaptionWholeAtItsDefaultSize) {
  const WindowCase& c = GetParam();
  QWidget* window = c.open();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(window->isVisible());
  kwtest::lookAt(window, QString::fromLatin1(c.name) + QStringLiteral(".png"), c.allow);
}

INSTANTIATE_TEST_SUITE_P(AllWindows, WindowShots, testing::ValuesIn(kWindows), [](const auto& shot) {
  std::string name = shot.param.name;
  for (char& ch : name)
    if (ch == '-') ch = '_';
  return name;
});

// A minimised window comes back, shown and in front, from each tool-window button and Window
// menu entry that brings it forward; so does a dialog that was closed while it was minimised.
using WindowFront = ShellWithWindows;

TEST_F(WindowFront, EveryLauncherAndWindowMenuEntryRestoresAMinimisedWindow) {
  toolwin* tool = toolwin::instance();
  tool->show();
  auto button = [tool](const char* name) {
    return [tool, name] {
      auto* b = tool->content->findChild<QAbstractButton*>(QString::fromLatin1(name));
      ASSERT_NE(b, nullptr) << name;
      ASSERT_TRUE(b->isEnabled()) << name;
      b->click();
    };
  };
  auto entry = [](const char* item) {
    return [item] {
      QAction* a = kw::menu::item(QString::fromLatin1(item));
      ASSERT_NE(a, nullptr) << item;
      a->trigger();
    };
  };
  EditWin* editor = newEditor(1);
  auto editorEntry = [editor] {
    for (QAction* a : WindowMenu()->actions()) {
      auto* e = dynamic_cast<WindowMenuItem*>(a);
      if (e && e->IsWindow(editor)) {
        a->trigger();
        return;
      }
    }
    ADD_FAILURE() << "the editor has no entry";
  };
  const struct {
    const char* name;
    std::function<void()> press;
    std::function<QWidget*()> window;  // the window the press brings forward, once opened
    bool modal = false;                // shown modally: minimised, then closed so
  } rows[] = {
      {"Terminal button", button("TermBtn"), [] { return static_cast<QWidget*>(TermWin::existing()); }},
      {"program list button", button("BevelButton9"), [] { return shownWindow<DataWin>(); }},
      {"ROM list button", button("EEPROMBB"), [] { return shownWindow<RomWin>(); }},
      {"LPC writer button", button("BevelButton10"), [] { return shownWindow<IspWin>(); }},
      {"command reference button", button("BevelButton4"), [] { return shownWindow<RefWin>(); }},
      {"pin viewer button", button("BevelButton5"), [] { return shownWindow<PinWin>(); }},
      {"HTML reference button", button("BevelButton8"), [] { return shownWindow<HtmlWin>(); }},
      {"download button", button("DownloadBB"), [] { return kw::gWindowPorts.DwnWin(); }, true},
      {"preferences button", button("BevelButton6"), [] { return kw::gWindowPorts.PrefWin(); }, true},
      {"Window menu: tool window", entry("WindowTool"), [tool] { return static_cast<QWidget*>(tool); }},
      {"Window menu: terminal", entry("WindowTerminal"), [] { return static_cast<QWidget*>(TermWin::existing()); }},
      {"Window menu: monitor", entry("WindowTermMonitor"), [] { return shownWindow<MonWin>(); }},
      {"Window menu: an editor", editorEntry, [editor] { return static_cast<QWidget*>(editor); }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    QPointer<QWidget> window;
    if (row.modal) {
      dismiss.stop();  // the dialog is looked at, then closed, here
      window = row.window();
      ASSERT_NE(window, nullptr);
      window->show();
    } else {
      row.press();
      window = row.window();
      ASSERT_NE(window, nullptr);
    }
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    if (row.modal) {
      window->hide();
      window->setWindowState(window->windowState() | Qt::WindowMinimized);
    } else {
      window->showMinimized();
    }
    kwtest::spin(50);
    ASSERT_TRUE(window->isMinimized());
    // Another window holds the front meanwhile.
    QApplication::setActiveWindow(window == tool ? static_cast<QWidget*>(editor) : tool);
    bool shown = false, restored = false, active = false;
    auto look = [&] {
      shown = window->isVisible();
      restored = !window->isMinimized();
      active = kwtest::waitUntil([&window] { return QApplication::activeWindow() == window; }, 2000);
    };
    if (row.modal) {
      QTimer::singleShot(0, window, [&] {
        look();
        window->close();
      });
      row.press();
      dismiss.start();
    } else {
      row.press();
      look();
    }
    EXPECT_TRUE(shown);
    EXPECT_TRUE(restored);
    EXPECT_TRUE(active);
  }
}

}  // namespace
