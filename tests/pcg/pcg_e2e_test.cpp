// Screenshots of the character editor (with "A" loaded into grid 0) and of the font viewer on a
// private virtual display, for a person to look at in the build's screenshots/ folder.
#include "charset/BoardFonts.h"
#include "charset/CharModule.h"
#include "controls/EditMenuFixture.h"
#include "pcg/FontCharWin.h"
#include "pcg/PCGWin.h"
#include "support/ScreenshotRun.h"
#include "support/TestEnv.h"

#include <QComboBox>
#include <QTest>

#include <gtest/gtest.h>

TEST(PcgScreens, EditorAndViewerOnAVirtualDisplay) {
  if (!kwtest::screenshotChildFolder().isEmpty()) GTEST_SKIP() << "the child run takes the pictures";
  const QString skip = kwtest::runScreenshotChild(QStringLiteral("PcgScreensChild.*"),
                                                  {QStringLiteral("pcg-editor.png"), QStringLiteral("font-viewer.png")});
  if (!skip.isEmpty()) GTEST_SKIP() << skip.toStdString();
}

TEST(PcgScreensChild, TakeThePictures) {
  const QString out = kwtest::screenshotChildFolder();
  if (out.isEmpty()) GTEST_SKIP() << "runs only as the screenshot child";
  kwtest::EditMenuFixture editMenu;
  CharModule::registerBoardFonts();
  CharModule::InitChar(*CharModule::builtInFontText(QStringLiteral("Orvane-for-Display 1.4")));

  auto* editor = PCGWin::instance();
  editor->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(editor));
  editor->PCGPM()->setCurrentIndex(65);
  editor->GridCanvas(3)->SetText2BoolData(QStringLiteral("0001100000100100010000101000000110000001111111111000000110000001"));
  editor->SetPixelData();
  EXPECT_TRUE(kwtest::shootWindow(editor).save(out + QStringLiteral("/pcg-editor.png")));
  editor->close();

  auto* viewer = FontCharWin::instance();
  viewer->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(viewer));
  EXPECT_TRUE(kwtest::shootWindow(viewer).save(out + QStringLiteral("/font-viewer.png")));
  viewer->close();
  kwtest::spin(50);
}
