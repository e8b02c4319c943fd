// Screenshots of the browsers on a private virtual display, for a person to look at in the
// build's screenshots/ folder.
#include "BrowserFixture.h"

#include "browsers/PinWin.h"
#include "browsers/RefWin.h"
#include "support/ScreenshotRun.h"
#include "support/TestEnv.h"

#include <QListWidget>
#include <QTest>
#include <QTreeWidget>

namespace {

using browsertest::BrowserTest;

const QStringList kShots{QStringLiteral("browsers-ref.png"), QStringLiteral("browsers-pin.png")};

TEST(BrowserScreens, WindowsOnAVirtualDisplay) {
  if (!kwtest::screenshotChildFolder().isEmpty()) GTEST_SKIP() << "the child run takes the pictures";
  const QString skip = kwtest::runScreenshotChild(QStringLiteral("BrowserScreensChild.*"), kShots);
  if (!skip.isEmpty()) GTEST_SKIP() << skip.toStdString();
}

class BrowserScreensChild : public BrowserTest {};

TEST_F(BrowserScreensChild, TakeThePictures) {
  const QString out = kwtest::screenshotChildFolder();
  if (out.isEmpty()) GTEST_SKIP() << "runs only as the screenshot child";

  put("ref/PRINT.TXT", "PRINT [expression]\n\nWrites the value of the expression to the screen.\n");
  put("ref/LED.TXT", "LED n\n\nTurns the board's LED on (1) or off (0).\n");
  put("ref/CLS.TXT", "CLS\n\nClears the screen.\n");
  AppModule::gPref->mCmdFolder[0] = dir.filePath("ref");
  RefWin* ref = RefWin::instance();
  ref->LoadRefer();
  ref->rlb()->setCurrentItem(ref->rlb()->topLevelItem(1));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(ref));
  EXPECT_TRUE(kwtest::shootWindow(ref).save(out + QLatin1Char('/') + kShots[0]));
  ref->close();

  put("pins/Board 1.TXT",
      "＜バージョン＞\nBoard 1.0\n＜ピンアサイン表＞\n"
      "\tPIO0_1/IN1/ANA1\tXTALIN\t1\t\t8\tVCC\tOUT4\tLED\n"
      "\tPIO0_2/IN2\tXTALOUT\t2\t\t7\tGND\tOUT3/PWM\tSOUND\n"
      "\tRESET\t\t3\t\t6\tVIDEO\tSCL\tSDA\n"
      "\n＜説明＞\nThe pins of the first board, seen from above.\n");
  AppModule::gPref->mPINFolder = dir.filePath("pins");
  PinWin* pin = PinWin::instance();
  pin->LoadPin();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(pin));
  EXPECT_TRUE(kwtest::shootWindow(pin).save(out + QLatin1Char('/') + kShots[1]));
  pin->close();
  kwtest::spin(50);
}

}  // namespace
