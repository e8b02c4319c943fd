// The start-up sequence and the end of the run.
#include "app/StartUp.h"

#include "analysis/SyntaxRules.h"
#include "app/App.h"
#include "app/AppModule.h"
#include "app/MainMenuBar.h"
#include "app/toolwin.h"
#include "formats/FileTypes1.h"
#include "formats/RAZarLink.h"
#include "platform/PlatformServices.h"
#include "prefs/PreferClass.h"

#include <QTimer>


namespace StartUp {

namespace {

// Restores the services that were in force before the run.
class ServicesInForce {
public:
  explicit ServicesInForce(kw::PlatformServices& services) : mPrevious(kw::setPlatform(&services)) {}
  ~ServicesInForce() { kw::setPlatform(mPrevious); }

private:
  kw::PlatformServices* mPrevious;
};

}  // namespace

int run(App& app, kw::PlatformServices& services, const QStringList& documents) {
  ServicesInForce inForce(services);
  app.guarded([] { FileTypes1::_Initialize(); });
  app.guarded([] { MainMenuBar::instance(); });
  app.guarded([&app] { app.bindMenuHandlers(); });
  app.guarded([] {
    AppModule::installShellHooks();
    RegModule::InstallMakeSyntaxColorHook();
    OVFDModule::RegisterInitRAZarCode();
  });
  app.guarded([] { installSubsystemPorts(); });
  if (!app.Event_Open()) return app.exitStatus();
  // Without its tool window the run has nothing to show and no way to end: the error has been
  // shown, and the run ends with a failure status instead of waiting forever.
  bool toolOpened = false;
  app.guarded([&toolOpened] {
    toolwin::instance();
    toolOpened = true;
  });
  if (!toolOpened) {
    delete toolwin::existing();
    return 1;
  }
  for (const QString& path : documents)
    QTimer::singleShot(0, &app, [&app, path] { app.guarded([&app, &path] { app.Event_OpenDocument(path); }); });
  return app.exec();
}

}  // namespace StartUp
