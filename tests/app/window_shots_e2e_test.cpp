// Every window at its default size on a virtual X display, bare and under a window manager: the
// window shots test runs there whole, with the desktop's own platform plugin.
#include "support/ScreenshotRun.h"

#include <gtest/gtest.h>

namespace {

TEST(WindowShotsOnX, EveryWindowOnAVirtualDisplay) {
  const QString skip = kwtest::runScreenshotChild(QStringLiteral("AllWindows/WindowShots.*"), {},
                                                  kwtest::testProgram(QStringLiteral("window_shots")));
  if (!skip.isEmpty()) GTEST_SKIP() << skip.toStdString();
}

}  // namespace
