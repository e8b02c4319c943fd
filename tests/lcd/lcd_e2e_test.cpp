// Screenshots of the LCD initialiser and of the micro:bit window on a private virtual display,
// for a person to look at in the build's screenshots/ folder.
#include "controls/EditMenuFixture.h"
#include "lcd/AqmWin.h"
#include "microbit/microbitWin.h"
#include "support/ScreenshotRun.h"
#include "support/TestEnv.h"

#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

TEST(LcdScreens, InitialiserAndMicroBitWindowOnAVirtualDisplay) {
  if (!kwtest::screenshotChildFolder().isEmpty()) GTEST_SKIP() << "the child run takes the pictures";
  const QString skip = kwtest::runScreenshotChild(QStringLiteral("LcdScreensChild.*"),
                                                  {QStringLiteral("lcd-initialiser.png"), QStringLiteral("microbit.png")});
  if (!skip.isEmpty()) GTEST_SKIP() << skip.toStdString();
}

TEST(LcdScreensChild, TakeThePictures) {
  const QString out = kwtest::screenshotChildFolder();
  if (out.isEmpty()) GTEST_SKIP() << "runs only as the screenshot child";
  kwtest::EditMenuFixture editMenu;
  auto* lcd = AqmWin::instance();
  lcd->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(lcd));
  EXPECT_TRUE(kwtest::shootWindow(lcd).save(out + QStringLiteral("/lcd-initialiser.png")));
  lcd->close();

  auto* mb = microbitWin::instance();
  mb->JsEF()->setPlainText(QStringLiteral("let A=0\nfor(let I=1; I<=5; I++) {\nled.plot(0,0)\nbasic.pause(500)\n}\n"));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(mb));
  EXPECT_TRUE(kwtest::shootWindow(mb).save(out + QStringLiteral("/microbit.png")));
  mb->close();
  kwtest::spin(50);
}
