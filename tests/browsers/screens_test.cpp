// Pictures of the browsers for a person to look at in the build's screenshots/ folder, each
// window checked by the layout check: offscreen, then on a private virtual display.
#include "BrowserFixture.h"

#include "browsers/DataWin.h"
#include "browsers/HtmlWin.h"
#include "browsers/PinWin.h"
#include "browsers/RefWin.h"
#include "support/ScreenshotRun.h"
#include "support/TestEnv.h"

#include <QImage>
#include <QListWidget>
#include <QTest>
#include <QTreeWidget>

namespace {

using browsertest::BrowserTest;

const QStringList kShots{QStringLiteral("browsers-ref.png"), QStringLiteral("browsers-pin.png"),
                         QStringLiteral("browsers-data.png"), QStringLiteral("browsers-data-picture.png"),
                         QStringLiteral("browsers-html.png")};

TEST(BrowserScreens, WindowsOnAVirtualDisplay) {
  if (!kwtest::screenshotChildFolder().isEmpty()) GTEST_SKIP() << "the child run takes the pictures";
  const QString skip = kwtest::runScreenshotChild(QStringLiteral("BrowserScreensChild.*"), kShots);
  if (!skip.isEmpty()) GTEST_SKIP() << skip.toStdString();
}

class BrowserScreensChild : public BrowserTest {};

TEST_F(BrowserScreensChild, TakeThePictures) {

  put("ref/PRINT.TXT", "PRINT [expression]\n\nWrites the value of the expression to the screen.\n");
  put("ref/LED.TXT", "LED n\n\nTurns the board's LED on (1) or off (0).\n");
  put("ref/CLS.TXT", "CLS\n\nClears the screen.\n");
  AppModule::gPref->mCmdFolder[0] = dir.filePath("ref");
  RefWin* ref = RefWin::instance();
  ref->LoadRefer();
  ref->rlb()->setCurrentItem(ref->rlb()->topLevelItem(1));
  kwtest::lookAt(ref, kShots[0]);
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
  kwtest::lookAt(pin, kShots[1]);
  pin->close();

  put("data/HELLO.TXT", "10 PRINT \"HELLO\"\n20 GOTO 10\n");
  put("data/Games/RACE.TXT", "10 CLS\n");
  put("data/LOADER.c", "int main(void) { return 0; }\n");
  QImage picture(120, 80, QImage::Format_RGB32);
  picture.fill(QColor(0x40, 0x80, 0xC0));
  picture.save(dir.filePath("data/photo.png"));
  AppModule::gPref->mDATAFolder = dir.filePath("data");
  DataWin* data = DataWin::instance();
  data->LoadDATA();
  data->rlb()->setCurrentRow(data->rlb()->count() - 2);  // HELLO.TXT
  kwtest::lookAt(data, kShots[2]);
  data->rlb()->setCurrentRow(data->rlb()->count() - 1);  // photo.png
  kwtest::lookAt(data, kShots[3]);
  data->close();

  put("html/index.html", "<html><body><h1>Reference</h1><p>Pages of the board's commands.</p></body></html>");
  put("html/LED.HTM", "<p>LED</p>");
  AppModule::gPref->mHTMLFolder = dir.filePath("html");
  HtmlWin* html = HtmlWin::instance();
  html->LoadHTML();
  html->rlb()->setCurrentRow(1);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(html));
  kwtest::spin(1500);
  kwtest::lookAt(html, kShots[4]);
  html->close();
  kwtest::spin(50);
}

}  // namespace
