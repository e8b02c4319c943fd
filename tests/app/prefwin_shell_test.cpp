// The preferences window in the shell: installed at start-up, it enables the Preferences button
// and menu item, opens modally from the tool window's button, and its OK reaches the tool
// window's quick links.
#include "ShellFixture.h"

#include "app/StartUp.h"
#include "app/toolwin.h"
#include "platform/WindowPorts.h"
#include "prefswin/PrefWin.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

namespace {

class PrefWinInShell : public shelltest::ShellTest {
protected:
  void SetUp() override {
    ShellTest::SetUp();
    buildMenus();
    readPreferences();
  }
  void TearDown() override {
    delete PrefWin::existing();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ShellTest::TearDown();
  }
};

TEST_F(PrefWinInShell, ThePreferencesButtonOpensTheWindowAndItsOkRenamesTheQuickLinks) {
  EXPECT_FALSE(toolwin::instance()->BevelButton6->isEnabled());
  StartUp::installSubsystemPorts();
  toolwin* tool = toolwin::instance();
  tool->refreshLaunchers();
  ASSERT_TRUE(tool->BevelButton6->isEnabled());
  ASSERT_TRUE(kw::gWindowPorts.PrefWinNeedSetting);

  bool wasModal = false;
  QObject scope;  // the answer goes with the test, whether the window opened or not
  QTimer::singleShot(0, &scope, [&wasModal] {
    PrefWin* w = PrefWin::existing();
    ASSERT_NE(w, nullptr);
    wasModal = w->isModal() && w->isVisible();
    w->olb()->setCellText(0, 1, QStringLiteral("Club"));
    w->OK()->click();
  });
  tool->BevelButton6->click();  // returns when the window has closed
  EXPECT_TRUE(wasModal);
  EXPECT_EQ(PrefWin::existing(), nullptr);
  EXPECT_EQ(AppModule::gPref->mLinkSite[0], QStringLiteral("Club"));
  EXPECT_EQ(tool->linkFanBB(0)->text(), QStringLiteral("Club"));
}

}  // namespace
