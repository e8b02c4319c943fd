// GoogleTest main for the shell's tests: the application object is an App, as in Kiltwick, with
// the offscreen platform and a private HOME.
#include "app/App.h"
#include "support/TestEnv.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  auto home = std::make_unique<kwtest::TempHome>();
  testing::InitGoogleMock(&argc, argv);
  kwtest::giveEachTestItsOwnHome();
  int status = 0;
  {
    // As the program does: web views need it before the application object exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    App app(argc, argv);
    kwtest::useTheBuildsPrograms();
    status = RUN_ALL_TESTS();
  }
  home.reset();
  return status;
}
