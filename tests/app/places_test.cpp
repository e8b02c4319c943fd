// Finding the simulator, bundled resources and the scratch folder in temporary trees with real
// file modes.
#include "platform/AppPlaces.h"
#include "support/TestEnv.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using kw::places::Places;

namespace {

// root/p4/p3/p2/p1/app with the resources folder beside app (app/../Resources).
class PlacesTree : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(root.isValid());
    app = root.path() + QStringLiteral("/p5/p4/p3/p2/p1/app");
    ASSERT_TRUE(QDir().mkpath(app));
    places.appDir = app;
    places.resourcesDir = QDir::cleanPath(app + QStringLiteral("/../Resources"));
    places.documentsDir = root.path() + QStringLiteral("/Documents");
    places.cacheDir = root.path() + QStringLiteral("/cache/Kiltwick");
    QDir().mkpath(places.resourcesDir);
    QDir().mkpath(places.documentsDir);
    // The lookups as Kiltwick makes them, not as this test program is pointed.
    kw::places::SetCompanionFolder({});
  }
  void TearDown() override { kw::places::SetCompanionFolder(builds); }

  // A file at path (folders made); executable unless told.
  static QString put(const QString& path, bool executable = true) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\nexit 0\n");
    f.close();
    QFile::Permissions mode = QFile::ReadOwner | QFile::WriteOwner;
    if (executable) mode |= QFile::ExeOwner;
    f.setPermissions(mode);
    return QFileInfo(path).absoluteFilePath();
  }

  QString up(int levels) const {
    QDir d(app);
    for (int i = 0; i < levels; ++i) d.cdUp();
    return d.absolutePath();
  }

  QTemporaryDir root;
  QString app;
  Places places;
  const QString builds = kw::places::CompanionFolder();
};

TEST_F(PlacesTree, SimulatorIsFoundInItsOrderOfPlaces) {
  // Filled from the last place to the first, each new copy must win over the ones before.
  const QString preferred = put(root.path() + QStringLiteral("/chosen/Orvane_App"));
  const struct {
    const char* place;
    QString path;
  } order[] = {
      {"parent 4", put(up(4) + QStringLiteral("/Orvane_App"))},
      {"parent 3", put(up(3) + QStringLiteral("/Orvane_App"))},
      {"parent 2", put(up(2) + QStringLiteral("/Orvane_App"))},
      {"parent 1", put(up(1) + QStringLiteral("/Orvane_App"))},
      {"Kiltwick Resources", put(app + QStringLiteral("/Kiltwick Resources/Orvane_App"))},
      {"application folder", put(app + QStringLiteral("/Orvane_App"))},
      {"resources", put(places.resourcesDir + QStringLiteral("/Orvane_App"))},
  };
  // Resources is app/../Resources, which is parent 1's child too: remove it to see the others.
  for (int i = std::size(order) - 1; i >= 0; --i) {
    SCOPED_TRACE(order[i].place);
    EXPECT_EQ(kw::places::GetOrvaneAppFile({}, places), order[i].path);
    QFile::remove(order[i].path);
  }
  EXPECT_FALSE(kw::places::GetOrvaneAppFile({}, places).has_value());
  EXPECT_EQ(kw::places::GetOrvaneAppFile(preferred, places), preferred);
}

TEST_F(PlacesTree, SimulatorSearchPassesOverWhatCannotRun) {
  put(up(5) + QStringLiteral("/Orvane_App"));  // five levels up: never searched
  EXPECT_FALSE(kw::places::GetOrvaneAppFile({}, places).has_value());
  put(app + QStringLiteral("/Orvane_App"), false);  // not executable
  QDir().mkpath(places.resourcesDir + QStringLiteral("/Orvane_App"));  // a folder
  EXPECT_FALSE(kw::places::GetOrvaneAppFile({}, places).has_value());
  const QString runnable = put(up(3) + QStringLiteral("/Orvane_App"));
  EXPECT_EQ(kw::places::GetOrvaneAppFile(root.path() + QStringLiteral("/deleted/Orvane_App"), places), runnable);

  Places atRoot;
  atRoot.appDir = QStringLiteral("/");
  EXPECT_FALSE(kw::places::GetOrvaneAppFile({}, atRoot).has_value());
}

TEST_F(PlacesTree, TheBuiltSimulatorIsFoundBesideKiltwick) {
  const QString built = kwtest::binDir() + QStringLiteral("/Orvane_App");
  if (!QFileInfo(built).isExecutable()) GTEST_SKIP() << "Orvane_App is not built in this tree";
  Places beside;
  beside.appDir = kwtest::binDir();
  EXPECT_EQ(kw::places::GetOrvaneAppFile({}, beside), QFileInfo(built).absoluteFilePath());
}

// A program that comes with the application for its own use (the watcher of every tool run) is
// taken from beside the application alone; one that cannot run is still found, for its caller to
// report. A file of that name anywhere else (a "bin" folder beside the application's folder, a
// parent folder anybody may write to, the resources folders) is never taken: it would run with
// the user's rights.
TEST_F(PlacesTree, CompanionProgramsAreTakenOnlyFromBesideTheApplication) {
  const QString name = QStringLiteral("kw-tool-watch");
  for (int level = 1; level <= 5; ++level) put(up(level) + u'/' + name);
  for (int level = 1; level <= 2; ++level) put(up(level) + QStringLiteral("/bin/") + name);
  put(app + QStringLiteral("/bin/") + name);
  put(app + QStringLiteral("/Kiltwick Resources/") + name);
  put(places.resourcesDir + u'/' + name);
  EXPECT_FALSE(kw::places::GetCompanionProgram(name, places).has_value())
      << "a bin folder, a parent folder, Kiltwick Resources or the resources folder";
  const QString beside = put(app + u'/' + name, false);
  EXPECT_EQ(kw::places::GetCompanionProgram(name, places), beside);
  QFile::remove(beside);
  EXPECT_FALSE(kw::places::GetCompanionProgram(name, places).has_value());
  EXPECT_FALSE(kw::places::GetOrvaneAppFile({}, places).has_value()) << "the simulator has no bin folder";
  EXPECT_FALSE(kw::places::GetCompanionProgram(name, Places{}).has_value());
  EXPECT_FALSE(kw::places::GetCompanionProgram({}, places).has_value());
}

// A test puts a stand-in in place of a companion program: while its folder is set, the
// companion is taken from there alone, and the usual places come back when it is cleared.
TEST_F(PlacesTree, ATestsStandInFolderTakesThePlaceOfTheCompanions) {
  const QString name = QStringLiteral("kw-tool-watch");
  const QString beside = put(app + u'/' + name);
  QTemporaryDir standIn;
  ASSERT_TRUE(standIn.isValid());
  kw::places::SetCompanionFolder(standIn.path());
  EXPECT_FALSE(kw::places::GetCompanionProgram(name, places).has_value()) << "the stand-in folder is empty";
  const QString stand = put(standIn.filePath(name), false);
  EXPECT_EQ(kw::places::GetCompanionProgram(name, places), stand);
  kw::places::SetCompanionFolder({});
  EXPECT_EQ(kw::places::GetCompanionProgram(name, places), beside);
}

// The test programs lie in a folder of their own beside the build's programs: the build points
// them at its own watcher of tool runs. Their folder's own lookup, Kiltwick's, finds none there.
TEST_F(PlacesTree, TheBuiltWatcherIsFoundByTheBuildsTestProgramsAlone) {
  const QString name = QStringLiteral("kw-tool-watch");
  const QString built = QFileInfo(kwtest::binDir() + u'/' + name).absoluteFilePath();
  ASSERT_TRUE(QFileInfo(built).isExecutable()) << built.toStdString();
  Places tests;
  tests.appDir = QCoreApplication::applicationDirPath();
  ASSERT_TRUE(QFileInfo::exists(tests.appDir + QStringLiteral("/../bin/") + name)) << "the build's layout";
  EXPECT_FALSE(kw::places::GetCompanionProgram(name, tests).has_value());
  kw::places::SetCompanionFolder(builds);
  EXPECT_EQ(kw::places::GetCompanionProgram(name, tests), built);
  EXPECT_EQ(kw::places::GetCompanionProgram(name), built);
}

TEST_F(PlacesTree, ResourceItemsPreferTheUsersCopies) {
  const struct {
    const char* place;
    QString path;
  } order[] = {
      {"resources", put(places.resourcesDir + QStringLiteral("/Font/a.ttf"))},
      {"bundled", put(app + QStringLiteral("/同梱/Font/a.ttf"))},
      {"application folder", put(app + QStringLiteral("/Font/a.ttf"))},
      {"documents", put(places.documentsDir + QStringLiteral("/Font/a.ttf"))},
      {"documents/Kiltwick", put(places.documentsDir + QStringLiteral("/Kiltwick/Font/a.ttf"))},
  };
  for (int i = std::size(order) - 1; i >= 0; --i) {
    SCOPED_TRACE(order[i].place);
    EXPECT_EQ(kw::places::GetResourceItem(QStringLiteral("Font"), places), QFileInfo(order[i].path).path());
    QDir(QFileInfo(order[i].path).path()).removeRecursively();
  }
  EXPECT_FALSE(kw::places::GetResourceItem(QStringLiteral("Font"), places).has_value());
  EXPECT_FALSE(kw::places::GetResourceItem(QString(), places).has_value());
}

TEST_F(PlacesTree, ScratchFolderIsThePrivateCacheFolder) {
  EXPECT_EQ(kw::places::GetWritableTempFolder(places), places.cacheDir);
  EXPECT_TRUE(QFileInfo(places.cacheDir).isDir());
  EXPECT_EQ(kw::places::GetWritableTempFolder(places), places.cacheDir) << "an existing folder is kept";

  // The real places of a run: below the user's cache, never the shared temporary folder.
  const auto real = kw::places::GetWritableTempFolder();
  ASSERT_TRUE(real.has_value());
  EXPECT_TRUE(real->startsWith(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)));
  EXPECT_FALSE(real->startsWith(QDir::tempPath() + QStringLiteral("/Kiltwick")));

  // A cache folder that cannot be made falls back to Temp beside the application.
  put(root.path() + QStringLiteral("/blocked"), false);
  places.cacheDir = root.path() + QStringLiteral("/blocked/Kiltwick");
  EXPECT_EQ(kw::places::GetWritableTempFolder(places), app + QStringLiteral("/Temp"));
  EXPECT_TRUE(QFileInfo(app + QStringLiteral("/Temp")).isDir());
}

}  // namespace
