// Pictures of the browsers for a person to look at in the build's screenshots/ folder, each
// window checked by the layout check: offscreen, then on a private virtual display.
#include "BrowserFixture.h"

#include "browsers/DataWin.h"
#include "browsers/HtmlWin.h"
#include "browsers/LocalPageView.h"
#include "browsers/PinWin.h"
#include "browsers/RefWin.h"
#include "support/ScreenshotRun.h"
#include "support/TestEnv.h"

#include <QImage>
#include <QListWidget>
#include <QPlatformSurfaceEvent>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>
#include <QWebEngineView>

namespace {

using browsertest::BrowserTest;

// Opens each browser window on small sample files and hands it to lookAt with a picture name. The
// parent test starts the child suite through runScreenshotChild and skips with the returned reason
// when that is not empty. Each child test writes its files, sets the folder preference, loads the
// window and selects a row before the picture. The names are taken by index, so their order here
// must follow the order of the lookAt calls.
const QStringList kShots{QStringLiteral("browsers-ref.png"), QStringLiteral("browsers-pin.png"),
                         QStringLiteral("browsers-data.png"), QStringLiteral("browsers-data-picture.png"),
                         QStringLiteral("browsers-html.png")};

TEST(BrowserScreens, WindowsOnAVirtualDisplay) {
  // The pattern covers the BrowserScreensChild tests and does not match this one, so the parent
  // does not start itself again.
  const QString skip = kwtest::runScreenshotChild(QStringLiteral("BrowserScreensChild.*"));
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

  // A folder name longer than the Directory button.
  const QString data = QStringLiteral("Programs for the classroom board, second term");
  put(data + QStringLiteral("/HELLO.TXT"), "10 PRINT \"HELLO\"\n20 GOTO 10\n");
  put(data + QStringLiteral("/Games/RACE.TXT"), "10 CLS\n");
  put(data + QStringLiteral("/LOADER.c"), "int main(void) { return 0; }\n");
  QImage picture(120, 80, QImage::Format_RGB32);
  picture.fill(QColor(0x40, 0x80, 0xC0));
  picture.save(dir.filePath(data + QStringLiteral("/photo.png")));
  AppModule::gPref->mDATAFolder = dir.filePath(data);
  DataWin* list = DataWin::instance();
  list->LoadDATA();
  // Counted from the end, so the index does not depend on how many rows stand before the files.
  list->rlb()->setCurrentRow(list->rlb()->count() - 2);  // LOADER.c
  kwtest::lookAt(list, kShots[2]);
  list->rlb()->setCurrentRow(list->rlb()->count() - 1);  // photo.png
  kwtest::lookAt(list, kShots[3]);
  list->close();

  put("html/index.html", "<html><body><h1>Reference</h1><p>Pages of the board's commands.</p></body></html>");
  put("html/LED.HTM", "<p>LED</p>");
  AppModule::gPref->mHTMLFolder = dir.filePath("html");
  HtmlWin* html = HtmlWin::instance();
  html->LoadHTML();
  html->rlb()->setCurrentRow(1);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(html));
  // The web page is loaded and painted asynchronously, after the window itself is exposed. Without
  // this wait the picture could show an empty page area.
  kwtest::spin(1500);
  kwtest::lookAt(html, kShots[4]);
  html->close();
  // Lets the events left by the close run before the fixture is torn down.
  kwtest::spin(50);
}

// The first page preview shows in the window as it is: the window is not made again (which
// flickers, and without a window manager puts it at the screen's corner).
TEST_F(BrowserScreensChild, TheFirstPagePreviewKeepsTheWindow) {
  put("page.html", "<html><body><p>A page</p></body></html>");
  AppModule::gPref->mDATAFolder = dir.path();
  DataWin* w = DataWin::instance();
  w->LoadDATA();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
  // Counts how often the native surface of the watched window is about to be destroyed, which
  // happens when Qt makes a top-level window again.
  struct SurfaceWatch : QObject {
    int destroyed = 0;
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::PlatformSurface &&
          static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType() == QPlatformSurfaceEvent::SurfaceAboutToBeDestroyed)
        ++destroyed;
      // False passes the event on, so watching does not change how the window behaves.
      return false;
    }
  } watch;
  w->installEventFilter(&watch);
  // Read after the window is exposed, so this is the id of the native window already on the
  // screen.
  const WId before = w->winId();
  // If the file is not listed, value(0) gives a null item and the visibility check below ends the
  // test.
  w->rlb()->setCurrentItem(w->rlb()->findItems(QStringLiteral("page.html"), Qt::MatchExactly).value(0));
  ASSERT_TRUE(w->ListHV()->isVisible());
  // Connected before the event loop runs again, so the end of the load arrives inside wait(),
  // which gives up after ten seconds.
  QSignalSpy loaded(w->ListHV(), &QWebEngineView::loadFinished);
  EXPECT_TRUE(loaded.wait(10000));
  kwtest::lookAt(w, QStringLiteral("browsers-data-page.png"));
  // The count also catches a window that was destroyed and made again under the same id, which the
  // comparison of ids alone would miss.
  EXPECT_EQ(watch.destroyed, 0);
  EXPECT_EQ(w->winId(), before);
  // Taken off before the close, so that the surface destroyed by closing is not counted.
  w->removeEventFilter(&watch);
  w->close();
  kwtest::spin(50);
}


}  // namespace
