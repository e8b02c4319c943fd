// The folder browsers as the shell installs them: the launchers reach one window each, the
// window's close lets the next launch make a new one, and a stack opens in a real editor.
#include "ShellFixture.h"

#include "app/StartUp.h"
#include "app/ViewerLaunch.h"
#include "browsers/DataWin.h"
#include "browsers/PinWin.h"
#include "browsers/RefWin.h"
#include "editor/EditWin.h"
#include "platform/WindowPorts.h"
#include "prefs/PreferClass.h"

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QPointer>
#include <QTemporaryDir>

namespace {

using shelltest::ShellTest;

// Adds the browser windows to the clean-up, because resetShell() does not delete them.
class BrowsersShellTest : public ShellTest {
protected:
  void TearDown() override {
    // These go before the base TearDown, which deletes the preferences and clears the ports. For a
    // window that was not made, existing() is expected to be null and the delete does nothing.
    delete DataWin::existing();
    delete RefWin::existing();
    delete PinWin::existing();
    ShellTest::TearDown();
  }
};

TEST_F(BrowsersShellTest, ALauncherMakesOneWindowAndAfterItsCloseANewOne) {
  readPreferences();
  QTemporaryDir dir;
  AppModule::gPref->mPINFolder = dir.path();
  AppModule::gPref->mCmdFolder[0] = dir.path();
  // Fills the launchers that resetShell() emptied in SetUp; without this call there is nothing to
  // launch.
  StartUp::installSubsystemPorts();
  // ASSERT and not EXPECT, because the launchers called further down must be set before they can
  // be called.
  ASSERT_TRUE(kw::gViewerPorts.DoPinAssign);
  ASSERT_TRUE(kw::gViewerPorts.DoBasicCmd);
  ASSERT_TRUE(kw::gViewerPorts.DoData);
  ASSERT_TRUE(kw::gViewerPorts.DoHTML);

  kw::gViewerPorts.DoPinAssign();
  // A QPointer, because closing may destroy the window; it would then turn null and not dangle.
  QPointer<PinWin> first = PinWin::existing();
  ASSERT_TRUE(first);
  EXPECT_TRUE(viewerlaunch::isOpen(kw::Browser::Pin));
  kw::gViewerPorts.DoPinAssign();
  // The second launch must find the open window and not make another.
  EXPECT_EQ(PinWin::existing(), first.data());
  first->close();
  // Lets whatever the close has queued run before the open flag is read.
  QApplication::processEvents();
  EXPECT_FALSE(viewerlaunch::isOpen(kw::Browser::Pin));
  kw::gViewerPorts.DoPinAssign();
  EXPECT_TRUE(PinWin::existing());
  EXPECT_TRUE(viewerlaunch::isOpen(kw::Browser::Pin));

  // A second browser has its own window and its own flag while the Pin window is still open.
  kw::gViewerPorts.DoBasicCmd();
  EXPECT_TRUE(RefWin::existing());
  EXPECT_TRUE(viewerlaunch::isOpen(kw::Browser::Ref));
}

TEST_F(BrowsersShellTest, AStackOpensInAnEditorShowingTheFirstProgram) {
  readPreferences();
  QTemporaryDir dir;
  ASSERT_TRUE(shelltest::writeFile(dir.filePath("A.TXT"), "10 PRINT \"A\"\n"));
  ASSERT_TRUE(shelltest::writeFile(dir.filePath("B.TXT"), "20 PRINT \"B\"\n"));
  AppModule::gPref->mDATAFolder = dir.path();
  AppModule::gPref->mBASisText = false;
  StartUp::installSubsystemPorts();
  kw::gViewerPorts.DoData();
  DataWin* w = DataWin::existing();
  ASSERT_TRUE(w);
  // Two files but three rows: row 0 is not one of the programs, so the files are selected as rows
  // 1 and 2.
  ASSERT_EQ(w->rlb()->count(), 3);
  // Selected once, outside the loop; both passes below stack the same two rows.
  w->rlb()->item(1)->setSelected(true);
  w->rlb()->item(2)->setSelected(true);
  // A name typed without an extension gets the memory image's, so it opens as one.
  const struct {
    const char* typed;
    const char* saved;
  } names[] = {{"Stack.bin", "Stack.bin"}, {"TITLE TWO", "TITLE TWO.bin"}};
  for (const auto& n : names) {
    SCOPED_TRACE(n.typed);
    // The answer must be queued before the action, which takes it as the file name chosen in the
    // save dialog.
    services->fake.saveAnswers.push_back(dir.filePath(QString::fromLatin1(n.typed)));
    w->StackBB_Action();
    // Two programs of 1024 bytes each make 2048. The size is read from the name with its
    // extension, so "TITLE TWO" must have been saved as "TITLE TWO.bin".
    EXPECT_EQ(QFileInfo(dir.filePath(QString::fromLatin1(n.saved))).size(), 2048);
    EditWin* editor = nullptr;
    // The editor is looked up by the end of its file name, because the one from the first pass may
    // still be open during the second.
    for (QWidget* top : QApplication::topLevelWidgets())
      if (auto* e = qobject_cast<EditWin*>(top); e && e->mFile.endsWith(QString::fromLatin1(n.saved))) editor = e;
    ASSERT_TRUE(editor);
    EXPECT_TRUE(editor->listingText().contains(QStringLiteral("10 PRINT \"A\""))) << editor->listingText().toStdString();
    // B.TXT is in the saved stack, but the editor lists only the first program.
    EXPECT_FALSE(editor->listingText().contains(QStringLiteral("20 PRINT")));
  }
}

}  // namespace
