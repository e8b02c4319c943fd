// The tool windows installed at start-up, reached from their menu items as a user does: each item
// is enabled once its window is installed, and choosing it twice gives one window.
#include "ShellFixture.h"

#include "app/StartUp.h"
#include "lcd/AqmWin.h"
#include "microbit/microbitWin.h"
#include "pcg/FontCharWin.h"
#include "pcg/PCGWin.h"
#include "platform/MenuPort.h"
#include "platform/MicroBitPort.h"
#include "support/TestEnv.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QTest>

namespace {

using shelltest::ShellTest;

// The state is recomputed before it is read, so a port installed just before the call already
// counts. An unknown name gives false, the same as a disabled item.
bool enabled(const char* name) {
  kw::menu::updateEnabled();
  QAction* item = kw::menu::item(QString::fromLatin1(name));
  return item && item->isEnabled();
}

// Types are matched by the address of their meta-object, so a subclass with its own Q_OBJECT does
// not count, and neither does a hidden window.
int windowsOf(const QMetaObject& type) {
  int n = 0;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->metaObject() == &type && w->isVisible()) ++n;
  return n;
}

}  // namespace

TEST_F(ShellTest, InstalledToolWindowsOpenOnceFromTheirMenuItems) {
  buildMenus();
  readPreferences();
  QMainWindow front;
  front.setMenuBar(kw::menu::makeMenuBar(&front));
  front.show();
  QApplication::setActiveWindow(&front);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&front));
  for (const char* item : {"OptionPCGEditorItem", "OptionFontCharctorItem", "OptionAqmItem"}) EXPECT_FALSE(enabled(item)) << item;
  ASSERT_EQ(kw::microBitPort(), nullptr);

  StartUp::installSubsystemPorts();
  EXPECT_NE(kw::microBitPort(), nullptr);
  struct Row {
    const char* item;
    const QMetaObject* type;
  } const rows[] = {{"OptionPCGEditorItem", &PCGWin::staticMetaObject},
                    {"OptionFontCharctorItem", &FontCharWin::staticMetaObject},
                    {"OptionAqmItem", &AqmWin::staticMetaObject}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.item);
    EXPECT_TRUE(enabled(r.item));
    kw::menu::item(QString::fromLatin1(r.item))->trigger();
    // The second trigger must reuse the window from the first; a second visible one would make the
    // count 2.
    kw::menu::item(QString::fromLatin1(r.item))->trigger();
    EXPECT_EQ(windowsOf(*r.type), 1);
  }
  // A reopened editor starts with empty grids.
  PCGWin::existing()->GridCanvas(0)->SetText2BoolData(QStringLiteral("1"));
  PCGWin::existing()->close();
  // Closing may finish only once the event loop runs. Without the wait, the next trigger could
  // meet the old window with its "1" still in the grid.
  ASSERT_TRUE(kwtest::waitUntil([] { return PCGWin::existing() == nullptr; }));
  kw::menu::item(QStringLiteral("OptionPCGEditorItem"))->trigger();
  ASSERT_TRUE(PCGWin::existing());
  EXPECT_EQ(PCGWin::existing()->GridCanvas(0)->GetBool2TextData(), QString(64, u'0'));

  delete PCGWin::existing();
  delete FontCharWin::existing();
  delete AqmWin::existing();
  // No item above opens this one, but deleting a null existing() is harmless.
  delete microbitWin::existing();
  // Installing leaves the port set, and the null check near the top needs it empty if the test
  // runs again in the same process.
  kw::setMicroBitPort(nullptr);
}
