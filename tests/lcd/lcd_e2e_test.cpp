// Pictures of the LCD initialiser and of the micro:bit window through the layout check, offscreen
// and on a private virtual display, for a person to look at in the build's screenshots/ folder.
#include "controls/EditMenuFixture.h"
#include "lcd/AqmWin.h"
#include "microbit/microbitWin.h"
#include "support/ScreenshotRun.h"
#include "support/TestEnv.h"

#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

TEST(LcdScreens, InitialiserAndMicroBitWindowOnAVirtualDisplay) {
  const QString skip = kwtest::runScreenshotChild(QStringLiteral("LcdScreensChild.*"));
  if (!skip.isEmpty()) GTEST_SKIP() << skip.toStdString();
}

TEST(LcdScreensChild, TakeThePictures) {
  kwtest::EditMenuFixture editMenu;
  auto* lcd = AqmWin::instance();
  lcd->show();
  kwtest::lookAt(lcd, QStringLiteral("lcd-initialiser.png"));
  lcd->close();

  auto* mb = microbitWin::instance();
  mb->JsEF()->setPlainText(QStringLiteral("let A=0\nfor(let I=1; I<=5; I++) {\nled.plot(0,0)\nbasic.pause(500)\n}\n"));
  kwtest::lookAt(mb, QStringLiteral("microbit.png"));
  mb->close();
  kwtest::spin(50);
}
