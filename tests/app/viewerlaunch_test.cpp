// The five folder-browser launchers: one flow over a table of rows, driven with recording window
// steps, the fake folder dialog and the real preferences file in the test's HOME.
#include "ShellFixture.h"

#include "app/AppModule.h"
#include "app/BrowserHost.h"
#include "app/FileDispatcher.h"
#include "app/ViewerLaunch.h"
#include "prefs/Localize.h"
#include "prefs/PreferClass.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

using shelltest::ShellTest;
using Kind = kwtest::FakePlatformServices::Call;

// One launcher's expected row. The field is reached through a function taking the PreferClass, so
// a row names a member without holding a reference into a particular preferences object.
struct Case {
  kw::Browser which;
  const char* name;
  QString title;
  QString prompt;
  QString key;  // the preferences file's line for the folder
  QString& (*field)(PreferClass&);
};

QString& dataF(PreferClass& p) { return p.mDATAFolder; }
// The command folders are an array, and the launcher works on entry 0 alone, which matches the
// trailing 0 of its key, CommandFolderShellPath0.
QString& cmdF(PreferClass& p) { return p.mCmdFolder[0]; }
QString& htmlF(PreferClass& p) { return p.mHTMLFolder; }
QString& pinF(PreferClass& p) { return p.mPINFolder; }
QString& romF(PreferClass& p) { return p.mROMFolder; }

// The table is built on the first call, inside the function, so its QStrings are not made during
// static initialisation.
const QList<Case>& cases() {
  static const QList<Case> table{
      {kw::Browser::Data, "DoData", "Select Program List folder",
       QStringLiteral("プログラムリストファイルが入ったフォルダを選択して下さい..."), "DATAFolderShellPath", dataF},
      {kw::Browser::Ref, "DoBasicCmd", "Select BASIC references folder",
       QStringLiteral("BASICコマンドファイルが入ったフォルダを選択して下さい..."), "CommandFolderShellPath0", cmdF},
      {kw::Browser::Html, "DoHTML", "Select Reference folder",
       QStringLiteral("リファレンス用ファイルが入ったフォルダを選択して下さい..."), "HTMLFolderShellPath", htmlF},
      {kw::Browser::Pin, "DoPinAssign", "Select PIN Assign folder",
       QStringLiteral("PINアサイン用ファイルが入ったフォルダを選択して下さい..."), "PINFolderShellPath", pinF},
      {kw::Browser::Rom, "DoROM", "Select ROM List folder",
       QStringLiteral("ROM Listファイルを入れるフォルダを選択して下さい..."), "ROMFolderShellPath", romF},
  };
  return table;
}

class ViewerLaunchTest : public ShellTest {
protected:
  // Starts each test with no folder set, both in memory and on disk. The blanks are written out so
  // that a path later found in the file can only have been put there by the launch under test.
  void SetUp() override {
    ShellTest::SetUp();
    ASSERT_TRUE(dir.isValid());
    readPreferences();
    for (const Case& c : cases()) c.field(*AppModule::gPref) = {};
    // The loop over the rows reaches entry 0 only; this one empties the other command folders too.
    for (QString& f : AppModule::gPref->mCmdFolder) f.clear();
    ASSERT_TRUE(AppModule::gPref->WriteData());
  }

  // Window steps that record what they were asked, and what the preferences file held then.
  viewerlaunch::Window recorder() {
    // The steps capture the fixture, so the returned Window must not outlive the test. The front
    // step comes first, the open step second.
    return {[this] { steps << QStringLiteral("front"); },
            [this] {
              // The file is read inside the step, not after launch returns: that is what shows the
              // choice was saved before the window opened. An unreadable file leaves an empty
              // string, which fails the caller's check.
              steps << QStringLiteral("open");
              QFile f(preferencesFile());
              fileAtOpen = f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
            }};
  }

  QTemporaryDir dir;
  QStringList steps;
  QString fileAtOpen;
};

TEST_F(ViewerLaunchTest, UnsetFolderAsksWithTheRowsTextsAndStoresTheChoiceBeforeOpening) {
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    // All rows share one fixture, so the steps and recorded calls of the row before must go, or
    // the count of one dialog would fail from the second row on.
    steps.clear();
    services->fake.clear();
    const QString chosen = dir.path() + QLatin1Char('/') + QLatin1String(c.name);
    // The folder has to exist, since a chosen folder that is missing is refused.
    ASSERT_TRUE(QDir().mkpath(chosen));
    services->fake.folderAnswers.push_back(chosen);
    viewerlaunch::launch(c.which, recorder());
    ASSERT_EQ(services->fake.count(Kind::SelectFolder), 1);
    const kw::FolderDialogSpec spec = services->fake.calls.first().folderSpec;
    EXPECT_EQ(spec.title, c.title);
    EXPECT_EQ(spec.prompt, c.prompt);
    EXPECT_EQ(spec.buttonCaption, QStringLiteral("Select"));
    EXPECT_EQ(spec.startFolder, documents);
    EXPECT_EQ(steps, QStringList{QStringLiteral("open")});
    EXPECT_EQ(c.field(*AppModule::gPref), chosen);
    // For the first row the line looked for is DATAFolderShellPath= followed by the temporary
    // directory and /DoData.
    EXPECT_TRUE(fileAtOpen.contains(c.key + QLatin1Char('=') + chosen)) << fileAtOpen.toStdString();
  }
}

TEST_F(ViewerLaunchTest, CancelOpensNothingAndOnlyTheProgramListClearsTheWebFlag) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    steps.clear();
    // Set again for each row, because the Data row leaves it false and the rows after it expect
    // true.
    FileDispatcher::instance().mRAZarBool = true;
    // No folder answer is queued here, which stands for the user cancelling the dialog.
    viewerlaunch::launch(c.which, recorder());
    EXPECT_TRUE(steps.isEmpty());
    EXPECT_TRUE(c.field(*AppModule::gPref).isEmpty());
    EXPECT_EQ(FileDispatcher::instance().mRAZarBool, c.which != kw::Browser::Data);
  }
}

TEST_F(ViewerLaunchTest, AChosenFolderThatDoesNotExistChangesNothing) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    steps.clear();
    FileDispatcher::instance().mRAZarBool = true;
    services->fake.folderAnswers.push_back(dir.path() + QStringLiteral("/gone"));
    viewerlaunch::launch(c.which, recorder());
    EXPECT_TRUE(steps.isEmpty());
    EXPECT_TRUE(c.field(*AppModule::gPref).isEmpty());
    // Unlike a cancel, a missing folder leaves the flag set for the Data row as well.
    EXPECT_TRUE(FileDispatcher::instance().mRAZarBool);
  }
}

TEST_F(ViewerLaunchTest, ASetFolderIsPassedOnEvenWhenDeletedAndAnOpenBrowserOnlyComesToTheFront) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    steps.clear();
    services->fake.clear();
    // This path is never created, so opening without a dialog shows that a stored folder is not
    // checked for existence.
    c.field(*AppModule::gPref) = dir.path() + QStringLiteral("/deleted");
    viewerlaunch::launch(c.which, recorder());
    EXPECT_EQ(services->fake.count(Kind::SelectFolder), 0);
    EXPECT_EQ(steps, QStringList{QStringLiteral("open")});

    // The window's open event sets the flag through the host port; the folder cleared meanwhile
    // is not looked at.
    BrowserHost::instance().setBrowserOpen(c.which, true);
    // With the field empty, a launch that looked at it would ask for a folder; the dialog count
    // below stays 0.
    c.field(*AppModule::gPref).clear();
    viewerlaunch::launch(c.which, recorder());
    EXPECT_EQ(steps, (QStringList{QStringLiteral("open"), QStringLiteral("front")}));
    EXPECT_EQ(services->fake.count(Kind::SelectFolder), 0);
    // The host is a shared instance, so a flag left true would carry over into later tests.
    BrowserHost::instance().setBrowserOpen(c.which, false);
    EXPECT_FALSE(viewerlaunch::isOpen(c.which));
  }
}

TEST_F(ViewerLaunchTest, CommandReferenceAsksForEntryZeroAloneAndStoresOnlyThere) {
  PreferClass& p = *AppModule::gPref;
  // Entries 1 to 5 get distinct paths, cmd1 to cmd5, so a write to the wrong entry shows; entry 0
  // stays empty from SetUp and triggers the dialog.
  for (int i = 1; i < 6; ++i) p.mCmdFolder[i] = dir.path() + QStringLiteral("/cmd%1").arg(i);
  const QString chosen = dir.path() + QStringLiteral("/zero");
  ASSERT_TRUE(QDir().mkpath(chosen));
  services->fake.folderAnswers.push_back(chosen);
  viewerlaunch::launch(kw::Browser::Ref, recorder());
  EXPECT_EQ(services->fake.count(Kind::SelectFolder), 1);
  EXPECT_EQ(p.mCmdFolder[0], chosen);
  for (int i = 1; i < 6; ++i) EXPECT_EQ(p.mCmdFolder[i], dir.path() + QStringLiteral("/cmd%1").arg(i));
  EXPECT_EQ(steps, QStringList{QStringLiteral("open")});
}

TEST_F(ViewerLaunchTest, TheSlotListPromptFollowsTheInterfaceLanguage) {
  const QString japanese = QStringLiteral("ファイルを入れるフォルダを選択して下さい...");
  // The prompt is built when called, from the localised prefix and a fixed Japanese tail. The
  // literal in cases() matches only while the prefix is "ROM List".
  EXPECT_EQ(viewerlaunch::row(kw::Browser::Rom).prompt(), Localize::kEEPROM() + japanese);
}

}  // namespace
