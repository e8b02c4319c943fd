// The pictures of the preferences window's pages taken on a virtual X display (Xvfb), as a user
// would see them with the desktop's own platform plugin: the shots test runs there whole.
#include "support/ScreenshotRun.h"

#include <gtest/gtest.h>

namespace {

TEST(PrefWinShotsOnX, ThePagesArePicturedOnAVirtualDisplay) {
  const QString skip = kwtest::runScreenshotChild(QStringLiteral("PrefWinShots.*"), {},
                                                  kwtest::testProgram(QStringLiteral("prefswin_shots")));
  if (!skip.isEmpty()) GTEST_SKIP() << skip.toStdString();
}

}  // namespace
