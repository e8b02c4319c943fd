// The converter window on a private virtual display, for a person to look at in the build's
// screenshots/ folder: the tool buttons and the two Convert buttons with their pictures.
#include "handasm/B2PWin.h"
#include "support/FakePlatformServices.h"
#include "support/ScreenshotRun.h"
#include "support/TestEnv.h"

#include <QTest>

#include <gtest/gtest.h>

TEST(B2PWinScreens, ConverterWindowOnAVirtualDisplay) {
  const QString skip = kwtest::runScreenshotChild(QStringLiteral("B2PWinScreensChild.*"));
  if (!skip.isEmpty()) GTEST_SKIP() << skip.toStdString();
}

TEST(B2PWinScreensChild, TakeThePicture) {
  kwtest::FakePlatformServices platform;
  auto* w = new B2PWin;
  w->show();
  kwtest::lookAt(w, QStringLiteral("converter.png"));
  delete w;
  kwtest::spin(50);
}
