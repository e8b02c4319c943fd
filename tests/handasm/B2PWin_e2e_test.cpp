// The converter window on a private virtual display, for a person to look at in the build's
// screenshots/ folder: the tool buttons and the two Convert buttons with their pictures.
#include "handasm/B2PWin.h"
#include "support/FakePlatformServices.h"
#include "support/ScreenshotRun.h"
#include "support/TestEnv.h"

#include <QTest>

#include <gtest/gtest.h>

TEST(B2PWinScreens, ConverterWindowOnAVirtualDisplay) {
  if (!kwtest::screenshotChildFolder().isEmpty()) GTEST_SKIP() << "the child run takes the pictures";
  const QString skip = kwtest::runScreenshotChild(QStringLiteral("B2PWinScreensChild.*"),
                                                  {QStringLiteral("converter.png")});
  if (!skip.isEmpty()) GTEST_SKIP() << skip.toStdString();
}

TEST(B2PWinScreensChild, TakeThePicture) {
  const QString out = kwtest::screenshotChildFolder();
  if (out.isEmpty()) GTEST_SKIP() << "runs only as the screenshot child";
  kwtest::FakePlatformServices platform;
  auto* w = new B2PWin;
  w->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
  EXPECT_TRUE(kwtest::shootWindow(w).save(out + QStringLiteral("/converter.png")));
  delete w;
  kwtest::spin(50);
}
