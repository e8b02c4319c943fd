// Stand-ins for the terminal and the dispatcher, and the shell's test fixture.
#include "ShellFixture.h"

#include "app/App.h"
#include "app/FileDispatcher.h"
#include "editor/EditWin.h"
#include "app/AppModule.h"
#include "app/MainMenuBar.h"
#include "app/ViewerLaunch.h"
#include "platform/BrowserHostPort.h"
#include "app/toolwin.h"
#include "platform/MenuPort.h"
#include "platform/Quitting.h"
#include "platform/WindowPorts.h"
#include "prefs/PreferClass.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QFile>
#include <QPointer>
#include <QStandardPaths>

#include <stdexcept>

namespace shelltest {

// Registers itself as the process-wide terminal port, so a test only has to keep the object alive
// to have the shell use it.
FakeTerminal::FakeTerminal() {
  kw::setTermSendPort(this);
}

FakeTerminal::~FakeTerminal() {
  // Clears the port only while it still points here; a port that someone else installed later
  // stays in place.
  if (kw::termSendPort() == this) kw::setTermSendPort(nullptr);
}

QWidget* FakeTerminal::TermWin() {
  // Counted before the throw below, so requests that fail are counted too.
  ++windowRequests;
  if (!windowFails.isEmpty()) throw std::runtime_error(windowFails.toStdString());
  // The widget is made on the first request and kept. Later calls return the same one without
  // showing it again, and the fake stays its owner.
  if (!window) {
    window = std::make_unique<QWidget>();
    window->setObjectName(QStringLiteral("TermWin"));
    window->setWindowTitle(QStringLiteral("Terminal"));
    window->resize(400, 300);
    window->move(300, 120);
    window->show();
  }
  return window.get();
}

bool FakeTerminal::TermKeyDown(const QString& key) {
  // The other TermKeyDown overloads end here. The key is recorded even when keyResult makes the
  // call report false.
  keys << key;
  return keyResult;
}

FakeDispatcher::FakeDispatcher() {
  kw::setFileDispatchPort(this);
}

FakeDispatcher::~FakeDispatcher() {
  // Same rule as the terminal's: only its own registration is taken back.
  if (kw::fileDispatchPort() == this) kw::setFileDispatchPort(nullptr);
}

bool writeFile(const QString& path, const QByteArray& bytes, bool executable) {
  QFile f(path);
  // WriteOnly empties an existing file first. A short write counts as a failure, just as a failed
  // open does.
  if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) return false;
  f.close();
  // Replaces the whole mode: the owner may read and write, and group and others get nothing.
  QFile::Permissions mode = QFile::ReadOwner | QFile::WriteOwner;
  if (executable) mode |= QFile::ExeOwner;
  return f.setPermissions(mode);
}

// Runs before and after each test, so it must also work on an empty shell: deleting null does
// nothing, and gPref is set to null after its delete so that a second run cannot free it twice.
void resetShell() {
  delete toolwin::existing();
  MainMenuBar::destroyInstance();
  delete AppModule::gPref;
  AppModule::gPref = nullptr;
  AppModule::gTargetOS = 0;
  kw::gViewerPorts = {};
  kw::setBrowserHostPort(nullptr);
  viewerlaunch::resetOpen();
  kw::gWindowPorts = {};
  kw::gB2PWinPort = {};
  kw::gB2POpeners = {};
  kw::setQuitting(false);
  kw::gSetTovLangHook = {};
  PreferClass::gInstalledFamilies = {};
  PreferClass::ForgetRunReports();
  // The run's dispatcher that a start-up installed, with the editors it made.
  if (kw::fileDispatchPort() == &FileDispatcher::instance()) kw::setFileDispatchPort(nullptr);
  // The dispatcher is a singleton that outlives the test, so its counters are put back by hand.
  FileDispatcher::instance().mNewCount = 0;
  FileDispatcher::instance().mRAZarBool = false;
  // QPointer turns null if deleting one editor takes another in the list with it; the later delete
  // then does nothing.
  QList<QPointer<EditWin>> editors;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* e = qobject_cast<EditWin*>(w)) editors << e;
  for (const QPointer<EditWin>& e : editors) delete e.data();
}

void ShellTest::SetUp() {
  resetShell();
  services = std::make_unique<Services>();
}

void ShellTest::TearDown() {
  // The shell goes first, while the fake services are still there for the destructors it runs.
  resetShell();
  services.reset();
}

void ShellTest::buildMenus() {
  MainMenuBar::instance();
  App::instance()->bindMenuHandlers();
  AppModule::installShellHooks();
}

void ShellTest::readPreferences() {
  // Reuses an object the test already made. A failed ASSERT below leaves only this function, so
  // the calling test runs on with the failure recorded.
  if (!AppModule::gPref) AppModule::gPref = new PreferClass;
  ASSERT_TRUE(AppModule::gPref->ReadData());
}

QString ShellTest::preferencesFile() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         QStringLiteral("/Pellion Utilities/Kiltwick/kwk.txt");
}

}  // namespace shelltest
