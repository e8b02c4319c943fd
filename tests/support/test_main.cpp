// GoogleTest main for Kiltwick's tests: an offscreen QApplication and private HOMEs (one for the
// program, a fresh one for each test), so widget tests run without a display, no test touches
// the user's files and no test sees what another left behind.
#include "support/TestEnv.h"

#include <QApplication>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Before QApplication: Qt reads the runtime folder and the config paths early.
  auto home = std::make_unique<kwtest::TempHome>();
  testing::InitGoogleMock(&argc, argv);
  kwtest::giveEachTestItsOwnHome();
  // As the program does: web views need it before the application object exists.
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Kiltwick"));
  QApplication::setOrganizationName(QStringLiteral("Pellion Utilities"));
  kwtest::useTheBuildsPrograms();
  const int status = RUN_ALL_TESTS();
  home.reset();
  return status;
}
